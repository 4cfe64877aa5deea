#pragma once
// Environment variables set or removed for one scope.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pimbley::testing {

// Sets and removes environment variables; at the end of its scope each one
// gets its old value back, or is removed again when it had none.
class ScopedEnvironment {
  public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const char* name, const std::string& value);
    void Unset(const char* name);

  private:
    void Save(const char* name);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace pimbley::testing
