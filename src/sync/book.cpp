#include "sync/book.hpp"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "calendar/month_file.hpp"
#include "cli/ical_export.hpp"
#include "core/appointment_table.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"

namespace korvelda::sync {

namespace {

struct MonthRead {
    bool ok = false;
    std::string name;  // on disk
    std::unique_ptr<AppointmentTable> table = std::make_unique<AppointmentTable>();
    std::string error;
};

MonthRead readMonth(const std::string& dir, int year, int month) {
    MonthRead m;
    char built[calendar::kMonthFileNameSize];
    calendar::monthFileName(month, year, built);
    m.name = resolveDataFileName(dir, built);
    std::vector<std::uint8_t> bytes;
    const ReadResult r = readDataFile(dataPath(dir, m.name), bytes);
    if (r.status == ReadStatus::Unreadable) {
        m.error = "cannot read " + m.name + ": " + r.reason;
        return m;
    }
    DayFlags flags;
    calendar::decodeMonthFile(bytes.data(), bytes.size(), *m.table, flags);
    m.ok = true;
    return m;
}

SlotBytes textOf(const AppointmentSlot& s) {
    return SlotBytes(reinterpret_cast<const char*>(s.bytes + 1), kSlotTextLength);
}

}  // namespace

BookRead readBook(const std::string& dataDir) {
    BookRead out;
    std::vector<cli::MonthOfYear> months;
    if (!cli::listMonthFiles(dataDir, months)) {
        out.error = "cannot list " + dataDir + ": " + std::strerror(errno);
        return out;
    }
    for (const cli::MonthOfYear& my : months) {
        const MonthRead m = readMonth(dataDir, my.year, my.month);
        if (!m.ok) {
            out.error = m.error;
            return out;
        }
        const int days = daysInMonth(my.month, my.year);
        for (int day = 1; day <= days; ++day) {
            for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
                const AppointmentSlot& s = m.table->slots[slotIndex(day, slot)];
                if (s.bytes[0] == kSlotInUse) {
                    out.book.emplace(SlotKey{my.year, my.month, day, slot}, textOf(s));
                }
            }
        }
    }
    out.ok = true;
    return out;
}

BookWrite writeBook(const std::string& dataDir, const std::vector<LocalChange>& changes) {
    BookWrite out;
    std::map<std::pair<int, int>, std::vector<const LocalChange*>> byMonth;
    for (const LocalChange& c : changes) byMonth[{c.slot.year, c.slot.month}].push_back(&c);
    for (const auto& [ym, list] : byMonth) {
        MonthRead m = readMonth(dataDir, ym.first, ym.second);
        if (!m.ok) {
            out.ok = false;
            out.error = m.error;
            return out;
        }
        int applied = 0;
        for (const LocalChange* c : list) {
            AppointmentSlot& s = m.table->slots[slotIndex(c->slot.day, c->slot.slot)];
            const bool inUse = s.bytes[0] == kSlotInUse;
            // The change applies to the slot as it was planned, or to one already changed
            // the same way (an earlier change of this run in the same slot).
            const bool asPlanned = c->before ? inUse && textOf(s) == *c->before : !inUse;
            if (!asPlanned) {
                ++out.skipped;
                continue;
            }
            if (c->after) {
                s.bytes[0] = kSlotInUse;
                std::memcpy(s.bytes + 1, c->after->data(), kSlotTextLength);
            } else {
                s.bytes[0] = kSlotEmpty;
                std::memset(s.bytes + 1, ' ', kSlotTextLength);
            }
            s.bytes[kSlotEndByte] = 13;
            ++applied;
        }
        if (applied == 0) continue;
        std::vector<std::uint8_t> bytes;
        calendar::encodeMonthFile(*m.table, bytes);
        std::string reason;
        if (!writeDataFileAtomic(dataPath(dataDir, m.name), bytes.data(), bytes.size(), reason)) {
            out.ok = false;
            out.error = "cannot save " + m.name + ": " + reason;
            return out;
        }
        out.applied += applied;
    }
    return out;
}

}  // namespace korvelda::sync
