// The real alarm notifier: the command the user names in KORVELDA_ALARM, run at every
// alarm and chime as `/bin/sh -c COMMAND korvelda MESSAGE KIND`, so that the command finds
// the message in $1 and what rang ("alarm", "appointment", "chime") in $2.
//
// The command runs detached: it is started and left, in a session of its own (no
// controlling terminal, so it can neither write to the screen nor read the keys), with
// /dev/null for its input, output and errors; the SIGCHLD handler of shell_commands reaps
// it whenever it ends. Whether it starts, fails or hangs changes nothing for the program.
#pragma once
#include <string>
#include <string_view>

#include "core/alarm_notifier.hpp"
#include "platform/shell_commands.hpp"

namespace korvelda::platform {

class AlarmCommand : public AlarmNotifier {
  public:
    explicit AlarmCommand(std::string command) : command_(std::move(command)) {}

    void notify(std::string_view message, AlarmKind kind) override;

    // The same command started the same way, but watched: the caller follows its end
    // through a WatchedCommand of the entry (the reminder says a command that failed).
    StartedCommand startWatched(std::string_view message, AlarmKind kind);

  private:
    StartedCommand start(std::string_view message, AlarmKind kind, bool watched);

    std::string command_;
};

}  // namespace korvelda::platform
