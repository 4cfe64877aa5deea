#include "support/scoped_environment.h"

#include <cstdlib>

#include "support/process_support.h"

namespace pimbley::testing {

ScopedEnvironment::~ScopedEnvironment() {
    // Newest first, so that a name set twice ends with its first old value.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        SetEnvironment(it->first.c_str(), it->second ? it->second->c_str() : nullptr);
}

void ScopedEnvironment::Set(const char* name, const std::string& value) {
    Save(name);
    SetEnvironment(name, value.c_str());
}

void ScopedEnvironment::Unset(const char* name) {
    Save(name);
    SetEnvironment(name, nullptr);
}

void ScopedEnvironment::Save(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
}

}  // namespace pimbley::testing
