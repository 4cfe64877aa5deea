#include "app/headless_runner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/game_session.h"
#include "app/runtime.h"
#include "base/text_compare.h"
#include "content/program_state.h"
#include "platform/executable_folder.h"
#include "platform/memory_display.h"
#include "platform/sdl_audio.h"
#include "platform/services.h"
#include "platform/timer_service.h"
#include "shell/settings_files.h"

namespace pimbley {

namespace {

namespace fs = std::filesystem;

// A wait longer than this (about 31 years) is a typing error, not a session.
constexpr std::int64_t kLongestWaitMs = std::int64_t{1'000'000'000'000};

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits at runs of blanks.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

template <typename T>
std::optional<T> WholeNumber(std::string_view word) {
    T value{};
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A screenshot name is written inside the output folder and nowhere else:
// a plain file name, no folders, no way up.
bool PlainFileName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

struct CommandName {
    std::string_view word;
    HeadlessCommand::Kind kind;
};

constexpr CommandName kCommands[] = {
    {"wait", HeadlessCommand::Kind::kWait},
    {"move", HeadlessCommand::Kind::kMove},
    {"click", HeadlessCommand::Kind::kClick},
    {"key", HeadlessCommand::Kind::kKey},
    {"deactivate", HeadlessCommand::Kind::kDeactivate},
    {"activate", HeadlessCommand::Kind::kActivate},
    {"message", HeadlessCommand::Kind::kMessage},
    {"screenshot", HeadlessCommand::Kind::kScreenshot},
    {"close", HeadlessCommand::Kind::kClose},
};

// Reads one command line (comment and blanks already gone); the error text
// when it is not a command.
std::string ParseCommand(std::string_view line, HeadlessCommand& command) {
    const std::vector<std::string_view> words = Words(line);
    const std::string_view name = words.front();
    const CommandName* known = nullptr;
    for (const CommandName& candidate : kCommands) {
        if (EqualsIgnoreCase(name, candidate.word)) known = &candidate;
    }
    if (known == nullptr) return "unknown command '" + std::string(name) + "'";
    command.kind = known->kind;
    const std::size_t arguments = words.size() - 1;
    const std::string word(known->word);

    switch (command.kind) {
        case HeadlessCommand::Kind::kWait: {
            const std::optional<std::int64_t> ms =
                arguments == 1 ? WholeNumber<std::int64_t>(words[1]) : std::nullopt;
            if (!ms || *ms < 0 || *ms > kLongestWaitMs) {
                return "wait needs one whole number of milliseconds (0 to " +
                       std::to_string(kLongestWaitMs) + ")";
            }
            command.ms = *ms;
            return {};
        }
        case HeadlessCommand::Kind::kMove:
        case HeadlessCommand::Kind::kClick: {
            std::optional<std::int16_t> x, y;
            if (arguments == 2) {
                x = WholeNumber<std::int16_t>(words[1]);
                y = WholeNumber<std::int16_t>(words[2]);
            }
            if (!x || !y) return word + " needs two whole numbers X Y (game-window pixels)";
            command.x = *x;
            command.y = *y;
            return {};
        }
        case HeadlessCommand::Kind::kKey:
            if (arguments != 1 || !EqualsIgnoreCase(words[1], "escape"))
                return "key needs the key name 'escape'";
            command.text = "escape";
            return {};
        case HeadlessCommand::Kind::kMessage: {
            // The text is the rest of the line as written.
            const std::string_view text = Trim(line.substr(line.find(name) + name.size()));
            if (text.empty()) return "message needs a text";
            command.text = std::string(text);
            return {};
        }
        case HeadlessCommand::Kind::kScreenshot:
            if (arguments != 1 || !PlainFileName(words[1])) {
                return "screenshot needs one plain file name (letters, digits, '.', '_', '-'; not "
                       "starting with '.')";
            }
            command.text = std::string(words[1]);
            return {};
        case HeadlessCommand::Kind::kDeactivate:
        case HeadlessCommand::Kind::kActivate:
        case HeadlessCommand::Kind::kClose:
            if (arguments != 0) return word + " takes no arguments";
            return {};
    }
    return "unknown command '" + std::string(name) + "'";
}

bool ReadWhole(std::istream& in, std::string& text) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

HeadlessScript ParseHeadlessScript(std::string_view text) {
    HeadlessScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        HeadlessCommand command;
        command.line = lineNumber;
        std::string problem = ParseCommand(line, command);
        if (problem.empty()) {
            script.commands.push_back(std::move(command));
        } else {
            script.errors.push_back(HeadlessScriptError{lineNumber, std::move(problem)});
        }
    }
    return script;
}

int RunHeadless(const CommandLine& options, const std::string& defaultProgramFolder,
                std::ostream& out, std::ostream& err) {
    // Everything that can be wrong with the arguments and the script is found
    // before the game starts.
    const std::string folderArgument = options.programFolder.value_or(defaultProgramFolder);
    std::error_code ec;
    if (folderArgument.empty() || !fs::is_directory(folderArgument, ec)) {
        err << "pimbley: program folder '" << folderArgument << "' not found\n";
        return kExitUsage;
    }

    std::string inputName = "(no input)";
    std::string scriptText;
    if (options.input) {
        inputName = *options.input;
        if (inputName == "-") {
            inputName = "(standard input)";
            if (!ReadWhole(std::cin, scriptText)) {
                err << "pimbley: cannot read the input script from standard input\n";
                return kExitUsage;
            }
        } else {
            std::ifstream in(inputName, std::ios::binary);
            if (!fs::is_regular_file(inputName, ec) || !in) {
                err << "pimbley: input file '" << inputName << "' not found\n";
                return kExitUsage;
            }
            if (!ReadWhole(in, scriptText)) {
                err << "pimbley: cannot read the input file '" << inputName << "'\n";
                return kExitUsage;
            }
        }
    }

    HeadlessScript script = ParseHeadlessScript(scriptText);
    if (!options.output) {
        for (const HeadlessCommand& command : script.commands) {
            if (command.kind == HeadlessCommand::Kind::kScreenshot) {
                script.errors.push_back(
                    HeadlessScriptError{command.line, "screenshot needs --output DIR"});
                break;
            }
        }
    }
    if (!script.errors.empty()) {
        for (const HeadlessScriptError& error : script.errors) {
            err << "pimbley: " << inputName << ":" << error.line << ": " << error.text << "\n";
        }
        return kExitUsage;
    }

    fs::path outputFolder;
    if (options.output) {
        outputFolder = *options.output;
        fs::create_directories(outputFolder, ec);
        if (!fs::is_directory(outputFolder, ec)) {
            err << "pimbley: cannot create the output folder '" << *options.output << "'\n";
            return kExitUsage;
        }
    }

    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.trace) {
        if (*options.trace == "-") {
            trace = &out;
        } else {
            traceFile.open(*options.trace, std::ios::binary | std::ios::trunc);
            if (!traceFile) {
                err << "pimbley: cannot write the trace file '" << *options.trace << "'\n";
                return kExitUsage;
            }
            trace = &traceFile;
        }
    }

    // The game: real files, recorded message boxes, virtual clock, silent player
    // (the audio device with --audio).
    RuntimeParts parts;
    parts.audio = options.audio ? RuntimeParts::Audio::kSdl : RuntimeParts::Audio::kNull;
    Runtime runtime(std::move(parts),
                    platform::ProgramFolderText(fs::path(folderArgument).string()));
    ProgramState& p = runtime.State();
    if (trace != nullptr) {
        p.diagnostics.trace = [trace, &p](const std::string& kind, const std::string& text) {
            *trace << p.services.timers->NowMs() << ' ' << kind;
            if (!text.empty()) *trace << ' ' << text;
            *trace << '\n';
        };
    }

    // The launcher's reading and its hand-over to the game, without windows.
    LoadSettingsFiles();
    ProcessGameState();

    GameSession::Options sessionOptions;
    sessionOptions.copyFramesToDisplay = false;
    GameSession session(p.settings.AppPath, runtime.TakeFullScreenDevice(),
                        runtime.TakeWindowDevice(), sessionOptions);
    session.StartGame();

    int status = kExitClean;
    for (const HeadlessCommand& command : script.commands) {
        if (session.Ended()) break;
        switch (command.kind) {
            case HeadlessCommand::Kind::kWait:
                session.AdvanceClock(command.ms);
                break;
            case HeadlessCommand::Kind::kMove:
                session.MouseMove(command.x, command.y);
                break;
            case HeadlessCommand::Kind::kClick:
                session.MouseDown(command.x, command.y);
                break;
            case HeadlessCommand::Kind::kKey:
                session.KeyPress(27);
                break;
            case HeadlessCommand::Kind::kDeactivate:
                session.Deactivate();
                break;
            case HeadlessCommand::Kind::kActivate:
                session.Activate();
                break;
            case HeadlessCommand::Kind::kMessage:
                session.SendMessage(command.text);
                break;
            case HeadlessCommand::Kind::kScreenshot: {
                const fs::path file = outputFolder / command.text;
                if (!session.Screenshot(file.string())) {
                    err << "pimbley: " << inputName << ":" << command.line
                        << ": cannot write the screenshot '" << file.string() << "'\n";
                    status = kExitScreenshotFailed;
                }
                break;
            }
            case HeadlessCommand::Kind::kClose:
                session.Unload();
                break;
        }
    }
    // The end of the script closes the game window.
    if (!session.Ended()) session.Unload();

    p.diagnostics.trace = nullptr;
    if (trace != nullptr) trace->flush();
    return status;
}

}  // namespace pimbley
