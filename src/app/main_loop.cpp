#include "app/main_loop.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/key_diagnostic.hpp"
#include "app/title_screen.hpp"
#include "calculator/calculator.hpp"
#include "calendar/appointment_search.hpp"
#include "calendar/calendar_mode.hpp"
#include "calendar/month_file.hpp"
#include "calendar/month_view.hpp"
#include "calendar/print_calendar.hpp"
#include "calendar/schedule_panel.hpp"
#include "clock/alarm_watcher.hpp"
#include "clock/time_mode.hpp"
#include "clock/today_box.hpp"
#include "core/app.hpp"
#include "core/data_files.hpp"
#include "core/dates.hpp"
#include "core/prompts.hpp"
#include "notepad/note_file.hpp"
#include "notepad/note_pad.hpp"

namespace korvelda::app {

namespace {

// The idle work of one second: the clock on the screen, today's date following the clock
// (and with a new date the TODAY box and the selected day shown again), or else the alarms
// due in this minute; then the chime (one reading of the clock serves these); then the month
// on view loaded again if another program saved it and it has no change of its own here.
void idleSecond(App& app) {
    clock::showClock(app.con);
    const LocalTime now = app.clock.now();
    if (clock::followToday(app.clockState, now)) {
        clock::showTodayDate(app.con, app.clockState.today);
        calendar::drawSlotLabels(app.con);
        calendar::showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
    } else {
        clock::soundDueAlarms(app.clockState, app.rowEight, app.clock, app.alarmNotifier, now);
    }
    clock::soundChime(app.clockState, app.rowEight, app.clock, app.alarmNotifier, now);
    // Another program (an import, a sync) may have saved the month on view.
    if (calendar::reloadMonthChangedOnDisk(app.calendar, app.months, app.clock))
        calendar::redrawMonthOnView(app.con, app.calendar.view, app.calendar.loaded.month);
}

}  // namespace

bool waitsForAnswer(const App& app) { return app.linePrompt || app.keyQuestion; }

bool letsIdleWorkRun(const App& app) {
    if (waitsForAnswer(app)) return false;
    return app.mode == mode::MainMenu || app.mode == mode::Calendar || app.mode == mode::Time;
}

std::optional<KeyCode> waitForKey(App& app) {
    if (!letsIdleWorkRun(app)) return app.con.readKey();
    for (;;) {
        // One wake-up a second, just after the program clock's second has changed. The wait
        // is timed on the terminal's steady clock, so a clock that jumps is caught up with at
        // the next wake-up, at most a second later.
        const int wait = app.clock.msToNextSecond() + 1;
        if (KeyCode k = app.con.pollKeyWithin(wait)) return k;
        if (app.con.keysEnded()) return std::nullopt;
        idleSecond(app);
    }
}

int runKeyDiagnostic(Console& con) {
    KeyDiagnostic test;
    test.start(con);
    for (;;) {
        const std::optional<KeyCode> k = con.readKey();
        if (!k) return 0;  // no more keys: the test's screen stays
        if (!test.key(con, *k)) break;
    }
    KeyDiagnostic::end(con);
    return 0;
}

void showMainScreen(App& app, MainScreenLegend legend) {
    Console& con = app.con;
    con.clearScreen();
    calendar::drawMonthGrid(con, app.calendar.view);
    clock::drawTodayBox(con, app.clockState.today);
    calendar::drawSlotLabels(con);
    calendar::showSelectedDay(app.con, app.calendar.view, app.calendar.loaded.month);
    calendar::markDay(con, app.calendar.view, attr::Reverse);
    calendar::highlightCurrentSlot(con, app.calendar.view, app.calendar.loaded.month);
    if (legend == MainScreenLegend::Time) {
        clock::drawTimeLegend(app.con);
    } else {
        showMainMenuLegend(app.con);
    }
}

void redrawMainScreen(App& app) { showMainScreen(app, MainScreenLegend::MainMenu); }

void mainMenuKey(App& app, KeyCode key) {
    switch (key) {
        case key::F1:
            calendar::showCalendarLegend(app.con);
            app.mode = mode::Calendar;
            break;
        case key::F2:
            app.mode = mode::NotePad;
            notepad::openNotePad(app.con, app.notes, app.notePlace);
            break;
        case key::F3:
            clock::drawTimeLegend(app.con);
            app.mode = mode::Time;
            break;
        case key::F4:
            app.mode = mode::PrintList;
            calendar::openPrintList(app.con, app.calendar.view);
            break;
        case key::F5:
            app.mode = mode::Calculator;
            calculator::openCalculator(app.con, app.terminal, app.calc);
            break;
        case key::F10:
            app.mode = mode::Quit;
            break;
        default:
            app.con.beep();
            break;
    }
}

void startUp(App& app) {
    CalendarView& view = app.calendar.view;
    app.con.hideCursor();
    view.slot = 1;
    app.clockState = ClockState{};  // no alarm, the chime off
    view.changed = false;
    view.scheduleStale = true;
    readSystemDate(app.calendar.view, app.clock);
    app.mode = mode::Title;
    showTitleScreen(app);
    // The title is shown before the data directory is read and looked after: it shows
    // neither, and the key that leaves it is read only after both. (Creating and removing
    // the probe's file alone takes a third of a millisecond and more on a busy disk.)
    app.con.present();
    calendar::loadMonth(app.calendar, app.months, app.clock);
    notepad::loadNotes(app.notes, app.months, app.clock);
    // While the write lock is held no other program is in the middle of a save: a temporary
    // file of a save found then was left by a run that ended during the save. (After the
    // loads: the check below changes the directory's time, which would have the notes'
    // lookup read the directory once more.)
    if (const WriteLockHold hold(app.config.writeLock); hold.held()) {
        removeStaleTempFiles(app.config.dataDir);
    }
    app.unwritableAtStart = directoryUnwritableReason(app.config.dataDir);
    app.dataLoaded = true;
}

namespace {

// The title screen's key: the main screen, today the selected date, in the main menu.
void leaveTitleScreen(App& app) {
    app.con.clearScreen();
    app.mode = mode::MainMenu;
    app.clockState.today = app.calendar.view.selected;
    showMainScreen(app, MainScreenLegend::MainMenu);
    // Said at once rather than at the first save: until the next key, as a refused month
    // change is.
    if (app.unwritableAtStart) {
        showRowEightMessage(app.rowEight, "Cannot save here: " + *app.unwritableAtStart);
    }
}

}  // namespace

namespace {

// The App's pieces that the owners' desks hold.
PrintDesk printDesk(App& app) {
    return {.printer = app.printer,
            .con = app.con,
            .report = app.printerReport,
            .keyQuestion = app.keyQuestion};
}

calendar::MonthDesk monthDesk(App& app) {
    return {.row = app.rowEight,
            .calendar = app.calendar,
            .months = app.months,
            .clock = app.clock,
            .writeLock = app.config.writeLock};
}

clock::AppointmentAlarmDesk appointmentAlarmDesk(App& app) {
    return {.row = app.rowEight,
            .clock = app.clockState,
            .view = app.calendar.view,
            .month = app.calendar.loaded.month,
            .questions = app.alarmQuestions,
            .keyQuestion = app.keyQuestion,
            .linePrompt = app.linePrompt};
}

// Leaves the month (saved if changed) and saves the notes. Both are tried; the error is the
// first failure's. A month that was left is loaded again, so that a quit refused for the
// notes' sake leaves the main screen as it was.
std::optional<Error> saveEverything(App& app) {
    const std::optional<Error> monthError =
        calendar::leaveMonth(app.calendar, app.months, app.clock, app.config.writeLock);
    const std::optional<Error> notesError =
        notepad::saveNotes(app.notes, app.months, app.config.writeLock);
    if (monthError) return monthError;
    if (notesError) calendar::loadMonth(app.calendar, app.months, app.clock);
    return notesError;
}

// The end of a run after the saves were tried: status 0, or 1 with their error.
RunEnd endedBy(std::optional<Error> error) {
    if (error) return {1, std::move(error)};
    return {};
}

// The end of a run stopped by an exception (memory ran out, say): what can be saved is, and
// the error tells standard error what happened. Status 1.
RunEnd stopAfterError(App& app, const char* what) {
    try {
        std::string message = std::string("stopped by an unexpected error: ") + what;
        if (app.dataLoaded) {
            if (const std::optional<Error> error = saveEverything(app)) {
                message += "; " + error->message;
            } else {
                message += "; the month and the notes were saved";
            }
        }
        return {1, Error{std::move(message)}};
    } catch (const std::exception&) {
        return {1, Error{"stopped by an unexpected error; the files may not have been saved"}};
    }
}

// The normal end: the screen blank, the cursor shown.
RunEnd endRun(App& app) {
    app.con.clearScreen();
    app.con.showCursor();
    app.con.present();
    return {};
}

}  // namespace

namespace {

// What a key of time mode left: after Reset Date the month of the date now set is loaded and
// today becomes it; after either dialogue the main screen is shown afresh.
void timeKeyDone(App& app, clock::TimeKey done) {
    if (done == clock::TimeKey::Handled) return;
    if (done == clock::TimeKey::NewDate) {
        readSystemDate(app.calendar.view, app.clock);
        calendar::loadMonth(app.calendar, app.months, app.clock);
        app.clockState.today = app.calendar.view.selected;
    }
    app.calendar.view.scheduleStale = true;
    showMainScreen(app, MainScreenLegend::Time);
}

// A key of the typed field that is open. When it ends, the field is closed and its owner
// finishes it (which may open the next question); once no field is open, over the main
// screen, the clock is shown as after any key there.
void linePromptKey(App& app, KeyCode k) {
    const std::optional<LineResult> ended = app.linePrompt->editor.key(app.con, k);
    if (!ended) return;
    const LinePurpose purpose = app.linePrompt->purpose;
    const LineAnswer answer = app.linePrompt->answer;
    app.linePrompt.reset();
    switch (purpose) {
        case LinePurpose::Appointment:
            calendar::finishAppointment(app.con, app.calendar, *ended);
            break;
        case LinePurpose::Note:
            notepad::finishNote(app.con, app.notes, app.notePlace, *ended);
            break;
        case LinePurpose::AlarmTime:
            clock::finishAlarm(app.clockState, app.rowEight, *ended, answer);
            break;
        case LinePurpose::Chime:
            clock::finishChime(app.clockState, app.rowEight, app.linePrompt, *ended, answer);
            break;
        case LinePurpose::DateAnswer:
            timeKeyDone(app, clock::finishDialogueLine(app.con, app.clock, app.linePrompt,
                                                       clock::Dialogue::Date, *ended, answer));
            break;
        case LinePurpose::TimeAnswer:
            timeKeyDone(app, clock::finishDialogueLine(app.con, app.clock, app.linePrompt,
                                                       clock::Dialogue::Time, *ended, answer));
            break;
        case LinePurpose::MonthAnswer:
            calendar::finishMonthAnswer(monthDesk(app), *ended, answer);
            break;
        case LinePurpose::LeadTime:
            clock::finishLeadTime(appointmentAlarmDesk(app), *ended, answer);
            break;
        case LinePurpose::SearchText:
            if (calendar::finishSearchText(app.con, app.calendar, *ended) ==
                calendar::SearchStep::Asking) {
                app.keyQuestion = KeyQuestion::ContinueSearch;
            }
            break;
    }
    if (!isTool(app.mode) && !waitsForAnswer(app)) clock::showClock(app.con);
}

// The key that takes the printer's report away: it is not used otherwise. In the calculator
// the rest of the key that printed follows.
void printerReportKey(App& app) {
    endPrinterReport(app.con, *app.printerReport);
    app.printerReport.reset();
    app.keyQuestion.reset();
    if (app.mode == mode::Calculator) {
        calculator::afterPrinterReport(printDesk(app), app.calc);
    }
}

// A key of the question that is open; once none is open, over the main screen, the clock is
// shown as after any key there.
void keyQuestionKey(App& app, KeyCode k) {
    switch (*app.keyQuestion) {
        case KeyQuestion::AllAppointmentAlarms:
        case KeyQuestion::OneAppointmentAlarm:
            clock::appointmentAlarmKey(appointmentAlarmDesk(app), k);
            break;
        case KeyQuestion::ContinueSearch:
            if (calendar::continueSearchKey(app.con, app.calendar, k) ==
                calendar::SearchStep::Ended) {
                app.keyQuestion.reset();
            }
            break;
        case KeyQuestion::PrinterNotReady:
            printerReportKey(app);
            break;
    }
    if (!isTool(app.mode) && !waitsForAnswer(app)) clock::showClock(app.con);
}

// A key of a tool that has the screen. When the tool closes, the main menu has the main
// screen again (after the Print Calendar list, with the printout of the marked days).
void toolKey(App& app, KeyCode k) {
    ToolKey done = ToolKey::Handled;
    switch (app.mode) {
        case mode::NotePad:
            done = notepad::noteKey(app, k);
            break;
        case mode::Calculator:
            done = calculator::calculatorModeKey(app, k);
            break;
        case mode::PrintList:
            done = calendar::printListKey(app.con, app.calendar.view, k);
            break;
        default:
            break;
    }
    if (done == ToolKey::Handled) return;
    const ProgramMode closed = app.mode;
    app.mode = mode::MainMenu;
    if (closed == mode::PrintList) {
        calendar::closePrintList(printDesk(app), app.calendar);
    } else {
        redrawMainScreen(app);
    }
    // A printer's report left open waits for its key first.
    if (!waitsForAnswer(app)) clock::showClock(app.con);
}

}  // namespace

bool isTool(ProgramMode m) {
    return m == mode::NotePad || m == mode::Calculator || m == mode::PrintList;
}

std::optional<RunEnd> handleMainLoopKey(App& app, KeyCode k) {
    if (app.mode == mode::Title) {
        leaveTitleScreen(app);
        return std::nullopt;
    }
    if (app.linePrompt) {
        linePromptKey(app, k);
        return std::nullopt;
    }
    if (app.keyQuestion) {
        keyQuestionKey(app, k);
        return std::nullopt;
    }
    if (isTool(app.mode)) {
        toolKey(app, k);
        return std::nullopt;
    }
    // A message on row 8 lasts until this key. F10 answers a refused quit's message: the
    // saves are tried once more (the cause may be gone by now); if they fail again the
    // program ends without them.
    if (dismissRowEightMessage(app.rowEight) == RowEightMessage::RefusedQuit && k == key::F10 &&
        app.mode == mode::MainMenu) {
        if (std::optional<Error> error = saveEverything(app)) return endedBy(std::move(error));
        return endRun(app);
    }
    switch (app.mode) {
        case mode::MainMenu:
            mainMenuKey(app, k);
            break;
        case mode::Calendar:
            calendar::calendarKey(app, k);
            break;
        case mode::Time:
            timeKeyDone(app, clock::timeModeKey(app, k));
            break;
        default:
            break;
    }
    // A tool, a typed field or a question opened by this key has the screen or the cursor: no
    // clock is drawn meanwhile.
    if (!isTool(app.mode) && !waitsForAnswer(app)) clock::showClock(app.con);
    if (app.mode == mode::Quit) {
        const std::optional<Error> error = saveEverything(app);
        if (!error) return endRun(app);
        app.mode = mode::MainMenu;
        showRowEightMessage(app.rowEight, error->message, RowEightMessage::RefusedQuit);
    }
    return std::nullopt;
}

RunEnd runProgram(App& app) {
    try {
        startUp(app);
        for (;;) {
            const std::optional<KeyCode> k = waitForKey(app);
            if (!k) return RunEnd{.status = 0, .error = std::nullopt, .keysEnded = true};
            if (std::optional<RunEnd> end = handleMainLoopKey(app, *k)) return std::move(*end);
        }
    } catch (const TerminationRequest&) {
        if (app.mode == mode::Calculator) calculator::releaseKeypad(app.terminal);
        if (!app.dataLoaded) return {};
        return endedBy(saveEverything(app));
    } catch (const std::exception& e) {
        if (app.mode == mode::Calculator) calculator::releaseKeypad(app.terminal);
        return stopAfterError(app, e.what());
    }
}

}  // namespace korvelda::app
