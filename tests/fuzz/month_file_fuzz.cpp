// Month files of any bytes: decoding keeps inside the table and its flags, the table
// encodes to a file that decodes to the same table, a well-formed file encodes to its own
// bytes, and loading the file from disk gives what decoding its bytes gives.
#include <unistd.h>

#include "fuzz/fuzz_support.hpp"

using namespace korvelda;
using namespace korvelda::app;
using namespace korvelda::calendar;
using namespace korvelda::clock;

namespace {

void checkTable(const AppointmentTable& table, const DayFlags& flags) {
    FUZZ_CHECK(flags[0] == 0, "no day 0");
    for (int d = 1; d <= kMaxDaysInMonth; ++d) {
        bool any = false;
        for (int s = 1; s <= kSlotsPerDay; ++s) {
            const AppointmentSlot& slot = table.slots[slotIndex(d, s)];
            FUZZ_CHECK(slot.bytes[0] == kSlotInUse || slot.bytes[0] == kSlotEmpty,
                       "a slot is in use or empty");
            FUZZ_CHECK(slot.bytes[kSlotEndByte] == 13, "a slot ends in 13");
            any = any || slot.bytes[0] == kSlotInUse;
        }
        FUZZ_CHECK(flags[d] == (any ? 1 : 0), "the day flags follow the slots");
    }
}

// Records of indices 1 to 682 in increasing order, nothing cut short.
bool wellFormed(const std::uint8_t* data, std::size_t size) {
    if (size % kMonthRecordSize != 0) return false;
    unsigned last = 0;
    for (std::size_t at = 0; at < size; at += kMonthRecordSize) {
        const unsigned index = data[at] | (unsigned{data[at + 1]} << 8);
        if (index <= last || index > static_cast<unsigned>(kLastSlotIndex)) return false;
        last = index;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppointmentTable table, again;
    DayFlags flags, flagsAgain;
    decodeMonthFile(data, size, table, flags);
    checkTable(table, flags);

    std::vector<std::uint8_t> encoded, reencoded;
    encodeMonthFile(table, encoded);
    FUZZ_CHECK(encoded.size() % kMonthRecordSize == 0, "whole records are written");
    decodeMonthFile(encoded.data(), encoded.size(), again, flagsAgain);
    FUZZ_CHECK(std::memcmp(table.slots, again.slots, sizeof table.slots) == 0 &&
                   std::memcmp(flags, flagsAgain, sizeof flags) == 0,
               "the file written gives the same table");
    encodeMonthFile(again, reencoded);
    FUZZ_CHECK(encoded == reencoded, "encoding is stable");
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
    app.ps.selMonth = 1;
    app.ps.selYear = 1985;
    loadMonth(app);
    FUZZ_CHECK(app.appointments.readError[0] == 0, "the file is read");
    FUZZ_CHECK(std::memcmp(app.appointments.slots, table.slots, sizeof table.slots) == 0 &&
                   std::memcmp(app.ps.dayHasAppointments, flags, sizeof flags) == 0,
               "loading the file gives what decoding its bytes gives");
    return 0;
}
