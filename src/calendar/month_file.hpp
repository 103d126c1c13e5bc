// The month on view in memory and its file on disk.
//
// A month file is a plain run of 34-byte records, no header: the slot index (1..682, low
// byte first) and the slot's 32 text bytes, untranslated. Every record stands for a slot in
// use. The model functions below take only the table and the day flags; loadMonth and
// leaveMonth add the file names and the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/appointment_table.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// Room for any month file name and its NUL.
constexpr std::size_t kMonthFileNameSize = 24;
// "Jan85apt.dat" for the years 1900..1999; other years carry all four digits
// ("Jan2000apt.dat", "Dec2026apt.dat").
void monthFileName(int month, int year, char (&name)[kMonthFileNameSize]);

// Every slot 1..682 that is not empty becomes empty (state and text spaces, terminator 13).
void clearAppointments(AppointmentTable& table);
// Every day flag 0.
void clearDayFlags(DayFlags& dayHasAppointments);

// The table and the day flags as the file's bytes give them: first all empty, then each
// record in turn (a later one for the same index wins). A record whose index lies outside
// 1..682 is skipped; a record cut short keeps its index and gets 255 for each missing text
// byte; a single byte left at the end is ignored.
void decodeMonthFile(const std::uint8_t* bytes, std::size_t size, AppointmentTable& table,
                     DayFlags& dayHasAppointments);
// The file of the table: one record for every slot in use, in increasing index order.
void encodeMonthFile(const AppointmentTable& table, std::vector<std::uint8_t>& bytes);

// Makes the table and the day flags hold the file of selMonth/selYear; a missing or
// unreadable file gives an empty month. Remembers the file's name on disk in
// app.appointments.diskName, and in readError why a standing file could not be read.
// appointmentsDirty is left as it is.
void loadMonth(App& app);
// Leaves the month on view, before another is loaded or the program ends: a changed month is
// written (then appointmentsDirty and the day flags are cleared, the table kept); an
// unchanged one is not written and its table emptied (the day flags kept). False when the
// write failed, or was refused because the month's file could not be read when it was
// loaded: then the month has not been left (the file, the table, the flags and
// appointmentsDirty are as before), and app.saveError says "Cannot save NAME: REASON".
bool leaveMonth(App& app);

}  // namespace korvelda::calendar
