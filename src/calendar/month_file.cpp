#include "calendar/month_file.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"

namespace korvelda::calendar {

void monthFileName(int month, int year, char (&name)[kMonthFileNameSize]) {
    const char* abbreviation = (month >= 1 && month <= 12) ? monthNames[month - 1] : "???";
    if (year >= 1900 && year <= 1999) {
        std::snprintf(name, sizeof name, "%.3s%02dapt.dat", abbreviation, year - 1900);
    } else {
        std::snprintf(name, sizeof name, "%.3s%04dapt.dat", abbreviation, year);
    }
}

void clearAppointments(AppointmentTable& table) {
    for (int i = 1; i <= kLastSlotIndex; ++i) {
        AppointmentSlot& slot = table.slots[i];
        if (slot.bytes[0] == kSlotEmpty) continue;
        std::memset(slot.bytes, ' ', kSlotEndByte);
        slot.bytes[kSlotEndByte] = 13;
    }
}

void clearDayFlags(DayFlags& dayHasAppointments) {
    for (std::int16_t& flag : dayHasAppointments) flag = 0;
}

void decodeMonthFile(const std::uint8_t* bytes, std::size_t size, AppointmentTable& table,
                     DayFlags& dayHasAppointments) {
    clearAppointments(table);
    clearDayFlags(dayHasAppointments);
    std::size_t pos = 0;
    while (size - pos >= 2) {
        const unsigned index = bytes[pos] | (unsigned{bytes[pos + 1]} << 8);
        pos += 2;
        std::uint8_t text[kSlotTextLength];
        for (std::uint8_t& b : text) b = pos < size ? bytes[pos++] : 255;
        if (index < 1 || index > kLastSlotIndex) continue;
        AppointmentSlot& slot = table.slots[index];
        slot.bytes[0] = kSlotInUse;
        std::memcpy(slot.bytes + 1, text, sizeof text);
        slot.bytes[kSlotEndByte] = 13;
        dayHasAppointments[dayOfSlotIndex(static_cast<int>(index))] = 1;
    }
}

void encodeMonthFile(const AppointmentTable& table, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    for (int i = 1; i <= kLastSlotIndex; ++i) {
        const AppointmentSlot& slot = table.slots[i];
        if (slot.bytes[0] != kSlotInUse) continue;
        bytes.push_back(static_cast<std::uint8_t>(i & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(i >> 8));
        bytes.insert(bytes.end(), slot.bytes + 1, slot.bytes + 1 + kSlotTextLength);
    }
}

void loadMonth(App& app) {
    char name[kMonthFileNameSize];
    monthFileName(app.ps.selMonth, app.ps.selYear, name);
    const std::string found = findDataFile(app, name);
    const std::string path = dataPath(app.config.dataDir, found);

    AppointmentTable& table = app.appointments;
    // A symbolic link to nothing counts as standing: the save creates its target.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && found.size() < sizeof table.diskName) {
        std::memcpy(table.diskName, found.c_str(), found.size() + 1);
    } else {
        table.diskName[0] = '\0';
    }

    std::vector<std::uint8_t> bytes;
    const ReadResult read = readDataFile(path, bytes);
    std::memcpy(table.readError, read.reason, sizeof table.readError);
    if (read.status != ReadStatus::Read) {
        clearAppointments(table);
        clearDayFlags(app.ps.dayHasAppointments);
        return;
    }
    decodeMonthFile(bytes.data(), bytes.size(), table, app.ps.dayHasAppointments);
}

bool leaveMonth(App& app) {
    ProgramState& ps = app.ps;
    if (ps.appointmentsDirty == 0) {
        clearAppointments(app.appointments);
        return true;
    }
    char built[kMonthFileNameSize];
    monthFileName(ps.selMonth, ps.selYear, built);
    const std::string name = app.appointments.diskName[0] ? app.appointments.diskName : built;

    if (app.appointments.readError[0]) {
        app.saveError = "Cannot save " + name + ": " + app.appointments.readError;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    encodeMonthFile(app.appointments, bytes);
    const WriteLockHold hold(app.config.writeLock);
    if (!hold.held()) {
        app.saveError = "Cannot save " + name + ": " + hold.reason();
        return false;
    }
    std::string reason;
    if (!writeDataFileAtomic(dataPath(app.config.dataDir, name), bytes.data(), bytes.size(),
                             reason)) {
        app.saveError = "Cannot save " + name + ": " + reason;
        return false;
    }
    ps.appointmentsDirty = 0;
    clearDayFlags(ps.dayHasAppointments);
    return true;
}

}  // namespace korvelda::calendar
