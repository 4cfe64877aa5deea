#pragma once
// A temporary program folder with a fresh program state pointing at it.
#include <filesystem>
#include <string>

#include "program/program_state.h"

namespace pimbley::testing {

class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    const std::filesystem::path& path() const { return path_; }
    void Write(const std::string& relative, const std::string& contents) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace pimbley::testing
