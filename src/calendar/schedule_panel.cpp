#include "calendar/schedule_panel.hpp"

#include "core/appointment_table.hpp"
#include "core/app.hpp"

namespace korvelda::calendar {

namespace {

const AppointmentSlot& slotOfSelectedDay(const App& app, int slot) {
    return app.appointments.slots[slotIndex(app.ps.selDay, slot)];
}

// Writes the slot's text into its cells with the attribute, up to the first byte 13.
// Each byte goes into its cell as a character (a 10 or a 7 in a file moves nothing and
// rings nothing); the cursor ends after the last cell written, as teletype output leaves it.
void writeSlotText(App& app, int slot, std::uint8_t attribute) {
    Console& con = app.con;
    const AppointmentSlot& s = slotOfSelectedDay(app, slot);
    const auto [row, column] = slotPlace(slot);
    int k = 0;
    while (k < 32 && s.bytes[1 + k] != 13) ++k;
    con.putAttrText(row, column, s.bytes + 1, k, attribute);
    con.setCursor(row, column + k);
}

bool dayHasAppointments(const ProgramState& ps, int day) {
    return day >= 0 && day <= 31 && ps.dayHasAppointments[day] != 0;
}

}  // namespace

void refreshSchedulePanel(App& app, SlotBar bar) {
    ProgramState& ps = app.ps;
    const bool redraw = bar == SlotBar::Hidden || ps.scheduleStale == 1 ||
                        dayHasAppointments(ps, ps.previousDay) || dayHasAppointments(ps, ps.selDay);
    if (!redraw) return;
    ps.selSlot = 1;
    ps.scheduleStale = 0;
    Console& con = app.con;
    con.scrollWindowUp(0, 11, 7, 21, 39);
    con.scrollWindowUp(0, 11, 46, 21, 78);
    for (int row = 11; row <= 21; ++row) {
        if (slotOfSelectedDay(app, row - 10).bytes[0] == kSlotInUse) {
            writeSlotText(app, row - 10, attr::Normal);
        }
        if (slotOfSelectedDay(app, row + 1).bytes[0] == kSlotInUse) {
            writeSlotText(app, row + 1, attr::Normal);
        }
    }
    if (bar == SlotBar::Hidden) return;
    highlightCurrentSlot(app);
}

void highlightCurrentSlot(App& app) {
    ProgramState& ps = app.ps;
    if (ps.selSlot > 22 || ps.selSlot < 1) ps.selSlot = 1;
    const int before = ps.selSlot == 1 ? 22 : ps.selSlot - 1;
    writeSlotText(app, before, attr::Normal);
    writeSlotText(app, ps.selSlot, attr::Reverse);
}

}  // namespace korvelda::calendar
