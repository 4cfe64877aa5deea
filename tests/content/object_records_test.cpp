// The readers of an object's files on their own: small files in, plain records
// and reported content errors out.
#include "content/object_records.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/object_file_records.h"
#include "content/text_file.h"
#include "program/program_state.h"
#include "support/temp_folder_support.h"

namespace pimbley {
namespace {

// Puts `separator` only between words: {"a", "b"} with " " gives "a b", and an empty list gives an
// empty string.
std::string Join(const std::vector<std::string>& words, const char* separator) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
    return text;
}

// Runs a table of file texts through one reader and compares both the records it returns and the
// content errors it reports, with a fresh program state for each case.
class ObjectRecordsTest : public ::testing::Test {
  protected:
    // Writes the file and returns its path.
    std::string Write(const std::string& bytes) {
        // Every case writes the same file name in the same folder, so each write replaces the
        // previous case's file.
        folder.Write("file.txt", bytes);
        return folder.str() + "/file.txt";
    }

    // The content errors reported so far, without the file's path.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        // Errors about this file are cut down to "line N: ...". Errors about any other path are
        // kept whole behind "elsewhere: ", so they show up as mismatches instead of being dropped.
        const std::string prefix = folder.str() + "/file.txt, ";
        for (const std::string& e : Program().diagnostics.contentErrors) {
            // rfind from position 0 tests whether the message starts with the prefix.
            errors.push_back(e.rfind(prefix, 0) == 0 ? e.substr(prefix.size()) : "elsewhere: " + e);
        }
        return errors;
    }

    struct Case {
        const char* what;
        const char* text;
        // Each reader's lambda chooses its own text form for a record.
        std::vector<std::string> records;  // as `read` writes them
        std::vector<std::string> errors;   // "line N: expected ..."
    };

    // Reads each case's text with `read` in a fresh program state.
    template <std::size_t N, typename Read>
    void Check(const Case (&cases)[N], Read read) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A new program state for each case starts the error list empty, so one case's errors
            // never count against another.
            ScopedProgramState program;
            // The read runs before Errors() on the next line, so the errors it reports are already
            // recorded by then.
            EXPECT_EQ(read(Write(c.text)), c.records);
            EXPECT_EQ(Errors(), c.errors);
        }
    }

    testing::TempFolder folder;
};

TEST_F(ObjectRecordsTest, StateFile) {
    // A blank line where a name belongs is reported and skipped, while a blank script line costs
    // its whole state. A state cut short is reported, but a lone name on the last line is not.
    const Case cases[] = {
        {"two records, LF, trailing blank lines",
         "one\ns\na\nx\n-\n-\ntwo\ns2\na2\nx2\n-\n-\n\n  \n",
         {"1 one s a x", "7 two s2 a2 x2"},
         {}},
        {"CRLF", "one\r\ns\r\na\r\nx\r\n-\r\n-\r\n", {"1 one s a x"}, {}},
        {"no line break at the end", "one\ns\na\nx\n-\n-", {"1 one s a x"}, {}},
        {"first line nothing", "Nothing\ns\na\nx\n-\n-\n", {}, {}},
        {"a name on the last line starts no state",
         "one\ns\na\nx\n-\n-\nlast\n",
         {"1 one s a x"},
         {}},
        {"cut short",
         "one\ns\na\nx\n-\n-\ncut\ns\na\n",
         {"1 one s a x"},
         {"line 10: expected the sound, animation and script lines and two further lines of "
          "state 'cut', but the file ends"}},
        {"a blank line where a name belongs is passed over",
         "one\ns\na\nx\n-\n-\n\ntwo\ns\na\nx\n-\n-\n",
         {"1 one s a x", "8 two s a x"},
         {"line 7: expected a state name, not a blank line"}},
        {"a blank script line skips its record",
         "bad\ns\na\n \n-\n-\nok\ns\na\nx\n-\n-\n",
         {"7 ok s a x"},
         {"line 4: expected the script line of state 'bad' (a name or \"nothing\"), not a blank "
          "line"}},
        {"a name used twice is the object's to judge",
         "a\ns\na\nx\n-\n-\nA\ns\na\nx\n-\n-\n",
         {"1 a s a x", "7 A s a x"},
         {}},
    };
    Check(cases, [](const std::string& path) {
        StateFileReader reader(path);
        std::vector<std::string> records;
        while (std::optional<StateRecord> r = reader.Next()) {
            records.push_back(std::to_string(r->line) + " " +
                              Join({r->name, r->sound, r->animation, r->script}, " "));
        }
        // Once Next has returned nothing, a further call must still return nothing.
        if (reader.Next()) records.push_back("a record after the end");
        return records;
    });
}

// Prints a placement as value/setSize. By the cases below, "120\300" gives 120/300, "stable+4"
// gives -4/0, "STABLE/40" gives -1/40 and "100+20" gives 120/0.
std::string Placement(const PlacementRecord& p) {
    return std::to_string(p.value) + "/" + std::to_string(p.setSize);
}

TEST_F(ObjectRecordsTest, FrameFile) {
    const Case cases[] = {
        {"placements and numbers, trimmed name, trailing blank line",
         "a\nnothing\n120\\300\nstable+4\n1\n2\n3\n4\n-\n b \nr.txt\nSTABLE/40\n2.5\n5\n6\n7\n"
         "8\n-\n\n",
         {"1 a nothing 120/300 -4/0 1 2 3 4", "10 b r.txt -1/40 2/0 5 6 7 8"},
         {}},
        {"CRLF, sums and a vertical 'stable+0'",
         "a\r\nnothing\r\n100+20\r\nstable+0\r\n1\r\n2\r\n3\r\n4\r\n-\r\n",
         {"1 a nothing 120/0 0/0 1 2 3 4"},
         {}},
        {"a horizontal 'stable+0' is handed on, not reported",
         "a\nnothing\nstable+0\nbroken\nx\nx\nx\nx\n-\n",
         {"1 a stable+0"},
         {}},
        {"a number that is no number skips its frame",
         "b\nnothing\n0\n0\n1\ntwo\n3\n4\n-\nc\nnothing\n0\n0\n1\n2\n3\n4\n-\n",
         {"10 c nothing 0/0 0/0 1 2 3 4"},
         {"line 6: expected the frame's textureY as a number, not 'two' (frame 'b')"}},
        {"a placement without its second piece",
         "b\nnothing\n0\nstable+\n1\n2\n3\n4\n-\n",
         {},
         {"line 4: expected a placement with a value on both sides of '+', not 'stable+' "
          "(frame 'b')"}},
        {"a placement piece beyond 16 bits",
         "b\nnothing\n40000+1\n0\n1\n2\n3\n4\n-\n",
         {},
         {"line 3: expected a placement whose pieces are a whole number from -32768 to 32767, "
          "not '40000+1' (frame 'b')"}},
        {"a placement that is no form at all",
         "b\nnothing\nleft\n0\n1\n2\n3\n4\n-\n",
         {},
         {"line 3: expected a placement (a number, 'stable', 'stable+N', 'A+B', 'A/B' or "
          "'A\\B'), not 'left' (frame 'b')"}},
        {"cut short",
         "a\nnothing\n0\n",
         {},
         {"line 4: expected the nine lines of a frame, but the file ends"}},
    };
    Check(cases, [](const std::string& path) {
        FrameFileReader reader(path);
        std::vector<std::string> records;
        while (std::optional<FrameRecord> r = reader.Next()) {
            std::string text = std::to_string(r->line) + " " + r->name + " ";
            // A horizontal stable+0 is checked only for its line and name; the rest of such a
            // record is not printed.
            if (r->horizontalStableZero) {
                records.push_back(text + "stable+0");
                continue;
            }
            records.push_back(text + Join({r->regionFile, Placement(r->x), Placement(r->y),
                                           std::to_string(r->textureX), std::to_string(r->textureY),
                                           std::to_string(r->width), std::to_string(r->height)},
                                          " "));
        }
        return records;
    });
}

// A region takes five lines: a name and the X1, Y1, X2 and Y2 corners. A bad corner drops its
// region, but reading goes on with the next one; "nothing" as the first line means no regions.
TEST_F(ObjectRecordsTest, RegionFile) {
    const Case cases[] = {
        {"two regions, trailing blank line",
         "arm\n1\n2\n3\n4\nleg\n-5\n6\n7\n8\n\n",
         {"arm 1 2 3 4", "leg -5 6 7 8"},
         {}},
        {"CRLF", "arm\r\n1\r\n2\r\n3\r\n4\r\n", {"arm 1 2 3 4"}, {}},
        {"first line nothing", "nothing\narm\n1\n2\n3\n4\n", {}, {}},
        {"a name on the last line starts no region",
         "arm\n1\n2\n3\n4\ntrailing\n",
         {"arm 1 2 3 4"},
         {}},
        {"a corner that is no number skips its region",
         "arm\n1\nx\n3\n4\nleg\n1\n2\n3\n4\n",
         {"leg 1 2 3 4"},
         {"line 3: expected Y1 of region 'arm' as a whole number from -32768 to 32767, not 'x'"}},
        {"cut short",
         "arm\n1\n2\n",
         {},
         {"line 4: expected the X1, Y1, X2 and Y2 lines of region 'arm', but the file ends"}},
    };
    Check(cases, [](const std::string& path) {
        std::vector<std::string> records;
        // ReadRegionFile returns every region at once, unlike the readers that hand out records
        // through Next.
        for (const RegionRecord& r : ReadRegionFile(path)) {
            records.push_back(r.name + " " +
                              Join({std::to_string(r.x1), std::to_string(r.y1),
                                    std::to_string(r.x2), std::to_string(r.y2)},
                                   " "));
        }
        return records;
    });
}

// An animation file opens with a picture line and a frame file line. Then come states: name,
// interval, loop and directive lines, followed by frame set lines up to "statedone". A frame set
// line splits on runs of blanks, so "a  b c" gives a, b and c, and a wordless one is reported and
// skipped.
TEST_F(ObjectRecordsTest, AnimationFile) {
    const Case cases[] = {
        {"empty", "", {}, {"line 1: expected the picture path or \"nothing\", but the file ends"}},
        {"picture only",
         "p.bmp\n",
         {"picture p.bmp"},
         {"line 2: expected the frame file path, but the file ends"}},
        {"two states, trailing blank line",
         "p\nf\nTwo\n80\nLOOP\nnothing\na  b c\nx y\nStateDone\none\n40\nnonloop\nd\nc\n"
         "statedone\n\n",
         {"picture p", "frames f", "3 Two 80 LOOP nothing", "7 a b c", "8 x y", "statedone",
          "10 one 40 nonloop d", "14 c", "statedone"},
         {}},
        {"CRLF, a state without frame sets",
         "p\r\nf\r\none\r\n10\r\nloop\r\nnothing\r\nstatedone\r\n",
         {"picture p", "frames f", "3 one 10 loop nothing", "statedone"},
         {}},
        {"an interval that is no number",
         "p\nf\none\nsoon\nloop\nnothing\na\nstatedone\n",
         {"picture p", "frames f", "3 one ? loop nothing", "7 a", "statedone"},
         {"line 4: expected the interval of animation state 'one' in milliseconds as a whole "
          "number from -32768 to 32767, not 'soon'"}},
        {"a frame set line without words is passed over",
         "p\nf\none\n10\nloop\nnothing\na\n   \nb\nstatedone\n",
         {"picture p", "frames f", "3 one 10 loop nothing", "7 a", "9 b", "statedone"},
         {"line 8: expected frame names on each frame set line of animation state 'one'"}},
        {"no statedone",
         "p\nf\none\n10\nloop\nnothing\na\n",
         {"picture p", "frames f", "3 one 10 loop nothing", "7 a", "open"},
         {"line 8: expected \"statedone\" to end animation state 'one', but the file ends"}},
        {"a state cut short in its first lines",
         "p\nf\none\n10\n",
         {"picture p", "frames f"},
         {"line 5: expected the interval, loop and directive lines of animation state 'one', "
          "but the file ends"}},
    };
    // The lambda stops at the first missing header line, so an empty file yields no records but
    // still one error.
    Check(cases, [](const std::string& path) {
        AnimationFileReader reader(path);
        std::vector<std::string> records;
        const std::optional<std::string> picture = reader.PictureLine();
        if (!picture) return records;
        records.push_back("picture " + *picture);
        const std::optional<std::string> frames = reader.FrameFileLine();
        if (!frames) return records;
        records.push_back("frames " + *frames);
        while (std::optional<AnimationStateHeader> state = reader.NextState()) {
            // The interval is read apart from the header. When it is not a number it prints as ?,
            // and the state's frame sets are still read.
            const std::optional<std::int16_t> interval = reader.Interval(*state);
            records.push_back(std::to_string(state->line) + " " +
                              Join({state->name, interval ? std::to_string(*interval) : "?",
                                    state->loop, state->directive},
                                   " "));
            while (std::optional<FrameSetLine> set = reader.NextFrameSet(*state))
                records.push_back(std::to_string(set->line) + " " + Join(set->frames, " "));
            // A state that reached the end of the file without "statedone" prints as open.
            records.push_back(reader.StateClosed() ? "statedone" : "open");
        }
        return records;
    });
}

// A sound takes four lines: name, path, loop and directive. A partial last sound is dropped with
// one error, and trailing blank lines start no sound.
TEST_F(ObjectRecordsTest, SoundFile) {
    const Case cases[] = {
        {"two sounds, trailing blank lines",
         "a\n\\a.wma\nloop\nload keep\nb\nglobalsound_x\nnoloop\nnothing\n\n\n",
         {"1 a|\\a.wma|loop|load keep", "5 b|globalsound_x|noloop|nothing"},
         {}},
        {"CRLF", "a\r\n\\a.wma\r\nloop\r\nload\r\n", {"1 a|\\a.wma|loop|load"}, {}},
        {"cut short",
         "a\n\\a.wma\nloop\nload\ncut\n\\x.wma\n",
         {"1 a|\\a.wma|loop|load"},
         {"line 7: expected the four lines of a sound, but the file ends"}},
    };
    Check(cases, [](const std::string& path) {
        SoundFileReader reader(path);
        std::vector<std::string> records;
        while (std::optional<SoundRecord> r = reader.Next()) {
            records.push_back(std::to_string(r->line) + " " +
                              Join({r->name, r->path, r->loop, r->directive}, "|"));
        }
        return records;
    });
}

// The first four lines are the data file's paths, numbered by entry 0 to 3. A fifth line must
// exist but never comes back as a record. Running short keeps the lines already read.
TEST_F(ObjectRecordsTest, DataFile) {
    const Case cases[] = {
        {"four paths and the unused fifth line",
         "\\s.txt\nnothing\n\\snd.txt\n\\scr.txt\nx\n",
         {"0 1 \\s.txt", "1 2 nothing", "2 3 \\snd.txt", "3 4 \\scr.txt"},
         {}},
        {"CRLF, no line break at the end",
         "a\r\nb\r\nc\r\nd\r\n-",
         {"0 1 a", "1 2 b", "2 3 c", "3 4 d"},
         {}},
        {"cut short keeps the lines before",
         "a\nb\n",
         {"0 1 a", "1 2 b"},
         {"line 3: expected the sound file path or \"nothing\", but the file ends"}},
        {"no fifth line",
         "a\nb\nc\nd\n",
         {"0 1 a", "1 2 b", "2 3 c", "3 4 d"},
         {"line 5: expected a fifth line (it is not used, but must be present), but the file "
          "ends"}},
    };
    Check(cases, [](const std::string& path) {
        DataFileReader reader(path);
        std::vector<std::string> records;
        while (std::optional<DataFileLine> r = reader.Next()) {
            // The entry is cast to int so it prints as a number.
            records.push_back(std::to_string(static_cast<int>(r->entry)) + " " +
                              std::to_string(r->line) + " " + r->path);
        }
        // As with states, Next must keep returning nothing after the last line.
        if (reader.Next()) records.push_back("a line after the end");
        return records;
    });
}

TEST_F(ObjectRecordsTest, ChildrenFile) {
    const Case cases[] = {
        {"children with settings, blank lines passed over",
         "  \\a\\a.txt state_on  \n\n   \n\\b.txt\r\nGlobalObject_clock xpos_3\n",
         {"1 \\a\\a.txt|\\a\\a.txt state_on|-", "4 \\b.txt|\\b.txt|-",
          "5 GlobalObject_clock|GlobalObject_clock xpos_3|clock"},
         {}},
        {"a global object without its name",
         "globalobject visible_on\n\\b.txt\n",
         {"2 \\b.txt|\\b.txt|-"},
         {"line 1: expected a global object name after \"_\" in 'globalobject'"}},
    };
    Check(cases, [](const std::string& path) {
        ChildrenFileReader reader(path);
        std::vector<std::string> records;
        while (std::optional<ChildLine> r = reader.Next()) {
            records.push_back(std::to_string(r->line) + " " +
                              Join({r->child, r->text, r->globalName.value_or("-")}, "|"));
        }
        return records;
    });
}

// The header is nine lines: kind, name, four whole numbers, data file, children file and settings.
// 30.9 gives 30, and an empty settings line still counts. A bad number or an early end yields no
// header.
TEST_F(ObjectRecordsTest, ObjectFileHeader) {
    const Case cases[] = {
        {"nine lines",
         "button\nok\n2\n0\n30.9\n-4\n\\d.txt\nnothing\nstate_on\n",
         {"button|ok|2 0 30 -4|\\d.txt|nothing|state_on"},
         {}},
        {"an empty settings line is a line",
         "b\nn\n1\n2\n3\n4\nd\nc\n\n",
         {"b|n|1 2 3 4|d|c|"},
         {}},
        {"a number that is no number",
         "b\nn\n1\nwide\n3\n4\nd\nc\n\n",
         {},
         {"line 4: expected a whole number from -32768 to 32767"}},
        {"cut short",
         "b\nn\n1\n2\n3\n4\nd\n",
         {},
         {"line 8: expected the children file path or \"nothing\", but the file ends"}},
    };
    Check(cases, [](const std::string& path) {
        std::vector<std::string> records;
        // This reader works on a stream the test opens itself, not on a path.
        std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
        if (std::optional<ObjectFileHeader> h = ReadObjectFileHeader(*file)) {
            std::vector<std::string> numbers;
            for (std::int16_t n : h->numbers) numbers.push_back(std::to_string(n));
            records.push_back(Join(
                {h->kind, h->name, Join(numbers, " "), h->dataFile, h->childrenFile, h->settings},
                "|"));
        }
        return records;
    });
}

// A setting word is a keyword, matched regardless of case, followed by pieces joined by "_". The
// value is the first piece after the keyword, an empty piece counts as none, and later pieces are
// ignored. The xpos and ypos words also get a number, rounded half to even and kept to 16 bits, so
// 40000 gives none; depth_3 gets no number. An unknown keyword is Other.
TEST(SettingWords, KeywordValueAndPosition) {
    struct WordCase {
        const char* word;
        Setting setting;
        std::optional<std::string> value;
        std::optional<std::int16_t> number;
    };
    const WordCase cases[] = {
        {"VISIBLE_off", Setting::Visible, "off", std::nullopt},
        {"state_walk_fast", Setting::State, "walk", std::nullopt},  // further pieces ignored
        {"runstate_", Setting::RunState, std::nullopt, std::nullopt},
        {"xpos_2.5", Setting::XPos, "2.5", 2},  // halves to even
        {"ypos_40000", Setting::YPos, "40000", std::nullopt},
        {"depth_3", Setting::Depth, "3", std::nullopt},
        {"colour_red", Setting::Other, "red", std::nullopt},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.word);
        // Each field is compared on its own so a failure names the one that differs.
        const SettingWord parsed = ParseSettingWord(c.word);
        EXPECT_EQ(parsed.setting, c.setting);
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.number, c.number);
    }
}

}  // namespace
}  // namespace pimbley
