#include "platform/alarm_command.hpp"

#include "platform/shell_commands.hpp"

namespace korvelda::platform {

namespace {
// Entries of the command table that alarm commands leave to print commands: alarm
// commands that never end cannot stop the printing.
constexpr int kLeftForPrinting = 32;
}  // namespace

void AlarmCommand::notify(std::string_view message) {
    const std::string text(message);
    const char* const args[] = {"korvelda", text.c_str()};
    ShellCommand shell;
    shell.script = command_.c_str();
    shell.args = args;
    shell.ownSession = true;
    shell.keepFree = kLeftForPrinting;
    // A command that cannot be started is one that failed: nothing to show or to wait for.
    (void)startShellCommand(shell, false);
}

}  // namespace korvelda::platform
