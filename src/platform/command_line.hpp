// What korvelda and its helper program korvelda-tools share on the command line: the
// messages on standard error, a command's output and status, the organiser's lock,
// and the hand-over of a tool's command line to the helper.
#pragma once
#include <optional>
#include <string>

#include "cli/front.hpp"
#include "cli/options.hpp"
#include "core/error.hpp"
#include "platform/instance_lock.hpp"

namespace korvelda::platform {

// What the options are read against: KORVELDA_DIR, and today's date from the system clock.
cli::Environment commandEnvironment();

// "korvelda: MESSAGE" on standard error; after a hang-up (terminalGone) nothing is said on
// a standard error that is the vanished terminal.
void complain(const std::string& message, bool terminalGone);

// The data directory as a message names it: its full path where that can be found.
std::string shownDirectory(const std::string& dir);

// Takes the data directory's lock for the organiser; why not ("another Korvelda is already
// working in DIR; ..." or "cannot lock the directory DIR: REASON") when another organiser
// holds it or it cannot be locked.
std::optional<Error> lockDataDirectory(InstanceLock& lock, const std::string& dir);

// Writes what a command prints, then gives its status; 1, with the reason said, when
// standard output could not take it all.
int finish(const cli::Outcome& outcome);

// Runs the helper program with this program's own arguments in place of this one (found
// beside this program, as in the build tree, or in ../libexec/korvelda after an install).
// Returns only when it cannot be run: status 1, with the reason said.
int runToolsProgram(char** argv);

}  // namespace korvelda::platform
