// The printer sink ("LPT1"). A PrintJob collects one printout from open to close and then
// hands it whole to a Printer (the App's): the real one (src/platform) appends it to the path
// the user named or pipes it to a command; tests record it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace korvelda {

class Console;

// What became of a printout: the printer took it, or the reason it did not
// ("No such file or directory", "command exited with status 3").
struct PrintResult {
    bool printed = true;
    std::string reason;

    static PrintResult done() { return {}; }
    static PrintResult notReady(std::string why) { return {false, std::move(why)}; }
};

class Printer {
  public:
    virtual ~Printer() = default;
    // Sends one whole printout. A printout that could not be sent went nowhere else. May
    // throw TerminationRequest when the program is asked to end while the printer waits.
    virtual PrintResult print(std::string_view bytes) = 0;
};

class PrintJob {
  public:
    explicit PrintJob(Printer& printer) : printer_(printer) {}
    // Text: every line feed in it goes out as 13 10, every other byte unchanged.
    PrintJob& write(std::string_view text);
    // A single byte, unchanged.
    void putByte(std::uint8_t byte);
    // Hands the whole printout to the printer.
    PrintResult close();
    // The bytes of the printout so far.
    const std::string& bytes() const { return bytes_; }

  private:
    Printer& printer_;
    std::string bytes_;
};

// "Printer not ready: REASON" standing on the screen: where, and how many cells it took.
struct PrinterReport {
    int row = 0;
    int column = 0;
    int length = 0;
};

// Shows "Printer not ready: REASON" with a beep at (row, column), as far as the row holds it
// and at most 80 characters. It stands until the next key, which only takes it away
// (KeyQuestion::PrinterNotReady, fed by the main loop): then endPrinterReport.
PrinterReport reportPrinterFailure(Console& con, int row, int column, const std::string& reason);
// The report's cells blanked again, the cursor left behind them.
void endPrinterReport(Console& con, const PrinterReport& report);

}  // namespace korvelda
