/*
 * Turns parsed options into an exit status and the texts for standard output and standard error,
 * printing nothing itself. Modes that need no data are answered from the mode alone; the listing
 * modes first have their directory checked, then take their text from listNotes or listAgenda.
 * Status 2 stands for a refused option or an unusable directory, 1 for a listing that failed.
 */
#include "app/front.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/charset.hpp"
#include "app/listing.hpp"

namespace korvelda::app {

namespace {

// Adds the program's prefix and the newline, so callers pass the bare message.
Outcome failure(int status, const std::string& message) {
    return Outcome{status, "", "korvelda: " + message + "\n"};
}

bool inCalendarRange(const Date& d) { return d.year >= kFirstYear && d.year <= kLastYear; }

}  // namespace

std::optional<std::string> dataDirProblem(const std::string& dir) {
    struct stat st;
    // stat follows symbolic links, so a link to a directory is accepted.
    if (::stat(dir.c_str(), &st) != 0) {
        return "cannot use " + dir + " as the data directory: " + std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return "cannot use " + dir + " as the data directory: not a directory";
    }
    return std::nullopt;
}

std::optional<Outcome> runTextCommand(const Options& options, const Date& today,
                                      std::string_view codeset) {
    switch (options.mode) {
        case Mode::Organiser:
        case Mode::Keys:
            return std::nullopt;
        case Mode::Help:
            return Outcome{0, kHelpText, ""};
        case Mode::Version:
            return Outcome{0, kVersionText, ""};
        case Mode::ExportIcs:
        case Mode::ImportIcs:
            // Parsed already; the iCalendar engines are not part of this program yet, so
            // these are refused as any unknown option is.
            return Outcome{
                2, "",
                errorText({std::string("unknown option ") +
                               (options.mode == Mode::ExportIcs ? "--export-ics" : "--import-ics"),
                           true})};
        case Mode::List:
        case Mode::Notes:
            break;
    }
    // Comes before the date check, so an unusable directory gives status 2 even when the date is
    // out of range too.
    if (const auto problem = dataDirProblem(options.dataDir)) return failure(2, *problem);

    Listing listing;
    if (options.mode == Mode::Notes) {
        listing = listNotes(options.dataDir);
    } else {
        const Date first = options.listDate.value_or(today);
        if (!inCalendarRange(first)) {
            return failure(1, "the system clock's year " + std::to_string(first.year) +
                                  " lies outside the calendar's years 1-9999");
        }
        listing = listAgenda(options.dataDir, first, options.listDays);
    }
    // An error discards whatever text the listing holds; standard output stays empty.
    if (!listing.error.empty()) return failure(1, listing.error);
    // Only listing text is converted; help, version and error texts are returned as they are.
    return Outcome{0, toCharset(listing.text, codeset), ""};
}

}  // namespace korvelda::app
