/*
 * Gathers the filled slots of all month files into one book, and applies planned changes back to
 * those files month by month. readBook stops at the first failure with ok still false, and the
 * book may then be partly filled. writeBook hands updateMonth a function that compares each slot's
 * raw bytes, as textOf gives them, with those the change was planned on, and edits only the slots
 * that match.
 */
#include "sync/book.hpp"

#include <map>

#include "core/dates.hpp"
#include "core/month.hpp"
#include "core/month_codec.hpp"
#include "core/month_store.hpp"
#include "core/month_update.hpp"

namespace korvelda::sync {

namespace {

SlotBytes textOf(const Appointment& a) {
    return SlotBytes(reinterpret_cast<const char*>(a.text().data()), kSlotTextLength);
}

Appointment appointmentOf(const SlotBytes& text) { return Appointment::of(text); }

}  // namespace

BookRead readBook(const std::string& dataDir) {
    BookRead out;
    const MonthStore store(dataDir);
    const Result<std::vector<MonthOfYear>> months = store.months();
    if (!months) {
        out.error = "cannot list " + dataDir + ": " + months.error().message;
        return out;
    }
    for (const MonthOfYear& my : *months) {
        const LoadedMonth m = store.load(my);
        if (m.readError) {
            out.error = "cannot read " + m.fileName + ": " + m.readError->message;
            return out;
        }
        const int days = daysInMonth(my.month, my.year);
        Month::forEachSlot([&](DayIndex d, SlotIndex s) {
            const std::optional<Appointment>& a = m.month.at(d, s);
            // A month has cells for days it may lack: in February 2023 anything stored under days
            // 29 to 31 is left out, so no slot gets a date that does not exist.
            if (a && d.dayOfMonth() <= days) {
                out.book.emplace(SlotKey{my.year, my.month, d.dayOfMonth(), s.number()},
                                 textOf(*a));
            }
        });
    }
    out.ok = true;
    return out;
}

BookWrite writeBook(const std::string& dataDir, const std::vector<LocalChange>& changes,
                    WriteLock* writeLock) {
    BookWrite out;
    const MonthStore store(dataDir);
    std::map<MonthOfYear, std::vector<const LocalChange*>> byMonth;
    // Changes of one month keep their order, which matters when two hit the same slot: A to B,
    // then B to C both apply, while the reverse order would skip B to C.
    for (const LocalChange& c : changes) byMonth[{c.slot.year, c.slot.month}].push_back(&c);
    for (const auto& entry : byMonth) {
        const MonthOfYear& my = entry.first;
        const std::vector<const LocalChange*>& list = entry.second;
        int applied = 0, skipped = 0;
        const Result<MonthUpdate> done = updateMonth(store, writeLock, my, [&](Month& month) {
            for (const LocalChange* c : list) {
                std::optional<Appointment>& slot = month.at(DayIndex::ofDayOfMonth(c->slot.day),
                                                            SlotIndex::ofNumber(c->slot.slot));
                // The change applies to the slot as it was planned (an earlier change of this
                // run in the same slot included): one changed on disk since is left alone.
                const bool asPlanned = c->before ? slot && textOf(*slot) == *c->before : !slot;
                if (!asPlanned) {
                    ++skipped;
                    continue;
                }
                slot =
                    c->after ? std::optional<Appointment>(appointmentOf(*c->after)) : std::nullopt;
                ++applied;
            }
        });
        // Months saved earlier in the loop stay saved and counted; the failed month adds nothing
        // to the counts and later ones are not tried.
        if (!done) {
            out.ok = false;
            out.error =
                "cannot save " + store.resolveName(monthFileName(my)) + ": " + done.error().message;
            return out;
        }
        out.applied += applied;
        out.skipped += skipped;
    }
    return out;
}

}  // namespace korvelda::sync
