// The script parser and the evaluation of a command tree: the trees that
// content relies on (substring keywords included), malformed scripts, and
// which branch of a conditional runs.
#include "script/script_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "script/statement_target.h"

namespace pimbley {
namespace {

// "kind(text)[child; child]" with the text and the children left out when empty.
std::string Dump(const Command& c) {
    // A node of kind "if" with one boolif1 child of text " action = x", which holds one action,
    // dumps as "if[boolif1( action = x)[action(runsound a)]]".
    std::string out = c.Kind;
    if (!c.Text.empty()) out += "(" + c.Text + ")";
    if (!c.Children.empty()) {
        out += "[";
        for (std::size_t i = 0; i < c.Children.size(); ++i) {
            if (i > 0) out += "; ";
            out += Dump(c.Children[i]);
        }
        out += "]";
    }
    return out;
}

std::string ParseAndDump(const std::vector<std::string>& lines) {
    ScriptState script;
    script.Parse(lines);
    return script.RootCommand() ? Dump(*script.RootCommand()) : "<none>";
}

int Depth(const Command& c) {
    int deepest = 0;
    for (const Command& child : c.Children) deepest = std::max(deepest, Depth(child));
    // A leaf counts as depth 1, so a begin node holding one action has depth 2.
    return deepest + 1;
}

TEST(MatchesActionPatternTest, WildcardRules) {
    struct Case {
        const char* value;
        const char* pattern;
        bool holds;
    } cases[] = {
        {"armmouseclickhand", "armmouseclickhand", true},
        {"ARMmouseclickhand", "armMouseClickHand", true},  // ignoring case
        {"arm", "armx", false},
        {"", "", true},
        {"a", "", false},
        // A trailing "*": the value begins with the stem, the stem alone included.
        {"mouseclickhand", "mouseclick*", true},
        {"mouseclick", "mouseclick*", true},
        {"notmouseclickhand", "mouseclick*", false},
        {"MOUSECLICKhand", "mouseclick*", true},
        // A leading "*": the first occurrence of the stem ends the value.
        {"armmouseclickhand", "*hand", true},
        {"hand", "*hand", true},
        {"handy", "*hand", false},
        {"handmouseclickhand", "*hand", false},  // first occurrence in front
        // A "*" in the middle is deleted and tests the beginning like a trailing one.
        {"mousehandle", "mouse*hand", true},
        {"mouseclickhand", "mouse*hand", false},
        // A lone "*" holds for any non-empty value; no "*" pattern for an empty one.
        {"x", "*", true},
        {"", "*", false},
        {"", "mouse*", false},
        {"", "*hand", false},
    };
    // On failure the message names the value and the pattern. As an example, "handmouseclickhand"
    // against "*hand" fails because the first "hand" ends at 4, not at the end.
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesActionPattern(c.value, c.pattern), c.holds)
            << "value '" << c.value << "', pattern '" << c.pattern << "'";
    }
}

TEST(CommandConditionTest, ReadsVariableAndPatternSkippingWordTwo) {
    // Makes the variable "action" with this value; the condition texts below read it by name.
    const ScriptVariables variables = MakeActionVariables("armmouseclickhand");
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {" action = armmouseclickhand", true},
        {" action anything arm*", true},  // word 2 is not read
        {"  action   =   *hand  ", true},
        {" ACTION = armmouseclickhand", true},
        {" action = leg*", false},
        {" region = armmouseclickhand", false},  // no such variable
        {" action =", false},                    // no pattern
        {"", false},
    };
    for (const Case& c : cases) {
        Command branch;
        branch.Kind = "boolif1";
        // The condition text is read as words: the variable name, then a second word that is
        // skipped, then the pattern. Surrounding blanks and the case of the name do not matter.
        branch.Text = c.text;
        EXPECT_EQ(branch.ConditionHolds(variables), c.holds) << "'" << c.text << "'";
    }
}

// A conditional becomes an "if" node whose children are the branches boolif1, boolelseif1 and
// boolelse1. Each branch keeps the rest of its line, leading blank included, and holds its
// statements. The inner if nests inside the elseif branch.
TEST(ScriptParserTest, WellFormedScriptWithNestedConditional) {
    const std::vector<std::string> lines = {
        "begin",
        "runsound knock",
        "if action = armmouseclickhand",
        "change treated",
        "elseif action = leg*",
        "mtp toobj_doctor_runstate_wrongspot",
        "if action = legx",
        "runsound a",
        "endif",
        "else",
        "runsound b",
        "endif",
        "end",
    };
    EXPECT_EQ(ParseAndDump(lines),
              "begin[action(runsound knock); "
              "if[boolif1( action = armmouseclickhand)[action(change treated)]; "
              "boolelseif1( action = leg*)[action(mtp toobj_doctor_runstate_wrongspot); "
              "if[boolif1( action = legx)[action(runsound a)]]]; "
              "boolelse1[action(runsound b)]]]");
}

// The keywords are found by substring (and "begin" ignoring case, "if" exactly),
// which content relies on: these trees are part of the format.
TEST(ScriptParserTest, SubstringKeywordsShapeTheTree) {
    // Two of these cases show the else text: "runstate elsewhere" becomes boolelse1 with "runstate
    // where", and "if action = somethingelse" becomes boolelse1 with "if action = something". In
    // both, the branch keeps the line with "else" cut out. In the weekend case "runsound b" is
    // lost because the block already closed.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* tree;
    } cases[] = {
        {"'Begin' in any case opens a block",
         {"Begin", "runsound a", "END"},
         "begin[action(runsound a)]"},
        {"'If' with a capital is an action line",
         {"begin", "If action = x", "runsound a", "end"},
         "begin[action(If action = x); action(runsound a)]"},
        {"a statement containing 'end' closes the block",
         {"begin", "runsound a", "runstate weekend", "runsound b", "end"},
         "begin[action(runsound a)]"},
        {"the same statement inside a branch is a statement",
         {"begin", "if action = x", "runstate weekend", "endif", "end"},
         "begin[if[boolif1( action = x)[action(runstate weekend)]]]"},
        {"a statement containing 'else' starts an else branch",
         {"begin", "if action = x", "runstate elsewhere", "runsound a", "endif", "end"},
         "begin[if[boolif1( action = x); boolelse1(runstate where)[action(runsound a)]]]"},
        {"an 'if' whose condition contains 'else' is an else branch",
         {"begin", "if action = somethingelse", "runsound a", "endif", "end"},
         "begin[if[boolelse1(if action = something)[action(runsound a)]]]"},
        {"the line after 'begin' is always the first statement",
         {"begin", "end", "runsound a", "end"},
         "begin[action(end); action(runsound a)]"},
        {"lines without a word carry no statement",
         {"begin", "", "   ", "runsound a", "end"},
         "begin[action(runsound a)]"},
        {"action lines keep their blanks",
         {"begin", "  runsound  a ", "end"},
         "begin[action(  runsound  a )]"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAndDump(c.lines), c.tree) << c.what;
}

// Parsing stops at the last line without error. Whatever was open stays in the tree, and a script
// that does not open with "begin" keeps only its first line as the root.
TEST(ScriptParserTest, MalformedScriptsEndWithTheLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* tree;
    } cases[] = {
        {"empty file", {}, "begin"},
        {"only blank lines", {"", " "}, "begin"},
        {"unclosed block", {"begin", "runsound a"}, "begin[action(runsound a)]"},
        {"unclosed conditional",
         {"begin", "if action = x", "runsound a"},
         "begin[if[boolif1( action = x)[action(runsound a)]]]"},
        {"lone if", {"if"}, "if[boolif1]"},
        {"stray end", {"end", "runsound a"}, "action(end)"},
        {"stray else in a block",
         {"begin", "else", "runsound a", "end"},
         "begin[action(else); action(runsound a)]"},
        {"endif without if",
         {"begin", "runsound a", "endif", "runsound b"},
         "begin[action(runsound a)]"},
        {"no begin", {"runsound a", "runsound b"}, "action(runsound a)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAndDump(c.lines), c.tree) << c.what;
}

// Random scripts from the keywords and their look-alikes: every one parses,
// the cursor never leaves the lines (plus the one past the end that closes
// them), and the tree runs. The line vectors have no spare capacity, so a read
// past the end would be caught by the address sanitizer.
TEST(ScriptParserTest, GarbageNeverReadsPastTheEnd) {
    // Exact keywords, keywords with other case, lines containing keywords, blanks and non-text
    // bytes; "subscript" holds "if" inside it without being a keyword.
    const std::vector<std::string> pool = {
        "begin",     "Begin",         "end",         "if",
        "If",        "if action = a", "else",        "elseif action = *a",
        "endif",     "runsound end",  "x",           "",
        "begin end", "if else endif", "\xff\x01 if", "subscript"};
    // A fixed seed, so every run parses the same 3000 scripts and a failure repeats.
    std::mt19937 random(12345);
    class Counter : public StatementTarget {
      public:
        void Interpret(const std::string&, bool, bool) override { ++statements; }
        int statements = 0;
    } counter;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> lines;
        // Between 0 and 23 lines, so empty scripts are covered too.
        const std::size_t count = random() % 24;
        for (std::size_t i = 0; i < count; ++i) lines.push_back(pool[random() % pool.size()]);
        lines.shrink_to_fit();

        Command root;
        // The cursor counts lines from 1, so after parsing it may reach one past the last line but
        // never go below 1.
        std::int32_t cursor = 1;
        std::string stack;
        // Command::Parse is called only on non-empty input; ScriptState::Parse below also gets the
        // empty scripts.
        if (!lines.empty()) {
            root.Parse(lines, cursor, stack);
            EXPECT_GE(cursor, 1);
            EXPECT_LE(cursor, static_cast<std::int32_t>(lines.size()) + 1);
        }
        ScriptState script;
        script.Parse(lines);
        ScriptVariables variables = MakeActionVariables("a");
        // The statement count is never checked: the round passes as long as execution completes.
        script.Execute(variables, &counter);
    }
}

TEST(ScriptParserTest, DeepNestingStaysBounded) {
    // 20000 "begin" lines followed by 20000 "if" lines, far deeper than the tree may grow.
    std::vector<std::string> lines(20000, "begin");
    lines.insert(lines.end(), 20000, "if action = x");
    ScriptState script;
    script.Parse(lines);
    ASSERT_NE(script.RootCommand(), nullptr);
    // The tree is capped: at most 110 levels however deep the lines nest.
    EXPECT_LE(Depth(*script.RootCommand()), 110);
    ScriptVariables variables = MakeActionVariables("x");
    // No target is given; the test requires only that execution returns.
    script.Execute(variables, nullptr);
}

// Runs statements by recording them.
class StatementRecorder : public StatementTarget {
  public:
    void Interpret(const std::string& statement, bool, bool) override {
        statements.push_back(statement);
    }
    std::vector<std::string> statements;
};

// One parsed script is executed for all three actions, each time with a new recorder, so the
// branch chosen depends only on the variables.
TEST(ScriptExecutionTest, FirstTakenBranchOnly) {
    ScopedProgramState program;
    ScriptState script;
    script.Parse({
        "begin",
        "runsound first",
        "if action = arm*",
        "runsound arm",
        "elseif action = *hand",
        "runsound hand",
        "else",
        "runsound other",
        "endif",
        "runsound last",
        "end",
    });
    struct Case {
        const char* action;
        std::vector<std::string> statements;
    } cases[] = {
        // Both the "if" and the "elseif" match: only the first runs.
        {"armmouseclickhand", {"runsound first", "runsound arm", "runsound last"}},
        {"legmouseclickhand", {"runsound first", "runsound hand", "runsound last"}},
        {"nothing", {"runsound first", "runsound other", "runsound last"}},
    };
    for (const Case& c : cases) {
        StatementRecorder recorder;
        ScriptVariables variables = MakeActionVariables(c.action);
        script.Execute(variables, &recorder);
        EXPECT_EQ(recorder.statements, c.statements) << c.action;
    }
}

// A branch returns "true" when its condition holds and runs its children, and "false" otherwise
// without running them. boolelse1 returns "true" whatever its text says. An action node passes its
// text to the target and returns "".
TEST(ScriptExecutionTest, NodeResults) {
    ScriptVariables variables = MakeActionVariables("go");
    StatementRecorder recorder;
    Command branch;
    branch.Kind = "boolelseif1";
    branch.Text = " action = go";
    branch.Children.push_back(Command{"action", "runsound a", {}});
    EXPECT_EQ(branch.Execute(variables, &recorder), "true");
    branch.Text = " action = stop";
    EXPECT_EQ(branch.Execute(variables, &recorder), "false");
    branch.Kind = "boolelse1";
    EXPECT_EQ(branch.Execute(variables, &recorder), "true");
    Command action{"action", "runsound b", {}};
    EXPECT_EQ(action.Execute(variables, &recorder), "");
    // The first "runsound a" comes from the holding elseif and the second from the else; the
    // failing elseif recorded nothing.
    EXPECT_EQ(recorder.statements,
              (std::vector<std::string>{"runsound a", "runsound a", "runsound b"}));
}

}  // namespace
}  // namespace pimbley
