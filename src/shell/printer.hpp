// The printer sink ("LPT1"): each printout goes, from open to close, to the target the
// user named in KORVELDA_PRINTER: a path that is appended to (never truncated), or
// "|command" that gets the printout on its standard input as one job. Unset, printouts are
// appended to LPT1.prn in the data directory.
#pragma once
#include <cstdint>
#include <string>

namespace korvelda {

struct App;

class PrintJob {
public:
    explicit PrintJob(const App& app);
    // Formatted output: every line feed the format produces goes out as 13 10.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A single byte, unchanged.
    void putByte(std::uint8_t byte);
    // Hands the whole printout to the target. False when it could not be written; then
    // error() says why and nothing was sent anywhere else.
    bool close();
    const std::string& error() const { return error_; }
    // The bytes of the printout so far.
    const std::string& bytes() const { return bytes_; }

private:
    std::string target_;
    std::string bytes_;
    std::string error_;
};

// "Printer not ready: REASON" with a beep at (row, column); it stays until the next key,
// which this reads and drops, then the message's cells are blanked again.
void reportPrinterFailure(App& app, int row, int column, const std::string& reason);

}  // namespace korvelda
