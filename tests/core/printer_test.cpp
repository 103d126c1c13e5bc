/*
 * Checks the bytes that print jobs hand to the recording printer, the on-screen report of a failed
 * print, and a signal that arrives during printing. Each test drives its own harness and then
 * compares the recorded jobs, the screen cells or the exit status.
 */
#include "core/printer.hpp"

#include <gtest/gtest.h>

#include "core/text_line.hpp"
#include "support/harness.hpp"

namespace korvelda {
namespace {

using testing::Harness;

TEST(Printer, TextLineFeedsBecomeCrLfSingleBytesStayAndEachCloseIsOneJob) {
    Harness h;
    for (int job = 0; job < 2; ++job) {
        PrintJob p(h.app.printer);
        p.write("a\n").write(TextLine().number(7, 2)).write("\n");
        p.putByte(10);
        p.putByte(12);
        p.putByte(0);
        const PrintResult r = p.close();
        ASSERT_TRUE(r.printed) << r.reason;
    }
    // The explicit length 10 keeps the final zero byte, at which a plain C string would end. The
    // line feeds given to write() come out as 13 10, while the 10 from putByte stays alone.
    const std::string job("a\r\n 7\r\n\n\f\0", 10);
    EXPECT_EQ(h.printer.jobs, (std::vector<std::string>{job, job}));
}

TEST(Printer, ReportShowsTheReasonWithABeepAndItsEndBlanksItsCells) {
    Harness h;
    Console& con = h.app.con;
    con.clearScreen();
    const PrinterReport report = reportPrinterFailure(con, 20, 0, "No such file");
    // 19 characters of prefix and 12 of reason make 31; the 32nd cell read shows that a blank
    // follows.
    EXPECT_EQ(h.text(20, 0, 32), "Printer not ready: No such file ");
    EXPECT_EQ(h.bells(), 1);
    EXPECT_EQ(report.length, 31);
    endPrinterReport(con, report);
    EXPECT_EQ(h.text(20, 0, 31), std::string(31, ' '));
    EXPECT_EQ(h.app.cs.cursorColumn, 31);
}

// An ending signal that comes while a tool prints ends the program as one at a key wait
// does: the quit sequence saves and the status is 0.
TEST(Printer, AnEndingSignalWhilePrintingEndsTheProgramWithTheSaves) {
    struct Case {
        const char* tool;
        void (*script)(Harness&);
    };
    const Case cases[] = {
        {"notes",
         [](Harness& h) {
             h.keys({key::Enter, key::F2, key::F5});
         }},
        {"calculator",
         [](Harness& h) {
             h.keys({key::Enter, key::F5, key::F9, key::Enter}).type("1+");
         }},
        {"calendar",
         [](Harness& h) {
             h.keys({key::Enter, key::F4, key::Enter, key::F10});
         }},
    };
    for (const Case& c : cases) {
        Harness h;
        // 15 is SIGTERM.
        h.printer.endWith(15);
        c.script(h);
        EXPECT_EQ(h.run(), 0) << c.tool;
        EXPECT_EQ(h.printer.jobs.size(), 1u) << c.tool;
        EXPECT_TRUE(h.dir.exists("notepad.dat")) << c.tool;
    }
}

}  // namespace
}  // namespace korvelda
