// Month files of any bytes: the month decoded encodes to a file that decodes to the same
// month, a well-formed file encodes to its own bytes, and loading the file from disk gives
// what decoding its bytes gives, with the day flags marking the days that have appointments.
#include <unistd.h>

#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

namespace {

// Records of indices 1 to 682 in increasing order, nothing cut short.
bool wellFormed(const std::uint8_t* data, std::size_t size) {
    if (size % kMonthRecordSize != 0) return false;
    unsigned last = 0;
    for (std::size_t at = 0; at < size; at += kMonthRecordSize) {
        const unsigned index = data[at] | (unsigned{data[at + 1]} << 8);
        if (index <= last || index > 682) return false;
        last = index;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Month month = decodeMonthFile(std::span(data, size));
    const std::vector<std::uint8_t> encoded = encodeMonthFile(month);
    FUZZ_CHECK(encoded.size() % kMonthRecordSize == 0, "whole records are written");
    const Month again = decodeMonthFile(encoded);
    FUZZ_CHECK(again == month, "the file written gives the same month");
    FUZZ_CHECK(encodeMonthFile(again) == encoded, "encoding is stable");
    if (wellFormed(data, size)) {
        FUZZ_CHECK(
            encoded.size() == size && (size == 0 || std::memcmp(encoded.data(), data, size) == 0),
            "a well-formed file is written back byte for byte");
    }

    // The same bytes through a file on disk.
    static testing::TempDir dir;
    static testing::FakeClock clock;
    static testing::FakeTerminal terminal(clock);
    static testing::RecordingPrinter printer;
    static App app(terminal, clock, printer, AppConfig{dir.path()});
    dir.write("Jan85apt.dat", std::vector<std::uint8_t>(data, data + size));
    app.calendar.view.selected.month = 1;
    app.calendar.view.selected.year = 1985;
    loadMonth(app.calendar, app.months, app.clock);
    FUZZ_CHECK(!app.calendar.loaded.readError, "the file is read");
    FUZZ_CHECK(app.calendar.loaded.month == month,
               "loading the file gives what decoding its bytes gives");
    return 0;
}
