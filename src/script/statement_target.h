#pragma once
// What a script's action statements are handed to. Game objects are statement
// targets; the script room knows nothing more of them.
#include <string>

namespace pimbley {

class StatementTarget {
  public:
    virtual ~StatementTarget() = default;
    virtual void Interpret(const std::string& statement, bool verifyMode, bool isValid) = 0;
};

}  // namespace pimbley
