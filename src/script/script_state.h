#pragma once
// A parsed script: a named tree of Command nodes built from the lines of a
// script file, run against one game object with the user action as its only
// variable.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/named_collection.h"
#include "script/variable.h"

namespace pimbley {

class StatementTarget;

// The variables of one script run, keyed by m_strName. A run holds exactly one,
// "action".
using ScriptVariables = NamedCollection<variable>;

// A fresh variable collection holding "action" with the given value.
ScriptVariables MakeActionVariables(const std::string& action);

// The wildcard test of a branch condition. Without "*" the pattern must equal
// the value ignoring case. With "*": a leading "*" asks that the first
// occurrence of the rest end the value, a "*" elsewhere that it begin the
// value; a lone "*" holds for any non-empty value.
bool MatchesActionPattern(const std::string& value, const std::string& pattern);

class Command {
  public:
    // "begin", "if", "boolif1", "boolelseif1", "boolelse1" or "action".
    std::string Kind;
    // The whole line for an action; the condition text for a branch.
    std::string Text;
    std::vector<Command> Children;

    // Parses the node that starts at line `cursor` (1-based) of `script` and
    // leaves the cursor on the last line the node looked at. `stack` holds the
    // parser's markers. The cursor may end beyond the last line when a block
    // or branch is never closed; every open node then ends there.
    void Parse(const std::vector<std::string>& script, std::int32_t& cursor, std::string& stack);

    // Runs the node against `obj` (the object's kind object). Returns "true"
    // when a branch was taken, "false" when its condition failed, else "".
    std::string Execute(ScriptVariables& variables, StatementTarget* obj) const;

    // Whether a "boolif1" or "boolelseif1" node's condition holds.
    bool ConditionHolds(const ScriptVariables& variables) const;

  private:
    void Parse(const std::vector<std::string>& script, std::int32_t& cursor, std::string& stack,
               int depth);
};

class ScriptState {
  public:
    const std::string& Name() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }

    // Builds the tree from the script's lines. Lines without any word are
    // skipped; they carry no statement.
    void Parse(const std::vector<std::string>& script);
    void Execute(ScriptVariables& variables, StatementTarget* obj) const;

    // The root of the tree; null before Parse.
    const Command* RootCommand() const { return m_ptrRootCommand.get(); }

  private:
    std::string m_strName;
    std::unique_ptr<Command> m_ptrRootCommand;
};

}  // namespace pimbley
