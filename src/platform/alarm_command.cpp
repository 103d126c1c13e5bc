#include "platform/alarm_command.hpp"

#include <array>

namespace korvelda::platform {

namespace {
// Entries of the command table that alarm commands leave to print commands: alarm
// commands that never end cannot stop the printing.
constexpr int kLeftForPrinting = 32;
}  // namespace

StartedCommand AlarmCommand::start(std::string_view message, AlarmKind kind, bool watched) {
    const std::string text(message);
    const std::array<const char*, 3> args = {"korvelda", text.c_str(), alarmKindName(kind)};
    ShellCommand shell;
    shell.script = command_.c_str();
    shell.args = args;
    shell.ownSession = true;
    shell.keepFree = kLeftForPrinting;
    return startShellCommand(shell, watched);
}

void AlarmCommand::notify(std::string_view message, AlarmKind kind) {
    // A command that cannot be started is one that failed: nothing to show or to wait for.
    (void)start(message, kind, false);
}

StartedCommand AlarmCommand::startWatched(std::string_view message, AlarmKind kind) {
    return start(message, kind, true);
}

}  // namespace korvelda::platform
