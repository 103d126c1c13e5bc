// The command-line front: what a run that does not open the screen prints, and its exit
// status. main reads the environment, the system clock and the locale, and hands them in.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "app/date_arg.hpp"
#include "app/options.hpp"

namespace korvelda::app {

struct Outcome {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error
};

// Why dir cannot be the data directory ("cannot use DIR as the data directory: REASON");
// nullopt when it is a directory. Creates nothing.
std::optional<std::string> dataDirProblem(const std::string& dir);

// What the modes that do not open the screen print (--help, --version, --list, --notes),
// the text in the character set `codeset` (nl_langinfo(CODESET) of the locale); nullopt
// for the modes that do (the organiser, --keys). `today` is the system clock's date.
std::optional<Outcome> runTextCommand(const Options& options, const Date& today,
                                      std::string_view codeset);

}  // namespace korvelda::app
