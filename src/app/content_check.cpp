/*
 * Checks a content tree by running it. The Info folder is copied into a fresh temporary folder, a
 * headless game is started on that copy, every listed screen is built once, and the launcher
 * figure is loaded when the tree has one. Complaints are gathered from the session's start-up
 * list, the content error list, recorded message boxes, the copy's general.txt and a reference
 * pass. ProblemList keeps each text once, in the order met, with the scratch path cut out.
 * CheckContentTree writes them as plain lines or as JSON, split by Split into file, line and
 * message, and returns kCheckClean, kCheckProblems or kCheckNoContent.
 */
#include "app/content_check.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

#include "app/content_references.h"
#include "app/game_session.h"
#include "app/runtime.h"
#include "content/content_error.h"
#include "content/program_state.h"
#include "content/text_file.h"
#include "engine/object_factory.h"
#include "platform/files/executable_folder.h"
#include "platform/files/file_system.h"
#include "platform/files/native_file_system.h"
#include "platform/system/services.h"
#include "platform/ui/message_box.h"
#include "platform/video/display_device.h"
#include "platform/video/memory_display.h"
#include "platform/video/surface.h"
#include "screens/game_logic_layer.h"
#include "screens/screen_keeper.h"
#include "shell/settings_files.h"

namespace pimbley {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its
// contents when the check ends.
class ScratchFolder {
  public:
    // Tries up to 100 random names. create_directory returns false without an error when the name
    // already exists, so the loop tries again. Any error, including no temporary folder, ends the
    // loop with path_ empty, and ok() then returns false.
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
    // Errors from the removal are dropped, since a destructor has no way to report them.
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Not copyable, because two owners would both remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The problems met, each once, in the order met. The same fault usually
// arrives by several ways (a content error is also a message box and an
// event-log line).
class ProblemList {
  public:
    void Add(const std::string& problem) {
        // Blank texts, such as empty lines of the event log, are dropped. The duplicate search is
        // linear and keeps the first-met order.
        if (problem.empty()) return;
        if (std::find(problems_.begin(), problems_.end(), problem) != problems_.end()) return;
        problems_.push_back(problem);
    }
    const std::vector<std::string>& All() const { return problems_; }

  private:
    std::vector<std::string> problems_;
};

// Content paths as the tree spells them: the scratch copy's program folder is
// cut from every path, leaving "\Info\...".
std::string InAuthorsTree(std::string text, const std::string& scratch) {
    // An empty scratch would be found at every position without the loop ever advancing, so the
    // text is returned unchanged.
    if (scratch.empty()) return text;
    // After an erase, the search resumes at the same index, because the text that followed has
    // moved there. For example, "<scratch>\Info\a.txt" becomes "\Info\a.txt".
    for (std::size_t at = text.find(scratch); at != std::string::npos;
         at = text.find(scratch, at)) {
        text.erase(at, scratch.size());
    }
    return text;
}

// One finding split for JSON: "<file>, line <n>: <what>" and
// "File <path> not found" carry a file; other lines are a message alone.
struct Finding {
    std::string file;
    std::int32_t line = 0;
    std::string message;
};

Finding Split(const std::string& text) {
    static const std::string kLine = ", line ";
    for (std::size_t at = text.find(kLine); at != std::string::npos;
         at = text.find(kLine, at + 1)) {
        std::size_t digits = at + kLine.size();
        // An optional minus sign is accepted. At most nine digits are read, so stol's value always
        // fits std::int32_t. A tenth digit leaves no ": " after the ninth, so that occurrence is
        // skipped.
        if (digits < text.size() && text[digits] == '-') ++digits;
        std::size_t end = digits;
        while (end < text.size() && end - digits < 9 &&
               std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == digits || text.compare(end, 2, ": ") != 0) continue;
        const std::int32_t line = static_cast<std::int32_t>(
            std::stol(text.substr(at + kLine.size(), end - at - kLine.size())));
        return {text.substr(0, at), line, text.substr(end + 2)};
    }
    static const std::string kFile = "File ";
    static const std::string kNotFound = " not found";
    if (text.rfind(kFile, 0) == 0 && text.size() > kFile.size() + kNotFound.size() &&
        text.compare(text.size() - kNotFound.size(), kNotFound.size(), kNotFound) == 0) {
        return {text.substr(kFile.size(), text.size() - kFile.size() - kNotFound.size()), 0, text};
    }
    return {std::string(), 0, text};
}

// Returns the text as a quoted JSON string value.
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
                    out += static_cast<char>(0x80 | (byte & 0x3F));
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// An empty list is written as []. Otherwise each entry goes on its own line indented four spaces,
// and the closing bracket is indented two so it lines up inside the outer object.
void WriteJsonList(std::ostream& out, const std::vector<std::string>& texts) {
    out << "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Finding finding = Split(texts[i]);
        out << (i == 0 ? "\n    " : ",\n    ") << "{\"file\": " << Json(finding.file)
            << ", \"line\": " << finding.line << ", \"message\": " << Json(finding.message) << "}";
    }
    out << (texts.empty() ? "]" : "\n  ]");
}

// Runs the game on the scratch program folder and collects what it complained of.
void RunGame(const std::string& appPath, ProblemList& problems, ProblemList& unchecked) {
    RuntimeParts parts;
    // Recorded quietly: the checker prints the list itself.
    parts.printMessageBoxes = false;
    Runtime runtime(std::move(parts), appPath);
    ProgramState& p = runtime.State();
    platform::RecordingMessageBoxService& recorded = *runtime.RecordedMessageBoxes();
    platform::FileSystem& files = *p.services.files;

    LoadSettingsFiles();
    ProcessGameState();
    GameSession::Options options;
    // The session draws frames but does not copy them to the display devices.
    options.copyFramesToDisplay = false;
    GameSession session(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                        runtime.TakeWindowDevice(), options);
    session.StartGame();
    // Start-up problems come first in the list, ahead of anything met while building screens.
    for (const std::string& problem : session.StartUpProblems()) problems.Add(problem);

    GameLogicLayer* layer = session.Layer();
    if (session.phase() != GameSession::Phase::kPlaying || layer == nullptr) {
        problems.Add("The game did not start");
    } else {
        // Every screen of the list, asked of the screen keeper as a screen
        // change would; the ones the layer does not hold are let go so the
        // cache evicts them as in play. The keeper read the list at start-up
        // and reported the screen files it could not read.
        ScreenKeeper& keeper = *layer->Keeper;
        // A copy of the list holding its own shared pointers, so each entry stays alive through
        // the whole loop.
        std::vector<std::shared_ptr<ScreenInfoEntry>> listed;
        for (const auto& entry : keeper.ScreenList()) listed.push_back(entry.value);
        for (const std::shared_ptr<ScreenInfoEntry>& info : listed) {
            // Once the session has ended, no further screens are asked for.
            if (session.Ended()) break;
            const std::string& screenFile = info->m_strScreenFilePath;
            const std::string& name = info->m_strScreenName;
            // Errors and message boxes are counted before the build and compared afterwards, to
            // tell whether a failed build already said why.
            const std::size_t before = p.diagnostics.contentErrors.size() + recorded.Shown().size();
            GameObjectRef screen = keeper.GetScreen(name);
            if (screen == nullptr) {
                // Whatever stopped it was reported already, unless nothing was.
                if (p.diagnostics.contentErrors.size() + recorded.Shown().size() == before)
                    problems.Add(screenFile + ": the screen '" + name + "' could not be built");
                continue;
            }
            if (session.Ended()) break;
            // The screens in use as the current screen, the toolbar or the cursor layer are kept.
            if (screen != layer->CurrentScreen && screen != layer->ToolBar &&
                screen != layer->CursorLayer) {
                keeper.FreeToReleaseScreen(screen.get());
            }
        }
    }

    // The figure beside the launcher, when the tree has one.
    const std::string figurePath = p.settings.AppPath + "\\Info\\rolemodel\\patientobj.txt";
    if (!session.Ended() && files.Exists(figurePath)) {
        const auto surface = std::make_shared<platform::Surface>(
            platform::kPictureWidth, platform::kPictureHeight, platform::PixelFormat::XRGB8888);
        // The figure is built on a picture-size surface of its own and released at once. Only the
        // problems raised while loading it matter.
        GameObjectRef figure = CreateGameObject(figurePath, surface, nullptr);
        if (figure != nullptr) figure->Release(false);
    }

    // Shut down before the lists are read, so anything added while shutting down is collected too.
    session.ShutDownGame();

    // Every collected text has the scratch path cut out, so paths read as in the author's tree.
    // The same fault then arrives as identical texts from the error list, a message box and the
    // log, which ProblemList merges.
    const std::string scratch = p.settings.AppPath;
    for (const std::string& error : p.diagnostics.contentErrors)
        problems.Add(InAuthorsTree(error, scratch));
    for (const platform::RecordedMessageBox& box : recorded.Shown())
        problems.Add(InAuthorsTree(box.text, scratch));
    // The copy's event log is read line by line, and each line goes to the problems.
    const std::string logPath = p.settings.AppPath + "\\general.txt";
    if (FileExists(logPath)) {
        if (std::unique_ptr<TextStream> log = OpenTextFile(logPath, TextStream::kRead, false)) {
            while (!log->AtEndOfStream()) problems.Add(InAuthorsTree(log->ReadLine(), scratch));
        }
    }

    // What loading cannot see: names that lead nowhere, and the slips the
    // game passes over in silence.
    const ReferenceReport references = ResolveContentReferences();
    // Names that lead nowhere become problems. Names known only while playing go to the separate
    // unchecked list.
    for (const ReferenceProblem& problem : references.problems)
        problems.Add(ContentErrorText(problem.file, problem.line, problem.expected));
    for (const ReferenceProblem& name : references.unchecked)
        unchecked.Add(ContentErrorText(name.file, name.line, name.expected));
}

}  // namespace

int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options) {
    // Found as the game finds it: each name ignoring case.
    platform::NativeFileSystem files;
    // ProgramFolderText gives the folder in the backslash form the game's paths use. screens.txt
    // and Info are then found through NativeFileSystem, ignoring case.
    const std::string authorPath = platform::ProgramFolderText(programFolder);
    const std::string screenList = authorPath + "\\Info\\screens.txt";
    // An empty folder, or one without Info\screens.txt, is no content tree. The message shows the
    // path built with the native separator.
    if (programFolder.empty() || !files.Exists(screenList)) {
        out << "No content tree: " << (fs::path(programFolder) / "Info" / "screens.txt").string()
            << " not found\n";
        return kCheckNoContent;
    }
    // The Info folder as found on disk. The copy below takes that folder's own file name.
    const fs::path info = files.Resolve(authorPath + "\\Info");
    ScratchFolder scratch;
    if (!scratch.ok()) {
        out << "Cannot make a temporary folder to check in\n";
        return kCheckNoContent;
    }
    std::error_code ec;
    // Only Info is copied, and the game is pointed at the scratch copy, not at programFolder.
    fs::copy(info, scratch.path() / info.filename(), fs::copy_options::recursive, ec);
    if (ec) {
        out << "Cannot copy " << info.string() << ": " << ec.message() << "\n";
        return kCheckNoContent;
    }

    // scratch lives until the function returns, after the report is written, and then its
    // destructor removes the copy.
    const std::string scratchPath = platform::ProgramFolderText(scratch.path().string());
    ProblemList problems;
    ProblemList unchecked;
    RunGame(scratchPath, problems, unchecked);

    // count covers problems only, so unchecked names never change the return value.
    const std::size_t count = problems.All().size();
    // JSON output is one object with "problems" and "unchecked" lists and "count", returning the
    // same codes as the text form.
    if (options.format == CheckFormat::kJson) {
        out << "{\n  \"problems\": ";
        WriteJsonList(out, problems.All());
        out << ",\n  \"unchecked\": ";
        WriteJsonList(out, unchecked.All());
        out << ",\n  \"count\": " << count << "\n}\n";
        return count == 0 ? kCheckClean : kCheckProblems;
    }
    for (const std::string& problem : problems.All()) out << problem << "\n";
    // With listUnchecked, each unchecked use is printed. Otherwise only their number is printed,
    // and only when there are any.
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
    // For example, a count of 1 prints "1 problem found" and a count of 3 prints "3 problems
    // found".
    out << count << (count == 1 ? " problem found\n" : " problems found\n");
    return kCheckProblems;
}

}  // namespace pimbley
