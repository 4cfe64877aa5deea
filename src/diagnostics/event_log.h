#pragma once
// The program's event log: named categories, each with its own text file in the
// program folder and a severity threshold. A line is written when its severity
// is at most the category's threshold.
#include <cstdint>
#include <string>

#include "base/named_collection.h"

namespace pimbley {

class TestingObject {
  public:
    // Creates (replacing) `eventFile` in the program folder and registers it with
    // its threshold under `EventID`. `eventWindow` has no effect.
    void Initialize(const std::string& EventID, const std::string& eventFile,
                    std::intptr_t eventWindow, std::int16_t severityThreshold);
    // Categories that were never registered are ignored.
    void LogEvent(const std::string& message, std::int16_t severity, const std::string& EventID);

  private:
    struct Category {
        std::string path;
        std::int16_t threshold = 0;
    };
    NamedCollection<Category> categories_;
};

}  // namespace pimbley
