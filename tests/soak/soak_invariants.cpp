/*
 * Compares a running App, its screen and its data directory with the rules they must keep,
 * stopping at the first breach in each check. captureLegends has to run before checkMainLoop,
 * which compares the live screen with the rows it collected. The checks of screen, state and
 * polling look only at memory, while checkDataFiles and checkSavedTables read files back and
 * compare encoded bytes. checkSavedTables needs the App as it stands after the run, because its
 * tables are the expected contents.
 */
#include "soak/soak_invariants.hpp"

#include <algorithm>
#include <cstring>
#include <regex>
#include <vector>

#include "calculator/number_text.hpp"
#include "calendar/calendar_mode.hpp"
#include "calendar/month_file.hpp"
#include "clock/time_mode.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "core/month_codec.hpp"
#include "core/note_codec.hpp"
#include "core/prompts.hpp"
#include "notepad/note_file.hpp"
#include "support/harness.hpp"
#include "support/recording_printer.hpp"

namespace korvelda::soak {
using namespace korvelda::calculator;
using namespace korvelda::calendar;
using namespace korvelda::clock;
using namespace korvelda::notepad;

namespace {

// An alarm typed as HH:MM is taken as typed, hours and minutes beyond their range
// included: 99:99 is the largest entry a time of two digits and two digits gives.
constexpr int kLargestTypedAlarm = 99 * 60 + 99;

std::string str(long v) { return std::to_string(v); }

bool validDate(int day, int month, int year) {
    // The month is tested before daysInMonth is called, so that never gets a month outside 1 to
    // 12.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year);
}

// Changes ASCII letters only and so does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool equalsIgnoringCase(const std::string& a, const char* b) {
    // Equal lengths keep b[i] inside its text in the loop below.
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A month file's name: the first three letters of a month's name, the year's digits,
// "apt.dat".
bool isMonthFileName(const std::string& name) {
    const std::size_t n = name.size();
    // Three letters, at least two digits and seven characters of ending: "Jan85apt.dat" is exactly
    // 12. This also keeps n - 7 from wrapping below zero.
    if (n < 3 + 2 + 7) return false;
    bool month = false;
    for (const char* m : monthNames) {
        // Only the first three letters of the table's name count: "September" is compared as
        // "Sep".
        month = month || equalsIgnoringCase(name.substr(0, 3), std::string(m, 3).c_str());
    }
    if (!month || !equalsIgnoringCase(name.substr(n - 7), "apt.dat")) return false;
    for (std::size_t i = 3; i < n - 7; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

}  // namespace

Legends captureLegends() {
    testing::FakeClock clock;
    testing::FakeTerminal terminal(clock);
    testing::RecordingPrinter printer;
    App app(terminal, clock, printer, AppConfig{"/nonexistent"});
    Legends legends{};
    // The order must be that of the modes from MainMenu on, since checkMainLoop picks a row by the
    // mode's distance from MainMenu.
    void (*const writers[3])(Console&) = {showMainMenuLegend, showCalendarLegend, drawTimeLegend};
    for (int m = 0; m < 3; ++m) {
        // Without this, cells that a writer leaves alone would keep the previous legend's text.
        app.con.clearScreen();
        writers[m](app.con);
        for (int r = 0; r < 2; ++r) {
            std::memcpy(legends.rows[m][r], app.cs.cells[kLegendTopRow + r].data(),
                        sizeof legends.rows[m][r]);
        }
    }
    return legends;
}

Failure checkScreen(const ConsoleState& cs) {
    if (cs.cursorRow < 0 || cs.cursorRow >= ConsoleState::kRows || cs.cursorColumn < 0 ||
        cs.cursorColumn >= ConsoleState::kColumns) {
        return "cursor at " + str(cs.cursorRow) + "," + str(cs.cursorColumn);
    }
    for (int r = 0; r < ConsoleState::kRows; ++r) {
        for (int c = 0; c < ConsoleState::kColumns; ++c) {
            // Attribute 0 is accepted beside the three named ones.
            const int a = cs.cells[r][c].attr;
            if (a != 0 && a != attr::Normal && a != attr::Reverse && a != attr::Blink) {
                return "attribute " + str(a) + " at " + str(r) + "," + str(c);
            }
        }
    }
    return {};
}

Failure checkState(const App& app, Wait wait, bool calculatorOpen) {
    const CalendarView& view = app.calendar.view;
    // This comes first because the day check below passes the month and year to daysInMonth.
    if (view.selected.month < 1 || view.selected.month > 12 || view.selected.year < 1 ||
        view.selected.year > 9999) {
        return "month on view " + str(view.selected.month) + "/" + str(view.selected.year);
    }
    // Set Appointment Alarms selects today's number in the month on view while it asks,
    // whether or not that month has such a day.
    const bool askingInTimeMode = wait == Wait::Prompt && app.mode == mode::Time;
    if (!askingInTimeMode &&
        (view.selected.day < 1 ||
         view.selected.day > daysInMonth(view.selected.month, view.selected.year))) {
        return "selected.day " + str(view.selected.day) + " in " + str(view.selected.month) + "/" +
               str(view.selected.year);
    }
    // The slot on view counts from 1, while the alarm table below is indexed from 0.
    if (view.slot < 1 || view.slot > kSlotsPerDay) return "slot " + str(view.slot);
    const ClockState& clock = app.clockState;
    // No alarm set is fine. The upper bound is 99 * 60 + 99 = 6039, well past the 1439 of 23:59.
    if (clock.alarm && (*clock.alarm < 0 || *clock.alarm > kLargestTypedAlarm)) {
        return "alarm at minute " + str(*clock.alarm);
    }
    // Slot s starts at minute 480 + 30 * s. For slot 21 that is 1110 (18:30), so its alarm may lie
    // from 1011 to 1110.
    for (int s = 0; s < kSlotsPerDay; ++s) {
        const std::optional<AppointmentAlarm>& a =
            clock.appointmentAlarms[static_cast<std::size_t>(s)];
        // At most 99 minutes before its slot's time.
        if (a && (a->minute > 480 + 30 * s || a->minute < 480 + 30 * s - 99)) {
            return "appointment alarm of slot " + str(s) + " at minute " + str(a->minute);
        }
    }
    const CalendarDate& today = clock.today;
    // At a prompt today's date is not judged.
    if (wait == Wait::MainLoop && !validDate(today.day, today.month, today.year)) {
        return "today " + str(today.month) + "/" + str(today.day) + "/" + str(today.year);
    }
    if (app.mode == mode::NotePad && !calculatorOpen) {
        const NotePlace& place = app.notePlace;
        if (place.page < 1 || place.page > kNotePages || place.line < 1 ||
            place.line > kNotesPerPage) {
            return "note page " + str(place.page) + " line " + str(place.line);
        }
    }
    if (app.mode == mode::Calculator && calculatorOpen) {
        const CalculatorState& c = app.calc;
        // The range is tested first, so the terminator is looked up only at an index within the
        // capacity. The text must end exactly at entryLength.
        if (c.entryLength < 0 || c.entryLength > kNumberTextCapacity ||
            c.entryText[c.entryLength] != 0) {
            return "calculator entryLength " + str(c.entryLength);
        }
        // 0 passes even with an empty entry. A positive index must lie inside the text: with four
        // characters, 1 to 3.
        if (c.pointIndex < 0 || (c.pointIndex > 0 && c.pointIndex >= c.entryLength)) {
            return "calculator pointIndex " + str(c.pointIndex) + " of " + str(c.entryLength);
        }
        if (c.decimalPlaces < 0 || c.decimalPlaces > 6) {
            return "calculator decimalPlaces " + str(c.decimalPlaces);
        }
    }
    return {};
}

Failure checkMainLoop(const App& app, const Legends& legends) {
    if (app.mode < mode::MainMenu || app.mode > mode::Time) {
        return "main loop waits in mode " + str(static_cast<int>(app.mode));
    }
    // The mode test above keeps this a valid row of the legends; it relies on the three modes
    // having consecutive values.
    const int m = static_cast<int>(app.mode) - static_cast<int>(mode::MainMenu);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < ConsoleState::kColumns; ++c) {
            // Both character and attribute must agree, so the right text in the wrong attribute
            // also fails.
            const Cell want = legends.rows[m][r][c], got = app.cs.cells[kLegendTopRow + r][c];
            if (want.ch != got.ch || want.attr != got.attr) {
                return "legend of mode " + str(static_cast<int>(app.mode)) + " differs at " +
                       str(kLegendTopRow + r) + "," + str(c);
            }
        }
    }
    if (app.cs.DisplayAttribute != attr::Normal) {
        return "DisplayAttribute " + str(app.cs.DisplayAttribute) + " between keys";
    }
    return {};
}

Failure checkAfterPoll(const App& app, const LocalTime& polledAt) {
    const ClockState& clock = app.clockState;
    const CalendarDate& today = clock.today;
    if (today != CalendarDate{polledAt.year, polledAt.month, polledAt.day}) {
        return "today " + str(today.month) + "/" + str(today.day) + "/" + str(today.year) +
               " after a poll on " + str(polledAt.month) + "/" + str(polledAt.day) + "/" +
               str(polledAt.year);
    }
    // Minutes since midnight, the unit the alarms use: 14:05 is 845.
    const int minute = polledAt.hour * 60 + polledAt.minute;
    // An empty alarm never equals a number, so having none set passes. Neither can one typed
    // beyond 23:59 match, as minute ends at 1439.
    if (clock.alarm == minute) {
        return "the alarm still due after a poll in minute " + str(minute);
    }
    for (int s = 0; s < kSlotsPerDay; ++s) {
        const std::optional<AppointmentAlarm>& a =
            clock.appointmentAlarms[static_cast<std::size_t>(s)];
        if (a && a->minute == minute) {
            return "the alarm of slot " + str(s) + " still due after a poll in minute " +
                   str(minute);
        }
    }
    if (clock.chime) {
        // With a chime every 30 minutes, 14:30 is minute 870 and leaves no remainder, so
        // chimeSounded must be true; at 871 it must be false. A flag left over from the minute
        // before fails just like a missing one. With the chime off the flag is not looked at.
        const bool chimeMinute = minute % minutesOf(*clock.chime) == 0;
        if (clock.chimeSounded != chimeMinute) {
            return "chimeSounded " + str(clock.chimeSounded) + " after a poll in minute " +
                   str(minute);
        }
    }
    return {};
}

Failure checkDataFiles(const std::string& dir) {
    for (const std::string& name : testing::entriesOf(dir)) {
        const bool month = isMonthFileName(name);
        const bool notes = equalsIgnoringCase(name, "notepad.dat");
        // Printer output has no record layout, so it is passed over before the size and encoding
        // checks.
        if (equalsIgnoringCase(name, "LPT1.prn")) continue;
        if (!month && !notes) return "left in the data directory: " + name;
        const Result<std::optional<FileContents>> read = readDataFile(dataPath(dir, name));
        // Two failures in one test: the read went wrong, or it found no file. The name came from
        // the directory listing, so neither is acceptable.
        if (!read || !*read) return "cannot read " + name;
        const std::vector<std::uint8_t>& bytes = (*read)->bytes;
        const std::size_t record = month ? kMonthRecordSize : kNoteRecordSize;
        // A file of no bytes passes, as 0 is a multiple of the record size.
        if (bytes.size() % record != 0) {
            return name + " has " + str(static_cast<long>(bytes.size())) + " bytes";
        }
        std::vector<std::uint8_t> again;
        if (month) {
            again = encodeMonthFile(decodeMonthFile(bytes));
        } else {
            again = encodeNotesFile(decodeNotesFile(bytes));
        }
        // Catches bytes that decoding drops or changes, which would be lost the next time the file
        // is saved.
        if (again != bytes) return name + " does not encode again to its own bytes";
    }
    return {};
}

Failure checkSavedTables(const App& app) {
    const std::string& dir = app.config.dataDir;
    // After a failed read the table cannot be expected to match the disk, so the notes are not
    // compared.
    if (!app.notes.readError) {
        // The name found on disk may be spelled in another case; the usual one serves when none is
        // recorded.
        const std::string name = app.notes.diskName.empty() ? "notepad.dat" : app.notes.diskName;
        const std::vector<std::uint8_t> want = encodeNotesFile(app.notes.notes);
        const Result<std::optional<FileContents>> onDisk = readDataFile(dataPath(dir, name));
        if (!onDisk || !*onDisk) return "no " + name + " after the run";
        if ((*onDisk)->bytes != want) return name + " is not the note table";
    }
    // A month that was not changed is emptied at the end instead of written.
    const std::vector<std::uint8_t> want = encodeMonthFile(app.calendar.loaded.month);
    // A table that encodes to no bytes gives nothing to compare, and the month's file is then not
    // looked at.
    if (!want.empty()) {
        const std::string& name = app.calendar.loaded.fileName;
        const Result<std::optional<FileContents>> onDisk = readDataFile(dataPath(dir, name));
        if (!onDisk || !*onDisk) return "no " + name + " after the run";
        if ((*onDisk)->bytes != want) return name + " is not the month on view";
    }
    return {};
}

Failure checkAlarmMessages(const std::vector<std::string>& messages) {
    // Static, so the pattern is compiled once. Slot times end in 00 or 30, and text after them
    // must end in something other than a blank: "It is now 2:00:05 PM - 2:30 Dentist" fits, but
    // the same with a blank at the end does not.
    static const std::regex form(
        "It is now (1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9] [AP]M"
        "( - (1[0-2]|[1-9]):[03]0( .*[^ ])?)?");
    for (const std::string& m : messages) {
        if (!std::regex_match(m, form)) return "alarm message out of form: " + m;
        for (std::size_t i = 0; i < m.size(); ++i) {
            // char may be signed; without the cast, bytes from 128 up could be negative and be
            // taken for control characters.
            const auto b = static_cast<unsigned char>(m[i]);
            if (b < 32 || b == 127) return "control character in an alarm message: " + m;
            if (b < 128) continue;
            // A lead byte and its continuation bytes.
            const std::size_t more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
            // more is 0 for a byte that cannot begin a sequence, such as a stray continuation
            // byte. The length test keeps m[i + k] inside the message when a sequence is cut off
            // at its end.
            bool whole = more > 0 && i + more < m.size();
            for (std::size_t k = 1; whole && k <= more; ++k) {
                whole = (static_cast<unsigned char>(m[i + k]) & 0xC0) == 0x80;
            }
            if (!whole) return "alarm message not in UTF-8: " + m;
            // Skips the continuation bytes just checked: for C3 A9, more is 1, and the loop's own
            // step then reaches the next character.
            i += more;
        }
    }
    return {};
}

}  // namespace korvelda::soak
