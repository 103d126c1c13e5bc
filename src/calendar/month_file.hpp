// The month on view and its file: loading it when it comes on view, saving it when it goes.
#pragma once
#include <optional>

#include "core/error.hpp"

namespace korvelda {
struct App;
}  // namespace korvelda

namespace korvelda::calendar {

// Makes app.monthOnView hold the file of selMonth/selYear, through the month store, and the
// day flags mark the days that have appointments; a missing or unreadable file gives an
// empty month (and, for an unreadable one, its readError). appointmentsDirty is left as it
// is.
void loadMonth(App& app);
// Leaves the month on view, before another is loaded or the program ends: a changed month is
// written (then appointmentsDirty and the day flags are cleared, the month kept); an
// unchanged one is not written and emptied (the day flags kept). An error when the write
// failed, or was refused because the month's file could not be read when it was loaded:
// then the month has not been left (the file, the month, the flags and appointmentsDirty
// are as before), and the error says "Cannot save NAME: REASON".
std::optional<Error> leaveMonth(App& app);

}  // namespace korvelda::calendar
