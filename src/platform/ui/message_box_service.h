#pragma once
// Message boxes. With a display they are real (SDL); headless they are recorded
// and printed to stderr, so tests can read what the player would have seen.
#include <string>
#include <vector>

namespace pimbley::platform {

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Shows an OK message box and returns when it is dismissed.
    virtual void Show(const std::string& text, const std::string& title) = 0;
    virtual void Beep() = 0;
};

struct RecordedMessageBox {
    std::string text;
    std::string title;
};

// Headless adapter: records every message box and beep and prints them to stderr.
class RecordingMessageBoxService : public MessageBoxService {
  public:
    explicit RecordingMessageBoxService(bool printToStderr = true) : print_(printToStderr) {}
    void Show(const std::string& text, const std::string& title) override;
    void Beep() override;
    const std::vector<RecordedMessageBox>& Shown() const { return shown_; }
    int Beeps() const { return beeps_; }
    void Clear() {
        shown_.clear();
        beeps_ = 0;
    }

  private:
    bool print_;
    std::vector<RecordedMessageBox> shown_;
    int beeps_ = 0;
};

}  // namespace pimbley::platform
