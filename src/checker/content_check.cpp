/*
 * Checks a content tree without writing to it. CheckContentTree copies the author's Info folder,
 * and InfoEasy when present, into a fresh temporary folder, then has the supplied loader run the
 * game on that copy. The loader is expected to call CheckLoadedTree while the game's state still
 * stands; that call gathers content errors, message boxes, event-log lines and the reference
 * walk's findings into ProblemLists. The findings are then put back in the author's terms: the
 * scratch folder is cut from paths, and findings in script files that start-up overwrote are
 * renamed to the variant they came from. They are printed as text lines or as one JSON document,
 * and their count decides the exit status.
 */
#include "checker/content_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "base/text_compare.h"
#include "checker/content_references.h"
#include "checker/follow_on_errors.h"
#include "content/content_error.h"
#include "content/text_file.h"
#include "platform/files/executable_folder.h"
#include "platform/files/file_system.h"
#include "platform/files/native_file_system.h"
#include "platform/ui/message_box_service.h"
#include "program/program_state.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its
// contents when the check ends.
class ScratchFolder {
  public:
    // Tries up to 100 random names. create_directory returns false for a name that is already
    // taken, so the next name is tried, and any filesystem error ends the loop. If no folder is
    // made, path_ stays empty and ok() is false.
    ScratchFolder() {
        std::random_device random;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; !ec && attempt < 100; ++attempt) {
            fs::path candidate = base / ("pimbley_check_" + std::to_string(random()));
            if (fs::create_directory(candidate, ec)) {
                path_ = std::move(candidate);
                return;
            }
        }
    }
    // Errors while removing are ignored, since a destructor has no way to report them.
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Not copyable, so only one object ever removes the folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Content paths as the tree spells them: the scratch copy's program folder is
// cut from every path, leaving "\Info\...".
std::string InAuthorsTree(std::string text, const std::string& scratch) {
    if (scratch.empty()) return text;
    for (std::size_t at = text.find(scratch); at != std::string::npos;
         at = text.find(scratch, at)) {
        text.erase(at, scratch.size());
    }
    return text;
}

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                } else if (byte >= 0x80) {
                    // Content text is Windows-1252; Latin-1 covers its letters.
                    out += static_cast<char>(0xC0 | (byte >> 6));
                    // Example: 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
                    out += static_cast<char>(0x80 | (byte & 0x3F));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Each text is split by SplitFinding, so a text without a file gives "file": "" and "line": 0. An
// empty list is written as "[]"; any other list puts one object on each line.
void WriteJsonList(std::ostream& out, const std::vector<std::string>& texts) {
    out << "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Finding finding = SplitFinding(texts[i]);
        out << (i == 0 ? "\n    " : ",\n    ") << "{\"file\": " << Json(finding.file)
            << ", \"line\": " << finding.line << ", \"message\": " << Json(finding.message) << "}";
    }
    out << (texts.empty() ? "]" : "\n  ]");
}

}  // namespace

namespace {

// Clears bytes first, so a missing or unreadable file leaves it empty and returns false.
bool ReadBytes(platform::FileSystem& files, const std::string& path, std::string& bytes) {
    bytes.clear();
    return files.Exists(path) && files.ReadAll(path, bytes);
}

// The game's start-up copies the variant of each illness script that the
// mode asks for over its base file, so what the game and the walk read under
// the base file's name is the variant's text. A finding in such a file names
// the author's variant that holds that text: the base file as the author
// wrote it has no such line.
void NameScriptVariants(platform::FileSystem& files, const std::string& authorPath,
                        const std::string& scratchPath, std::vector<std::string>& findings) {
    // The answer is cached per file, and an empty name means the file keeps its own name. This way
    // each file is read, and its folder searched, only once however many findings it has.
    std::map<std::string, std::string> renamed;  // by folded content path
    for (std::string& finding : findings) {
        const Finding split = SplitFinding(finding);
        // Only findings that begin with their file are renamed. A "File <path> not found" text
        // carries its file inside the text and is left alone.
        if (split.file.empty() || finding.compare(0, split.file.size(), split.file) != 0) continue;
        const std::string key = FoldedCopy(split.file);
        auto known = renamed.find(key);
        if (known == renamed.end()) {
            std::string name;
            std::string read;
            std::string original;
            // A file whose scratch copy still matches the author's was not overwritten, so no
            // variant is looked for.
            if (ReadBytes(files, scratchPath + split.file, read) &&
                ReadBytes(files, authorPath + split.file, original) && read != original) {
                const std::filesystem::path folder =
                    files.Resolve(authorPath + split.file).parent_path();
                const std::string base = files.Resolve(authorPath + split.file).stem().string();
                std::error_code ec;
                for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
                    const std::string stem = entry.path().stem().string();
                    std::string bytes;
                    // Candidates are regular files in the same folder whose stem begins with the
                    // base stem, ignoring case, and is longer than it. The first one, in directory
                    // order, whose bytes equal the scratch copy wins.
                    if (!entry.is_regular_file() || stem.size() <= base.size() ||
                        !EqualsIgnoreCase(stem.substr(0, base.size()), base)) {
                        continue;
                    }
                    std::ifstream in(entry.path(), std::ios::binary);
                    bytes.assign(std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>());
                    if (bytes != read) continue;
                    const std::size_t cut = split.file.find_last_of('\\');
                    name = split.file.substr(0, cut + 1) + entry.path().filename().string();
                    break;
                }
            }
            known = renamed.emplace(key, name).first;
        }
        if (!known->second.empty()) finding.replace(0, split.file.size(), known->second);
    }
}

}  // namespace

// Empty texts and exact repeats are dropped, so the list keeps the order of first arrival. The
// repeat check is a linear scan.
void ProblemList::Add(const std::string& problem) {
    if (problem.empty()) return;
    if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return;
    problems_.push_back(problem);
}

void CheckLoadedTree(const std::string& scratch, const platform::RecordingMessageBoxService& shown,
                     const KindFileChecks& kindChecks, CheckFindings& findings) {
    const ProgramState& p = Program();
    // First the walk: its readers report what they cannot read as the game
    // would, and read what the game reads only while playing.
    const ReferenceReport references = ResolveContentReferences(kindChecks);
    // Sources are added in a fixed order. When the same text arrives from two sources, it keeps
    // the position of the earlier one.
    ProblemList& problems = findings.problems;
    for (const std::string& error : p.diagnostics.contentErrors)
        problems.Add(InAuthorsTree(error, scratch));
    for (const platform::RecordedMessageBox& box : shown.Shown())
        problems.Add(InAuthorsTree(box.text, scratch));
    // The event log is general.txt in the scratch program folder, where the game's run wrote it.
    // Each of its lines is one candidate problem.
    const std::string logPath = p.settings.AppPath + "\\general.txt";
    if (FileExists(logPath)) {
        if (std::unique_ptr<TextStream> log = OpenTextFile(logPath, TextStream::kRead, false)) {
            while (!log->AtEndOfStream()) problems.Add(InAuthorsTree(log->ReadLine(), scratch));
        }
    }
    // What loading cannot see: names that lead nowhere, and the slips the
    // game passes over in silence.
    for (const ReferenceProblem& problem : references.problems)
        problems.Add(ContentErrorText(problem.file, problem.line, problem.expected));
    // Uses of names only known while playing go to their own list and are never counted as
    // problems.
    for (const ReferenceProblem& name : references.unchecked)
        findings.unchecked.Add(ContentErrorText(name.file, name.line, name.expected));
    // Runs before the follow-on pass, so a renamed "not found" text is seen there under the file
    // and line that named the missing file.
    NameReferringFiles(references.references, problems.Mutable());
    KeepFirstOfShiftedStateFiles(references.missingLines, problems.Mutable());
}

// The author's folder is only read. Everything the game writes lands in the scratch copy, which is
// removed when scratch goes out of scope on any return.
int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options, const GameLoader& loadGame) {
    // Found as the game finds it: each name ignoring case.
    platform::NativeFileSystem files;
    // authorPath is the program folder as the file layer spells it. NativeFileSystem looks names
    // up ignoring case.
    const std::string authorPath = platform::ProgramFolderText(programFolder);
    const std::string screenList = authorPath + "\\Info\\screens.txt";
    // An empty folder name, or a folder without Info\screens.txt, is not a content tree. The
    // message spells the path with the platform's separators.
    if (programFolder.empty() || !files.Exists(screenList)) {
        out << "No content tree: " << (fs::path(programFolder) / "Info" / "screens.txt").string()
            << " not found\n";
        return kCheckNoContent;
    }
    // Resolve gives the folder as it is spelt on disk, and that spelling is reused as the name of
    // the copy.
    const fs::path info = files.Resolve(authorPath + "\\Info");
    ScratchFolder scratch;
    if (!scratch.ok()) {
        out << "Cannot make a temporary folder to check in\n";
        return kCheckNoContent;
    }
    std::error_code ec;
    // The copy is recursive, and any error ends the check before the game runs.
    fs::copy(info, scratch.path() / info.filename(), fs::copy_options::recursive, ec);
    if (ec) {
        out << "Cannot copy " << info.string() << ": " << ec.message() << "\n";
        return kCheckNoContent;
    }
    // The easy game's puzzle boards stand in a folder beside Info.
    const fs::path easy = files.Resolve(authorPath + "\\InfoEasy");
    // A missing InfoEasy is not an error: the copy is simply skipped.
    if (fs::is_directory(easy, ec)) {
        fs::copy(easy, scratch.path() / easy.filename(), fs::copy_options::recursive, ec);
        if (ec) {
            out << "Cannot copy " << easy.string() << ": " << ec.message() << "\n";
            return kCheckNoContent;
        }
    }

    // scratchPath is the program folder the game sees, and the prefix that InAuthorsTree later
    // cuts away.
    const std::string scratchPath = platform::ProgramFolderText(scratch.path().string());
    CheckFindings findings;
    loadGame(scratchPath, options.kindChecks, findings);
    // Both lists are renamed, because unchecked findings name files too.
    NameScriptVariants(files, authorPath, scratchPath, findings.problems.Mutable());
    NameScriptVariants(files, authorPath, scratchPath, findings.unchecked.Mutable());
    const ProblemList& problems = findings.problems;
    const ProblemList& unchecked = findings.unchecked;

    // Only problems count toward the exit status; unchecked names never make a check fail.
    const std::size_t count = problems.All().size();
    if (options.format == CheckFormat::kJson) {
        out << "{\n  \"problems\": ";
        WriteJsonList(out, problems.All());
        out << ",\n  \"unchecked\": ";
        WriteJsonList(out, unchecked.All());
        out << ",\n  \"count\": " << count << "\n}\n";
        return count == 0 ? kCheckClean : kCheckProblems;
    }
    for (const std::string& problem : problems.All()) out << problem << "\n";
    // Text output lists unchecked names only on request; otherwise it gives just their number.
    if (options.listUnchecked) {
        for (const std::string& name : unchecked.All()) out << "not checked: " << name << "\n";
    } else if (!unchecked.All().empty()) {
        out << unchecked.All().size()
            << " uses of names only known while playing not checked (--unchecked lists them)\n";
    }
    if (count == 0) {
        out << "no problems found\n";
        return kCheckClean;
    }
    out << count << (count == 1 ? " problem found\n" : " problems found\n");
    return kCheckProblems;
}

}  // namespace pimbley
