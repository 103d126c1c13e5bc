// The agenda and the notes as plain UTF-8 text, read from the data files without taking
// the lock and without writing anything.
#pragma once
#include <string>

#include "cli/date_arg.hpp"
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
// appointments, as dayAgenda gives them, one empty line between two days.
Listing listAgenda(const std::string& dataDir, const Date& first, int days);

// notepad.dat of the data directory as notesText gives it; no file is an empty listing.
Listing listNotes(const std::string& dataDir);

}  // namespace korvelda::cli
