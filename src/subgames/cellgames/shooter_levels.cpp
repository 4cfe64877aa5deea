/*
 * Turns a Shooter level file into levels of enemy home points, plus a list of problems that each
 * carry the line they were found on. ParseShooterLevels walks the text token by token and collects
 * numbers until a "*" hands them to the closeLevel lambda, which builds one level from them.
 * ReadShooterLevels joins the file's lines with "\n", parses the result and reports every problem
 * as a content error against the path. Problems never stop the parse: a bad token is skipped and
 * an odd last coordinate is dropped.
 */
#include "subgames/cellgames/shooter_levels.h"

#include <memory>
#include <optional>

#include "content/content_error.h"
#include "content/content_number.h"
#include "content/text_file.h"

namespace pimbley {

ShooterLevels ParseShooterLevels(const std::string& text) {
    ShooterLevels result;
    ShooterLevel current;
    std::vector<std::int16_t> numbers;  // the current level's coordinates
    std::int32_t line = 1;
    bool brokenLineReported = false;

    // An odd count loses its last number: "10 20 30 *" reports one problem and gives the single
    // point (10,20). A "*" with no numbers before it still adds an empty level.
    const auto closeLevel = [&](std::int32_t where) {
        if (numbers.size() % 2 != 0) {
            result.problems.push_back(
                {where, "an even number of coordinates (x y pairs) before \"*\""});
            numbers.pop_back();
        }
        current.clear();
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
            current.push_back(CoordObject{numbers[i], numbers[i + 1]});
        result.levels.push_back(current);
        numbers.clear();
    };

    std::size_t i = 0;
    while (i < text.size()) {
        // The level data stands on one line, split at runs of spaces. A line
        // break inside it is reported and read as a separator, so that no
        // number is lost.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '\n' || text[i] == '\r') {
            // The line count starts at 1 and is raised before any report, so the problem names the
            // line on which the data goes on.
            if (text[i] == '\n') {
                ++line;
                std::size_t next = i + 1;
                while (next < text.size() && (text[next] == ' ' || text[next] == '\r')) ++next;
                // Only a break followed by more data counts, after skipping spaces and '\r'. A
                // trailing newline or a blank line is not reported. The report is made at most
                // once per file.
                if (next < text.size() && text[next] != '\n' && !brokenLineReported) {
                    brokenLineReported = true;
                    result.problems.push_back(
                        {line, "the level data on one line (a line break separates nothing)"});
                }
            }
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\r') ++i;
        const std::string token = text.substr(start, i - start);
        if (token == "*") {
            closeLevel(line);
            continue;
        }
        // Numbers are rounded half to even and must fit in 16 bits. Any other token is reported
        // with its line and skipped.
        if (std::optional<std::int32_t> n =
                ParseContentNumber(token, RoundMode::HalfEven, NumberRange::Int16)) {
            numbers.push_back(static_cast<std::int16_t>(*n));
        } else {
            result.problems.push_back({line, "a number or \"*\", not '" + token + "'"});
        }
    }
    // Numbers after the last "*" never reach a level. A file whose levels hold no point at all,
    // such as "* *", is reported against its last line.
    std::size_t points = 0;
    for (const ShooterLevel& level : result.levels) points += level.size();
    if (points == 0)
        result.problems.push_back({line, "at least one level: x y points closed by \"*\""});
    return result;
}

std::vector<ShooterLevel> ReadShooterLevels(const std::string& path) {
    std::unique_ptr<TextStream> file = OpenTextFile(path, TextStream::kRead, false);
    // A file that cannot be opened yields no levels, and nothing is reported here.
    if (!file) return {};
    std::string text;
    while (!file->AtEndOfStream()) {
        // The separator goes before every line but the first. The LineNumber check keeps an empty
        // first line from merging with the next, so problem lines match the file.
        if (!text.empty() || file->LineNumber() > 0) text += '\n';
        text += file->ReadLine();
    }
    ShooterLevels parsed = ParseShooterLevels(text);
    for (const ShooterLevelProblem& problem : parsed.problems)
        ReportContentError(path, problem.line, problem.expected);
    // The levels are returned even when problems were reported.
    return std::move(parsed.levels);
}

}  // namespace pimbley
