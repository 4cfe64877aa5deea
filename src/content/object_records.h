#pragma once
// Readers of the files an object's data file names besides its scripts: the
// state file, the animation file with its frame file and region files, and the
// sound file. They hand out plain records; the object builds its states,
// frames, regions and sounds from them.
//
// Every file is a sequence of fixed-length records. A record that cannot be
// read (cut short, a number that is no number, a malformed placement) is
// reported once, as it is read, and skipped; the rest of the file still reads.
// Checks that need the object (a name used twice) are the object's. Records
// are handed out one at a time, so that what the object does with one record
// happens before the next record is read and reported.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/record_lines.h"

namespace pimbley {

// ---- state file: a name, then sound, animation and script lines and two
// further lines ----

struct StateRecord {
    std::string name;
    std::string sound;
    std::string animation;
    std::string script;
    std::int32_t line = 0;  // the name's line
};

class StateFileReader {
  public:
    // A file that cannot be opened shows its message here and reads as empty.
    explicit StateFileReader(const std::string& path);
    // The next record; null at the end of the file.
    std::optional<StateRecord> Next();

  private:
    bool ReadName();

    std::optional<RecordLines> file_;
    bool first_ = true;
    bool done_ = false;
    std::string name_;
    std::int32_t nameLine_ = 0;
};

// ---- frame file: nine lines per frame ----

// A placement line: 'N', 'stable', 'stable+N', 'A+B', 'A/B' or 'A\B'.
struct PlacementRecord {
    std::int32_t value = 0;    // the screen coordinate (-1 and below: from the object's)
    std::int32_t setSize = 0;  // the frame set's width or height
};

struct FrameRecord {
    std::string name;        // trimmed
    std::string regionFile;  // as written, or "nothing"
    PlacementRecord x;
    PlacementRecord y;
    std::int32_t textureX = 0;
    std::int32_t textureY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t line = 0;  // the name's line
    // The horizontal placement is 'stable+0', which no frame can be shown
    // with; nothing after the name is read. Whoever loads the frames decides
    // what follows (the game ends).
    bool horizontalStableZero = false;
};

class FrameFileReader {
  public:
    explicit FrameFileReader(const std::string& path);
    std::optional<FrameRecord> Next();

  private:
    std::optional<RecordLines> file_;
};

// ---- region file: a name and four corner lines per region ----

struct RegionRecord {
    std::string name;
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
};

// The whole file; a first line "nothing" gives no regions.
std::vector<RegionRecord> ReadRegionFile(const std::string& path);

// ---- animation file: the picture line, the frame file line, then animation
// states, each a name, interval, loop and directive line, frame set lines and
// "statedone" ----

struct AnimationStateHeader {
    std::string name;
    std::string interval;  // as written; see AnimationFileReader::Interval
    std::string loop;
    std::string directive;
    std::int32_t line = 0;  // the name's line
};

struct FrameSetLine {
    std::vector<std::string> frames;
    std::int32_t line = 0;
};

class AnimationFileReader {
  public:
    explicit AnimationFileReader(const std::string& path);

    // Lines 1 and 2; null (reported) when the file ends first, or when it
    // could not be opened (not reported again).
    std::optional<std::string> PictureLine();
    std::optional<std::string> FrameFileLine();

    // The next animation state's four lines; null at the end of the file
    // (reported when the lines are cut short).
    std::optional<AnimationStateHeader> NextState();
    // The state's interval in milliseconds; null (reported) when it is no
    // 16-bit number. Apart from NextState, so that the object expands the
    // directive line (which may report a path of its own) before this report.
    std::optional<std::int16_t> Interval(const AnimationStateHeader& state);
    // The state's next frame set line (a line without words is reported and
    // passed over); null at "statedone", or at the end of the file, which is
    // reported and leaves StateClosed() false.
    std::optional<FrameSetLine> NextFrameSet(const AnimationStateHeader& state);
    bool StateClosed() const { return closed_; }

  private:
    // The file's next line, expected to be line `line`.
    std::optional<std::string> HeaderLine(std::int32_t line, const char* expected);

    std::string path_;
    std::optional<RecordLines> file_;
    bool closed_ = false;
};

// ---- sound file: four lines per sound ----

struct SoundRecord {
    std::string name;
    std::string path;  // as written: a file, or "globalsound_<name>"
    std::string loop;
    std::string directive;  // words such as "load"
    std::int32_t line = 0;  // the name's line
};

class SoundFileReader {
  public:
    explicit SoundFileReader(const std::string& path);
    std::optional<SoundRecord> Next();

  private:
    std::optional<RecordLines> file_;
};

}  // namespace pimbley
