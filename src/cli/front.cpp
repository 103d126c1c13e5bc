/*
 * Answers the runs that print text and end, and reads the calendar text for an import.
 * runTextCommand sorts the modes first: some get nullopt and are left to the caller, help and
 * version are answered at once, and the rest pass the directory check before a listing is made.
 * Results come back as an Outcome or a Result, so nothing here prints or exits. Status 2 means an
 * unusable data directory, 1 a listing that failed.
 */
#include "cli/front.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <new>

#include "cli/charset.hpp"
#include "cli/listing.hpp"

namespace korvelda::cli {

namespace {

Outcome failure(int status, const std::string& message) {
    return Outcome{status, "", "korvelda: " + message + "\n"};
}

}  // namespace

std::optional<std::string> dataDirProblem(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) {
        return "cannot use " + dir + " as the data directory: " + std::strerror(errno);
    }
    // stat follows symbolic links, so a link to a directory passes.
    if (!S_ISDIR(st.st_mode)) {
        return "cannot use " + dir + " as the data directory: not a directory";
    }
    return std::nullopt;
}

std::optional<Outcome> runTextCommand(const Options& options, const Date& today,
                                      [[maybe_unused]] std::time_t now, std::string_view codeset) {
    // A mode not named here would run past the switch and be listed as an agenda.
    switch (options.mode) {
        case Mode::Organiser:
        case Mode::Keys:
        case Mode::ImportIcs:
        case Mode::ExportIcs:  // the helper program's (cli/tool_commands.hpp)
        case Mode::Remind:
        case Mode::Sync:
            return std::nullopt;
        case Mode::Help:
            return Outcome{0, helpText(), ""};
        case Mode::Version:
            return Outcome{0, kVersionText, ""};
        case Mode::List:
        case Mode::Search:
        case Mode::Notes:
            break;
    }
    // Checked only now, so that help and version work without a data directory.
    if (const auto problem = dataDirProblem(options.dataDir)) return failure(2, *problem);

    Listing listing = std::string();
    if (options.mode == Mode::Search) {
        listing = searchAgenda(options.dataDir, options.searchText, options.listFormat);
    } else if (options.mode == Mode::Notes) {
        listing = listNotes(options.dataDir);
    } else {
        const Date first = options.listDate.value_or(today);
        // Without a listDate the year is the system clock's, which can be out of range.
        if (!yearInCalendar(first.year)) {
            return failure(1, "the system clock's year " + std::to_string(first.year) +
                                  " lies outside the calendar's years 1-9999");
        }
        listing = listAgenda(options.dataDir, first, options.listDays, options.listFormat);
    }
    if (!listing) return failure(1, listing.error().message);
    return Outcome{0, toCharset(*listing, codeset), ""};
}

Result<std::string> readCalendarInput(const std::string& file, std::istream& in) {
    const std::string shown = file == "-" ? "standard input" : file;
    const auto cannotRead = [&](const std::string& why) {
        return Error{"cannot read " + shown + ": " + why};
    };
    std::ifstream opened;
    std::istream* stream = &in;
    if (file != "-") {
        opened.open(file, std::ios::binary);
        if (!opened) return cannotRead(std::strerror(errno));
        stream = &opened;
    }
    // Read in pieces up to a bound that no calendar of this book's size comes near, so that
    // an endless stream (a device, say) ends with a message instead of the memory.
    constexpr std::size_t kMaxCalendarSize = std::size_t{256} << 20;
    std::array<char, 65536> buffer{};
    std::string text;
    try {
        // The last piece is usually short: read then fails, but gcount still tells how many bytes
        // came. For 70000 bytes the reads give 65536, then 4464 with a failed stream, then 0,
        // which ends the loop.
        while (stream->read(buffer.data(), buffer.size()) || stream->gcount() > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(stream->gcount()));
            if (text.size() > kMaxCalendarSize) return cannotRead("File too large");
        }
    } catch (const std::bad_alloc&) {
        // Gives the memory back first, since building the message allocates too.
        text = std::string();
        return cannotRead("out of memory");
    }
    // A normal end of input sets eofbit and failbit but not badbit.
    if (stream->bad()) return cannotRead(std::strerror(errno));
    return text;
}

}  // namespace korvelda::cli
