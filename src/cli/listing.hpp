// The agenda and the notes as plain UTF-8 text, read from the data files without taking
// the lock and without writing anything.
#pragma once
#include <string>
#include <string_view>

#include "cli/date_arg.hpp"
#include "cli/options.hpp"
#include "core/error.hpp"
#include "core/month.hpp"
#include "core/note_table.hpp"

namespace korvelda::cli {

// A whole listing (every line ends with '\n'), or why the files could not be read ("cannot
// read PATH: REASON"): then nothing of it is printed.
using Listing = Result<std::string>;

// One day of a month's table: the heading ("Thursday January 3,1985"), then one line for
// each slot in use in slot order, its time in 12-hour form and its text (" 9:00 AM Dentist",
// "12:30 PM Lunch"), trailing blanks cut. Nothing for a day without appointments.
std::string dayAgenda(const Month& month, const Date& date);

// Every note in use, in order, as "N. text" with trailing blanks cut.
std::string notesText(const NoteTable& notes);

// The days from `first` on (`days` of them, none past December 31, 9999) that have
// appointments: as dayAgenda gives them with one empty line between two days, or with
// ListFormat::Line one appointment a line, "1985-01-03 09:00 Dentist" (the time 24-hour,
// the text as dayAgenda gives it; "1985-01-03 09:30" for one without text).
Listing listAgenda(const std::string& dataDir, const Date& first, int days,
                   ListFormat format = ListFormat::Heading);

// Whether a slot's text holds `text` (UTF-8), the letters a to z matched without regard
// to case as the calendar's search matches them, every other character as it is. A text
// with a character code page 437 lacks is found nowhere.
class SlotTextMatcher {
  public:
    explicit SlotTextMatcher(std::string_view text);
    bool matches(const Appointment& appointment) const;

  private:
    std::string folded_;  // the text's bytes, a to z as capitals
    bool possible_ = true;
};

// The appointments of every month file of the data directory whose text holds `text`
// (see SlotTextMatcher), in date and slot order, as listAgenda prints them. Records of
// days past their month's end are left out, as the calendar leaves them.
Listing searchAgenda(const std::string& dataDir, std::string_view text, ListFormat format);

// The month as its file in the data directory gives it, through the month store; a
// missing file is an empty month. The error "cannot read PATH: REASON" when a file stands
// there but cannot be read. The one reader of months of the listings and the reminder.
Result<Month> readMonth(const std::string& dataDir, const MonthOfYear& month);

// notepad.dat of the data directory as notesText gives it; no file is an empty listing.
Listing listNotes(const std::string& dataDir);

}  // namespace korvelda::cli
