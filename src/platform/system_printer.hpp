// The real printer: the target the user names in KORVELDA_PRINTER. A path (a file, a
// device, a named pipe) gets each printout appended, never truncated; "|command" gets each
// printout on the standard input of `/bin/sh -c command` as one job. Unset or empty: the
// printouts are appended to LPT1.prn in the data directory.
//
// Printing never holds the program: writes are non-blocking with a deadline for progress,
// a command is left running once it has its job (a SIGCHLD handler reaps it whenever it
// ends), and every wait ends at once on an ending signal by throwing TerminationRequest.
// The program ignores SIGPIPE and SIGXFSZ, so a reader that goes away or a file-size limit
// comes back as a reason.
#pragma once
#include <string>
#include <string_view>

#include "core/printer.hpp"

namespace korvelda::platform {

struct PrinterLimits {
    int stallMs = 2000;  // a write that makes no progress for this long gives up
    int graceMs = 150;   // how long a command's early end is waited for after its job
};

class SystemPrinter : public Printer {
  public:
    // target: KORVELDA_PRINTER as the user set it. The waits poll signalWakeFd(), so
    // installSignalHandlers() should have run for a signal to end them.
    SystemPrinter(std::string target, const std::string& dataDir, PrinterLimits limits = {});

    PrintResult print(std::string_view bytes) override;

  private:
    std::string target_;
    PrinterLimits limits_;
};

}  // namespace korvelda::platform
