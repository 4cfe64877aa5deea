#pragma once
// The system's default open action for a web address (the maker's pages).
// Only plain web and mail addresses are handed on, as one argument to the
// desktop's opener and never through a shell, so a setting cannot make it run
// anything else.
#include <string>
#include <vector>

namespace pimbley::platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or the opener could not be started.
    virtual bool Open(const std::string& address) = 0;
};

// True for "http://", "https://" and "mailto:" addresses made of printable
// characters without blanks or quotes.
bool IsOpenableAddress(const std::string& address);

// Hands the address to the desktop without waiting for the browser: xdg-open
// (open on macOS) started detached, or the shell's open action on Windows.
class DesktopUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& address) override;
};

// Headless runs and tests: remembers the addresses and opens nothing.
class RecordingUrlOpener : public UrlOpener {
  public:
    bool Open(const std::string& address) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace pimbley::platform
