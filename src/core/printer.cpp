/*
 * Gathers a printout in memory and hands it to the printer in a single call, so a job dropped
 * before close() prints nothing. The PrinterReport that reportPrinterFailure returns is what
 * endPrinterReport needs to blank the same cells.
 */
#include "core/printer.hpp"

#include <algorithm>

#include "core/console.hpp"
#include "core/text_line.hpp"

namespace korvelda {

PrintJob& PrintJob::write(std::string_view text) {
    for (const char c : text) {
        if (c == '\n') bytes_.push_back('\r');
        bytes_.push_back(c);
    }
    return *this;
}

void PrintJob::putByte(std::uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }

PrintResult PrintJob::close() { return printer_.print(bytes_); }

PrinterReport reportPrinterFailure(Console& con, int row, int column, const std::string& reason) {
    TextLine message;
    // Taken through c_str(), the reason ends at its first zero byte.
    message << "Printer not ready: " << std::string_view(reason.c_str());
    // The message as far as the row holds it, and at most 80 characters.
    const std::size_t room = static_cast<std::size_t>(ConsoleState::kColumns - column);
    const std::size_t all = std::min<std::size_t>(message.size(), 80);
    // A message cut by the row stops one cell short of its end: 75 characters with room for 60
    // show 59.
    const int length = static_cast<int>(all < room ? all : room - 1);
    con.write(row, column, message.view().substr(0, static_cast<std::size_t>(length)));
    con.beep();
    return {row, column, length};
}

void endPrinterReport(Console& con, const PrinterReport& report) {
    con.setCursor(report.row, report.column);
    con.writeRepeated(' ', report.length);
}

}  // namespace korvelda
