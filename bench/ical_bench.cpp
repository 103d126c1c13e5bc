// What the iCalendar commands cost on the calendars built to make them slow or greedy: each
// costly calendar of tests/cli/ical_pathological.hpp at about 1 MB imported into an empty
// directory; an 8 MB calendar with CR-only line ends against its CR LF form; the export of
// 1,200 full months against writing as many bytes. Wall time and peak RSS of the child
// (wait4), the best of a few runs. A measurement, not a test:
//   korvelda_ical_bench build/korvelda [runs]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/ical_pathological.hpp"

namespace {

double nowSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Run {
    int status = -1;
    double seconds = 0;
    long peakKb = 0;
};

// binary ARGS with standard input from /dev/null, standard output to `out`, standard error
// to `err`.
Run runOnce(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    Run r;
    const double start = nowSeconds();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.seconds = nowSeconds() - start;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.peakKb = usage.ru_maxrss;
    return r;
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void emptyDirectory(const std::string& dir) {
    const std::string command = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(command.c_str()) != 0) std::perror(command.c_str());
}

// The best of `runs` imports of `file` into a fresh directory.
Run bestImport(const std::string& binary, const std::string& work, const std::string& file,
               int runs) {
    Run best;
    for (int k = 0; k < runs; ++k) {
        emptyDirectory(work + "/data");
        const Run r = runOnce({binary, "--dir", work + "/data", "--import-ics", file}, "/dev/null",
                              work + "/report.txt");
        if (k == 0 || r.seconds < best.seconds) best = r;
    }
    return best;
}

std::string firstLine(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    char line[200] = "";
    if (!std::fgets(line, sizeof line, f)) line[0] = '\0';
    std::fclose(f);
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// A month file with every slot of every day in use (682 records of 34 bytes).
std::string fullMonth() {
    std::string bytes;
    for (int index = 1; index <= 682; ++index) {
        bytes.push_back(static_cast<char>(index % 256));
        bytes.push_back(static_cast<char>(index / 256));
        char text[40];
        std::snprintf(text, sizeof text, "%-32s", ("Appointment " + std::to_string(index)).c_str());
        bytes.append(text, 32);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvelda_ical_bench KORVELDA [runs]\n");
        return 2;
    }
    char binary[4096];
    if (!::realpath(argv[1], binary)) {
        std::perror(argv[1]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    char pattern[] = "/tmp/korvelda-ical-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string work = made;
    ::setenv("TZ", "Europe/Berlin", 1);

    std::printf("import of each costly calendar (best of %d): seconds, peak RSS, status, report\n",
                runs);
    double worst = 0;
    long worstKb = 0;
    for (const auto& p : korvelda::testing::pathologicalCalendars(std::size_t{1} << 20)) {
        const std::string file = work + "/" + p.name + ".ics";
        writeFile(file, p.text);
        const Run r = bestImport(binary, work, file, runs);
        worst = std::max(worst, r.seconds);
        worstKb = std::max(worstKb, r.peakKb);
        std::printf("  %-34s %8zu B %7.3f s %7.1f MB  %d  %s\n", p.name.c_str(), p.text.size(),
                    r.seconds, static_cast<double>(r.peakKb) / 1024.0, r.status,
                    firstLine(work + "/report.txt").c_str());
    }
    std::printf("  worst: %.3f s, %.1f MB (bound: 2 s, 200 MB)\n", worst,
                static_cast<double>(worstKb) / 1024.0);

    // The same calendar of 8 MB with CR LF and with CR alone.
    {
        std::vector<korvelda::testing::Pathological> eight =
            korvelda::testing::pathologicalCalendars(std::size_t{8} << 20);
        for (const auto& p : eight) {
            if (p.name != "cr_only_line_ends") continue;
            std::string crlf;
            for (char c : p.text) {
                crlf.push_back(c);
                if (c == '\r') crlf.push_back('\n');
            }
            writeFile(work + "/cr.ics", p.text);
            writeFile(work + "/crlf.ics", crlf);
            const Run cr = bestImport(binary, work, work + "/cr.ics", runs);
            const Run lf = bestImport(binary, work, work + "/crlf.ics", runs);
            std::printf("8 MB calendar: CR alone %.3f s %.1f MB, CR LF %.3f s %.1f MB\n",
                        cr.seconds, static_cast<double>(cr.peakKb) / 1024.0, lf.seconds,
                        static_cast<double>(lf.peakKb) / 1024.0);
        }
    }

    // The export of 1,200 full months (years 1901 to 2000).
    {
        emptyDirectory(work + "/book");
        const std::string month = fullMonth();
        static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        for (int year = 1901; year <= 2000; ++year) {
            for (const char* name : names) {
                char file[32];
                if (year < 2000) {
                    std::snprintf(file, sizeof file, "%s%02dapt.dat", name, year % 100);
                } else {
                    std::snprintf(file, sizeof file, "%s%04dapt.dat", name, year);
                }
                writeFile(work + "/book/" + file, month);
            }
        }
        Run best;
        for (int k = 0; k < runs; ++k) {
            const Run r = runOnce({binary, "--dir", work + "/book", "--export-ics"},
                                  work + "/export.ics", work + "/export.err");
            if (k == 0 || r.seconds < best.seconds) best = r;
        }
        struct stat st {};
        ::stat((work + "/export.ics").c_str(), &st);
        // Writing as many bytes, 64 KiB at a time, to a file of the same directory.
        const std::vector<char> block(65536, 'x');
        const double start = nowSeconds();
        FILE* f = std::fopen((work + "/bytes.out").c_str(), "wb");
        for (off_t done = 0; f && done < st.st_size; done += static_cast<off_t>(block.size())) {
            std::fwrite(block.data(), 1, block.size(), f);
        }
        if (f) std::fclose(f);
        const double bytesSeconds = nowSeconds() - start;
        std::printf(
            "export of 1,200 full months: %.3f s, %.1f MB peak, %lld bytes, status %d "
            "(writing the bytes alone: %.3f s)\n",
            best.seconds, static_cast<double>(best.peakKb) / 1024.0,
            static_cast<long long>(st.st_size), best.status, bytesSeconds);
    }
    emptyDirectory(work);
    ::rmdir(work.c_str());
    return 0;
}
