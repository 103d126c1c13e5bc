/*
 * Runs print jobs from the shell's side through a test harness, then looks at the bytes that
 * arrived or at the screen. A job collects its output through print and putByte, and close tells
 * whether it was delivered; error then holds the reason for a failure. The target is set in the
 * app's configuration before the job is made.
 */
#include "shell/printer.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::Harness;

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Printer, FormattedLineFeedsBecomeCrLfSingleBytesStayAndJobsAppend) {
    Harness h;
    h.dir.write("LPT1.prn", bytesOf("old"));
    for (int job = 0; job < 2; ++job) {
        PrintJob p(h.app);
        p.print("a\n%2d\n", 7);
        // A byte 10 given here stays a bare line feed, while "\n" in a format becomes CR LF; hence
        // "\r\n\n\f" at the end of each expected job.
        p.putByte(10);
        p.putByte(12);
        ASSERT_TRUE(p.close()) << p.error();
    }
    EXPECT_EQ(h.dir.read("LPT1.prn"), bytesOf("olda\r\n 7\r\n\n\fa\r\n 7\r\n\n\f"));
}

TEST(Printer, PipesTheWholeJobToACommand) {
    Harness h;
    h.app.config.printerTarget = "|cat >> " + h.dir.file("piped.out");
    PrintJob p(h.app);
    p.print("x\n");
    ASSERT_TRUE(p.close()) << p.error();
    EXPECT_EQ(h.dir.read("piped.out"), bytesOf("x\r\n"));
}

TEST(Printer, FailuresAreReportedAndNothingGoesElsewhere) {
    Harness h;
    h.dir.write("plain", bytesOf("f"));
    // A named pipe that nobody reads is a printer that is not there: refused at once, not
    // waited for (a wait there could not even be ended by a signal).
    ASSERT_EQ(::mkfifo(h.dir.file("fifo").c_str(), 0600), 0);
    const char* targets[] = {"/plain/under/a/file", "/fifo", "|exit 3"};
    for (const char* t : targets) {
        std::string target = t;
        // Puts the path inside the test's directory, so "/plain/under/a/file" has to pass through
        // a regular file and cannot be opened.
        if (target[0] == '/') target = h.dir.path() + target;
        h.app.config.printerTarget = target;
        PrintJob p(h.app);
        p.print("lost\n");
        EXPECT_FALSE(p.close()) << t;
        EXPECT_FALSE(p.error().empty()) << t;
    }
    EXPECT_FALSE(h.dir.exists("LPT1.prn"));
}

TEST(Printer, ReportShowsTheReasonUntilTheNextKey) {
    Harness h;
    h.app.con.clearScreen();
    h.keys({'q'});
    ASSERT_TRUE(h.drive([](App& app) { reportPrinterFailure(app, 20, 0, "No such file"); }));
    EXPECT_EQ(h.bells(), 1);
    // 31 is the length of the whole message: 19 for "Printer not ready: " and 12 for the reason.
    EXPECT_EQ(h.text(20, 0, 31), std::string(31, ' '));  // blanked again after the key
    Harness shown;
    shown.app.con.clearScreen();
    // No key is queued this time, so the message is still on the screen when the run stops.
    shown.drive([](App& app) { reportPrinterFailure(app, 20, 0, "No such file"); });
    EXPECT_EQ(shown.text(20, 0, 31), "Printer not ready: No such file");
}

}  // namespace
}  // namespace korvelda
