// The one object that owns the whole run: every table and register of the system, the
// console, the clock, the printer, the alarm notifier and where the data files go. Tests
// make a fresh one.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/alarm_notifier.hpp"
#include "core/calculator_state.hpp"
#include "core/calendar_view.hpp"
#include "core/clock_source.hpp"
#include "core/clock_state.hpp"
#include "core/console.hpp"
#include "core/line_editor.hpp"
#include "core/month_store.hpp"
#include "core/note_table.hpp"
#include "core/printer.hpp"
#include "core/prompts.hpp"
#include "core/terminal.hpp"
#include "core/write_lock.hpp"

namespace korvelda {

struct AppConfig {
    std::string dataDir = ".";  // where the month files and notepad.dat live
    // Taken around every save in dataDir (see core/write_lock.hpp). Null for a directory no
    // other program writes in (a test of one routine).
    WriteLock* writeLock = nullptr;
};

// What a typed field that the main loop feeds is for; its owner finishes it.
enum class LinePurpose : std::uint8_t {
    Appointment,  // calendar mode's Ins, typed into the slot
    Note,         // the note pad's Ins, typed into the note
    AlarmTime,    // time mode's Set Alarm, typed into the prompt's answer
    Chime,        // time mode's Set Chime, typed into the prompt's answer
    MonthAnswer,  // calendar mode's F4, typed into the prompt's answer
    DateAnswer,   // Reset Date's dialogue, typed into the prompt's answer
    TimeAnswer,   // Reset Time's dialogue, typed into the prompt's answer
    LeadTime,     // Set Appointment Alarms' minutes before, typed into the prompt's answer
    SearchText,   // calendar mode's F5, typed into the search's text
};

// A typed field open over the mode that asked for it: the main loop hands it every key until
// it ends, with no idle work meanwhile, then has its owner finish it.
struct LinePrompt {
    // A field typed in place, into text.
    LinePrompt(LinePurpose what, const LineField& field, std::span<std::uint8_t> text)
        : purpose(what), editor(field, text) {}
    // A field whose answer is kept in the prompt.
    LinePrompt(LinePurpose what, const LineField& field) : purpose(what), editor(field, answer) {}
    LinePrompt(const LinePrompt&) = delete;
    LinePrompt& operator=(const LinePrompt&) = delete;

    LinePurpose purpose;
    LineAnswer answer{};
    LineEditor editor;
};

// A question the next key answers, open over the mode that asked it: the main loop hands it
// every key, with no idle work meanwhile, until its owner closes it.
enum class KeyQuestion : std::uint8_t {
    AllAppointmentAlarms,  // Set Appointment Alarms: for all appointments (Y/N)?
    OneAppointmentAlarm,   // Set Appointment Alarms: for the blinking appointment (Y/N)?
    ContinueSearch,        // calendar mode's search: on to the next hit (Y/N)?
    PrinterNotReady,       // "Printer not ready" stands until a key, which only takes it away
};

struct App {
    App(Terminal& screen, ClockSource& clockSource, Printer& printout, AppConfig setup,
        AlarmNotifier* notifier = nullptr)
        : terminal(screen),
          clock(clockSource),
          con(cs, terminal, clock),
          printer(printout),
          alarmNotifier(notifier),
          config(std::move(setup)),
          months(config.dataDir) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    ProgramMode mode = ProgramMode::MainMenu;  // the mode the main loop hands its keys to
    CalendarState calendar;  // the month on view, the bar, what changed, the search
    ClockState clockState;   // today, the alarms and the chime
    ConsoleState cs;
    NoteTable notes;
    NotePlace notePlace;  // the note pad's bar
    CalculatorState calc;

    Terminal& terminal;
    ProgramClock clock;
    Console con;
    Printer& printer;  // where every PrintJob's printout goes
    // Told of every alarm and chime that sounds; null when nobody is (no alarm command).
    AlarmNotifier* alarmNotifier;
    AppConfig config;
    // The month files of config.dataDir; its index of the directory's names also serves the
    // lookup of notepad.dat.
    MonthStore months;

    // Row 8 and the message that stands there until the main loop's next key.
    RowEight rowEight{con};
    // Why the data directory cannot be written, found at start-up and said on the main screen
    // the title screen gives way to.
    std::optional<std::string> unwritableAtStart;
    // The typed field the main loop is feeding, if one is open.
    std::optional<LinePrompt> linePrompt;
    // The question of one key the main loop is feeding, if one is open.
    std::optional<KeyQuestion> keyQuestion;
    // Where "Printer not ready" stands while KeyQuestion::PrinterNotReady is open.
    std::optional<PrinterReport> printerReport;
    // Set Appointment Alarms while its questions are open (the clock's).
    std::optional<AppointmentAlarmQuestions> alarmQuestions;
    // Set once the month and the notes are loaded: only then may an ending save them.
    bool dataLoaded = false;
};

// The clock's date, as the calendar takes it, becomes the selected day.
void readSystemDate(CalendarView& view, ProgramClock& clock);

// What a printout from a mode works on: the printer, the console, and the report of a printer
// that refused it with the question the main loop feeds.
struct PrintDesk {
    Printer& printer;
    Console& con;
    std::optional<PrinterReport>& report;
    std::optional<KeyQuestion>& keyQuestion;
};

// A printout the printer refused: "Printer not ready: REASON" shown at (row, column), open as
// KeyQuestion::PrinterNotReady until the main loop's next key.
void askAfterPrinterFailure(const PrintDesk& desk, int row, int column, const std::string& reason);

}  // namespace korvelda
