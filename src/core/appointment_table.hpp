// The appointments of the month on view: 22 half-hour slots for each of 31 days.
#pragma once
#include <cstdint>

namespace korvelda {

constexpr std::uint8_t kSlotInUse = 5;
constexpr std::uint8_t kSlotEmpty = 32;

// bytes[0] state (5 in use, 32 empty), bytes[1..32] text, bytes[33] always 13.
struct AppointmentSlot {
    std::uint8_t bytes[34];
};

struct AppointmentTable {
    static constexpr int kSlots = 683;  // index (day - 1) * 22 + slot; index 0 unused
    AppointmentSlot slots[kSlots]{};
    // The name the month's file has on disk (it may differ in case from the built name);
    // empty when no file was found.
    char diskName[64]{};
    // Why a standing file could not be read, empty when it was read or is missing: the
    // month on view is then not the file's, and must not be saved over it.
    char readError[64]{};
};

// The table index of day d (1..31), slot s (1..22).
constexpr int slotIndex(int day, int slot) { return (day - 1) * 22 + slot; }

}  // namespace korvelda
