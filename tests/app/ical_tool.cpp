// A driver of the iCalendar engine for the scripts that test it against other programs:
//
//   korvelda_ical_tool export DIR STAMP [MM-YYYY]   the calendar on standard output
//   korvelda_ical_tool import DIR FILE              the report on standard error
//
// STAMP is the export time in seconds since 1970 (UTC); FILE "-" is standard input.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/ical_export.hpp"
#include "app/ical_import.hpp"

namespace {

int usage() {
    std::cerr << "usage: korvelda_ical_tool export DIR STAMP [MM-YYYY]\n"
                 "       korvelda_ical_tool import DIR FILE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace korvelda::app;
    if (argc < 4) return usage();
    const std::string command = argv[1], dir = argv[2];
    if (command == "export" && argc <= 5) {
        std::optional<MonthYear> month;
        if (argc == 5 && !(month = parseMonthArgument(argv[4]))) return usage();
        const IcsExport result = exportIcs(dir, month, std::strtoll(argv[3], nullptr, 10));
        if (!result.ok) {
            std::cerr << result.error << '\n';
            return 1;
        }
        std::cout << result.text;
        return std::cout.flush() ? 0 : 1;
    }
    if (command == "import" && argc == 4) {
        const std::string name = argv[3];
        std::ifstream file;
        if (name != "-") file.open(name, std::ios::binary);
        std::istream& in = name == "-" ? std::cin : file;
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::cerr << "Cannot read " << name << '\n';
            return 1;
        }
        return importIcs(dir, text, std::cerr);
    }
    return usage();
}
