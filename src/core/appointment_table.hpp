// The appointments of the month on view: 22 half-hour slots for each of 31 days.
#pragma once
#include <cstddef>
#include <cstdint>

namespace korvelda {

constexpr int kSlotsPerDay = 22;     // 8:00 to 6:30, half an hour each
constexpr int kMaxDaysInMonth = 31;  // a shorter month leaves the last days of the table unused
constexpr int kLastSlotIndex = kMaxDaysInMonth * kSlotsPerDay;  // 682
constexpr int kSlotTextLength = 32;
// A month file record: the slot index (two bytes, low byte first) and the slot's text.
constexpr std::size_t kMonthRecordSize = 2 + kSlotTextLength;

constexpr std::uint8_t kSlotInUse = 5;
constexpr std::uint8_t kSlotEmpty = 32;

// bytes[0] state (5 in use, 32 empty), bytes[1..32] text, bytes[kSlotEndByte] always 13.
constexpr int kSlotEndByte = kSlotTextLength + 1;
struct AppointmentSlot {
    std::uint8_t bytes[kSlotEndByte + 1];
};

// A flag for each day 1..31 of the month on view; 0 unused.
using DayFlags = std::int16_t[kMaxDaysInMonth + 1];

struct AppointmentTable {
    static constexpr int kSlots = kLastSlotIndex + 1;  // index (day - 1) * 22 + slot; 0 unused
    AppointmentSlot slots[kSlots]{};
    // The name the month's file has on disk (it may differ in case from the built name);
    // empty when no file was found.
    char diskName[64]{};
    // Why a standing file could not be read, empty when it was read or is missing: the
    // month on view is then not the file's, and must not be saved over it.
    char readError[64]{};
};

// The table index of day d (1..31), slot s (1..22), and back.
constexpr int slotIndex(int day, int slot) { return (day - 1) * kSlotsPerDay + slot; }
constexpr int dayOfSlotIndex(int index) { return (index - 1) / kSlotsPerDay + 1; }
constexpr int slotOfSlotIndex(int index) { return (index - 1) % kSlotsPerDay + 1; }

// The characters of a slot's text that the screen shows: those before its first byte 13
// (normally the terminator after all 32).
constexpr int shownTextLength(const AppointmentSlot& slot) {
    int length = 0;
    while (length < kSlotTextLength && slot.bytes[1 + length] != 13) ++length;
    return length;
}

}  // namespace korvelda
