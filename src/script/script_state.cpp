/*
 * Parses script lines into a tree of Command nodes and runs it. Parse reads one statement at a
 * cursor: an action line, a "begin" block whose children run in turn, or an "if" whose children
 * are branches. A string of markers passed along the recursion tells a branch which kind it is;
 * each marker is pushed and taken off around a nested parse. Execute walks the tree, runs the
 * first branch whose condition matches a variable, and hands action lines to the StatementTarget.
 */
#include "script/script_state.h"

#include <utility>

#include "base/text_compare.h"
#include "content/string_functions.h"
#include "script/statement_target.h"

namespace pimbley {

namespace {

// Blocks and conditionals nested deeper than this are read as action lines, so
// that no script, however malformed, can exhaust the stack while it is parsed,
// run or destroyed. Real content nests a handful of levels.
constexpr int kMaxNesting = 100;

void PushMarker(std::string& stack, const char* marker) {
    stack += marker;
}

// Takes a marker off by deleting its first occurrence.
void TakeOffMarker(std::string& stack, const std::string& marker) {
    std::size_t at = FindIgnoreCase(stack, marker);
    if (at != std::string::npos) stack.erase(at, marker.size());
}

bool LineAt(const std::vector<std::string>& script, std::int32_t cursor, const std::string*& line) {
    // Cursors are 1-based: cursor 1 is script[0], and 0 or anything past the last line gives
    // false.
    if (cursor < 1 || static_cast<std::size_t>(cursor) > script.size()) return false;
    line = &script[static_cast<std::size_t>(cursor) - 1];
    return true;
}

}  // namespace

ScriptVariables MakeActionVariables(const std::string& action) {
    ScriptVariables variables;
    variable v;
    v.m_strName = "action";
    v.m_strType = "string";
    v.m_pValue = action;
    variables.Add("action", std::move(v));
    return variables;
}

bool MatchesActionPattern(const std::string& value, const std::string& pattern) {
    std::size_t star = pattern.find('*');
    // Without a star the whole value must match, ignoring case; a pattern of just "*" matches any
    // non-empty value.
    if (star == std::string::npos) return EqualsIgnoreCase(value, pattern);
    std::string stem = pattern;
    stem.erase(star, 1);
    if (value.empty()) return false;
    if (stem.empty()) return true;
    std::size_t at = FindIgnoreCase(value, stem);
    if (at == std::string::npos) return false;
    // A leading star makes the stem a suffix: "*tool" matches "hammertool" (found at 6, and 6 + 4
    // = 10). Otherwise the stem must start the value: "use*" matches "usehammer".
    if (star == 0) return at + stem.size() == value.size();
    return at == 0;
}

void Command::Parse(const std::vector<std::string>& script, std::int32_t& cursor,
                    std::string& stack) {
    Parse(script, cursor, stack, 0);
}

void Command::Parse(const std::vector<std::string>& script, std::int32_t& cursor,
                    std::string& stack, int depth) {
    const std::string* line = nullptr;
    if (!LineAt(script, cursor, line)) {
        // Only reached when a caller starts beyond the lines: an empty node.
        Kind = "action";
        return;
    }
    const std::vector<std::string> words = SplitTokens(*line, " ");

    // The conditional pushes the branch marker just before calling, so a "bool" marker here means
    // this line opens a branch, not a statement.
    if (ContainsIgnoreCase(stack, "bool")) {
        // A branch of a conditional; its marker was pushed by the conditional.
        if (ContainsIgnoreCase(stack, "boolif1")) {
            Kind = "boolif1";
        } else if (ContainsIgnoreCase(stack, "boolelseif1")) {
            Kind = "boolelseif1";
        } else {
            Kind = "boolelse1";
        }
        TakeOffMarker(stack, Kind);

        // "elseif" is tested before "else" and "if" because it contains both.
        if (ContainsIgnoreCase(*line, "elseif")) {
            Text = SF_remove(*line, "elseif");
        } else if (ContainsIgnoreCase(*line, "else")) {
            Text = SF_remove(*line, "else");
        } else if (ContainsIgnoreCase(*line, "if")) {
            Text = SF_remove(*line, "if");
        } else {
            Text = *line;
        }

        for (;;) {
            if (!LineAt(script, cursor, line)) return;  // the lines ended inside a statement
            ++cursor;
            if (!LineAt(script, cursor, line)) return;  // the lines end the branch
            // A line containing endif, elseif or else anywhere ends the branch, with the cursor
            // left on it for the conditional to read next.
            if (ContainsIgnoreCase(*line, "endif") || ContainsIgnoreCase(*line, "elseif") ||
                ContainsIgnoreCase(*line, "else"))
                return;
            Command child;
            child.Parse(script, cursor, stack, depth + 1);
            Children.push_back(std::move(child));
        }
    }

    const bool opensBlock = !words.empty() && EqualsIgnoreCase(words[0], "begin");
    // Unlike "begin", "if" must be exactly the lower-case first word.
    const bool opensConditional = !words.empty() && words[0] == "if";
    if ((!opensBlock && !opensConditional) || depth >= kMaxNesting) {
        Kind = "action";
        Text = *line;
        return;
    }

    if (opensBlock) {
        Kind = "begin";
        PushMarker(stack, "begin");
        // The first statement is the line after "begin", whatever it says.
        const std::string* looked = line;
        ++cursor;
        // A line containing "end" anywhere closes the block. The cursor stays on that line, so the
        // enclosing statement steps past it.
        while (!ContainsIgnoreCase(*looked, "end")) {
            if (!LineAt(script, cursor, line)) break;
            Command child;
            child.Parse(script, cursor, stack, depth + 1);
            Children.push_back(std::move(child));
            if (!LineAt(script, cursor, line)) break;  // the lines ended inside the statement
            ++cursor;
            if (!LineAt(script, cursor, looked)) break;
        }
        TakeOffMarker(stack, "begin");
        return;
    }

    Kind = "if";
    PushMarker(stack, "if");
    const std::string* looked = line;  // the "if" line opens the first branch
    // The branch leaves the cursor on its stopping line. "endif" contains "end" and ends the loop,
    // while "elseif" or "else" pushes the next branch's marker.
    while (!ContainsIgnoreCase(*looked, "end")) {
        if (ContainsIgnoreCase(*looked, "elseif")) {
            PushMarker(stack, "boolelseif1");
        } else if (ContainsIgnoreCase(*looked, "else")) {
            PushMarker(stack, "boolelse1");
        } else if (ContainsIgnoreCase(*looked, "if")) {
            PushMarker(stack, "boolif1");
        } else {
            break;  // not a branch line; cannot happen with the lines a branch stops on
        }
        Command branch;
        branch.Parse(script, cursor, stack, depth + 1);
        Children.push_back(std::move(branch));
        if (!LineAt(script, cursor, looked)) break;
    }
    TakeOffMarker(stack, "if");
}

bool Command::ConditionHolds(const ScriptVariables& variables) const {
    const std::vector<std::string> words = SplitTokens(Text, " ");
    // A condition reads "<variable> <any word> <pattern>", e.g. "action = *tool"; the middle word
    // is not checked, and fewer words or an unknown variable fail.
    if (words.size() < 3) return false;
    const variable* v = variables.Find(words[0]);
    if (v == nullptr) return false;
    return MatchesActionPattern(v->m_pValue, words[2]);
}

std::string Command::Execute(ScriptVariables& variables, StatementTarget* obj) const {
    if (Kind == "begin") {
        for (const Command& child : Children) child.Execute(variables, obj);
        return "";
    }
    if (Kind == "if") {
        for (const Command& branch : Children) {
            // A branch returns "true" when it ran, so only the first matching branch runs; an else
            // branch runs untested.
            if (branch.Execute(variables, obj) == "true") break;
        }
        return "";
    }
    if (Kind == "boolif1" || Kind == "boolelseif1" || Kind == "boolelse1") {
        if (Kind != "boolelse1" && !ConditionHolds(variables)) return "false";
        for (const Command& child : Children) child.Execute(variables, obj);
        return "true";
    }
    if (Kind == "action" && obj != nullptr) obj->Interpret(Text, false, false);
    return "";
}

void ScriptState::Parse(const std::vector<std::string>& script) {
    std::vector<std::string> lines;
    lines.reserve(script.size());
    for (const std::string& line : script) {
        // Blank lines are dropped first, so cursor numbers count non-blank lines only.
        if (!SplitTokens(line, " ").empty()) lines.push_back(line);
    }
    m_ptrRootCommand = std::make_unique<Command>();
    if (lines.empty()) {
        m_ptrRootCommand->Kind = "begin";
        return;
    }
    std::int32_t cursor = 1;
    std::string stack;
    // Only the statement starting at the first line becomes the root. Later lines are read only
    // when that statement is a block or conditional spanning them.
    m_ptrRootCommand->Parse(lines, cursor, stack);
}

void ScriptState::Execute(ScriptVariables& variables, StatementTarget* obj) const {
    if (m_ptrRootCommand) m_ptrRootCommand->Execute(variables, obj);
}

}  // namespace pimbley
