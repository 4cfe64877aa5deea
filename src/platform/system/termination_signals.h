#pragma once
// SIGTERM and SIGINT as a request to end the game. While a TerminationSignals
// lives, either signal only sets a flag (nothing else is safe inside a signal
// handler); the game's loop checks it and ends through the orderly shutdown,
// so the game is saved and the crash marker reads "Off". The handler gives the
// signal back to its default right away: a second one ends the process at
// once, for a shutdown that does not finish.
namespace pimbley::platform {

class TerminationSignals {
  public:
    // Installs the handlers for SIGTERM and SIGINT and clears the flag.
    TerminationSignals();
    // Puts the previous handlers back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether a termination signal arrived since installation.
    bool Requested() const;
    // The signal that arrived first; 0 while none has.
    int Signal() const;
    // Whether the handlers are in place (installation can fail).
    bool Installed() const { return installed_; }

  private:
    bool installed_ = false;
};

}  // namespace pimbley::platform
