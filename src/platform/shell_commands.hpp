// The commands the program starts through `/bin/sh -c` (print commands, the alarm
// command), and their reaping. Every such command is entered in one table before it can
// end; one SIGCHLD handler reaps exactly these (waitpid of each one's own pid, WNOHANG)
// and never anybody else's children, so the program never waits for a command and leaves
// no zombie behind.
//
// A command is started with its standard output and errors on /dev/null, every signal at
// its default disposition, no signal blocked, and no descriptor of the program but its
// standard input.
#pragma once
#include <sys/types.h>

#include <optional>
#include <span>

namespace korvelda::platform {

struct ShellCommand {
    const char* script = "";            // what `sh -c` runs
    std::span<const char* const> args;  // $0, $1, ... of the script; may be empty
    int input = -1;                     // its standard input; -1: /dev/null
    bool ownSession = false;            // a session of its own: no controlling terminal
    // The start is refused (TableFull) unless this many table entries stay free after it,
    // so that one kind of command that never ends cannot use up the table for another.
    int keepFree = 0;
};

enum class StartStatus { Started, TableFull, Failed };

struct StartedCommand {
    StartStatus status = StartStatus::Failed;
    int error = 0;   // Failed: the errno value
    pid_t pid = 0;   // Started
    int entry = -1;  // Started: its table entry
};

// Starts the command. Watched: the caller follows its end through a WatchedCommand made
// from the entry; not watched (detached): the handler alone looks after it.
StartedCommand startShellCommand(const ShellCommand& command, bool watched);

// A watched command; when this goes, the command is left to the handler.
class WatchedCommand {
  public:
    explicit WatchedCommand(int entry) : entry_(entry) {}
    ~WatchedCommand();
    WatchedCommand(const WatchedCommand&) = delete;
    WatchedCommand& operator=(const WatchedCommand&) = delete;
    // Its wait status once it has been reaped.
    std::optional<int> endStatus() const;

  private:
    int entry_;
};

// Becomes readable when a command was reaped (valid once a command was started).
int commandEndedFd();
// Empties it.
void drainCommandEnded();

}  // namespace korvelda::platform
