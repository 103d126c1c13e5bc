// What every run of the program sets up first, before it knows which command it runs: the
// command-line tools and the organiser alike inherit it, and so does the helper program
// that main hands the commands needing extra libraries to.
#pragma once

namespace korvelda::platform {

// SIGPIPE and SIGXFSZ ignored: a reader that went away or a file-size limit is a failed
// write (EPIPE, EFBIG) that the command reports with its status, never a death that leaves
// a temporary file behind or a save half done.
void ignoreWriteFailureSignals();

// Standard input, output and error that were closed are held by /dev/null, opened so that
// reading fd 0 or writing fd 1 or 2 still fails (EBADF) as on a closed descriptor: the
// command reports the closed output as before, while no file the program opens can take
// one of those numbers and receive what was meant for the output.
void holdStandardDescriptors();

}  // namespace korvelda::platform
