#pragma once

#include <optional>
#include <string>

namespace app {

// SIGTERM, SIGINT and SIGHUP ask the game to quit as a player quits, which saves; a second one
// ends the process at once, in case the way out is stuck.
void InstallQuitSignals();
// The signal that asked to quit; 0 while none has.
int QuitSignalled();

// Lines from a file descriptor, given up as soon as a quit signal arrives even while waiting
// for input (a blocking read would otherwise sit until the next line).
class SignalAwareLines {
  public:
    explicit SignalAwareLines(int fd) : fd_(fd) {}
    // The next line without its newline; none at the end of input or once a quit signal came.
    std::optional<std::string> Next();

  private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace app
