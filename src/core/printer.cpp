#include "core/printer.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/app.hpp"

namespace korvelda {

PrintJob::PrintJob(const App& app) : printer_(app.printer) {}

void PrintJob::print(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const int room = static_cast<int>(sizeof text);
    const int length = n < 0 ? 0 : (n < room ? n : room - 1);
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\n') bytes_.push_back('\r');
        bytes_.push_back(text[i]);
    }
}

void PrintJob::putByte(std::uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }

PrintResult PrintJob::close() { return printer_.print(bytes_); }

void reportPrinterFailure(App& app, int row, int column, const std::string& reason) {
    Console& con = app.con;
    con.setCursor(row, column);
    char message[81];
    std::snprintf(message, sizeof message, "Printer not ready: %s", reason.c_str());
    const int room = ConsoleState::kColumns - column;
    const int length = static_cast<int>(std::strlen(message)) < room
                           ? static_cast<int>(std::strlen(message))
                           : room - 1;
    for (int i = 0; i < length; ++i) con.consolePutChar(static_cast<std::uint8_t>(message[i]));
    con.beep();
    con.readKey();
    con.setCursor(row, column);
    for (int i = 0; i < length; ++i) con.consolePutChar(' ');
}

}  // namespace korvelda
