/*
 * Checks how one iCalendar event becomes a slot of the appointment book and how a slot becomes an
 * event again, with local time held an hour east of UTC. mapEvent() reads a calendar into a fit, a
 * slot, a text and a UID; newEventIcs() builds a calendar from a slot and its text; withSummary()
 * puts a new text into a calendar that already exists. What the two writers produce is read again
 * through mapEvent(), so both directions are held to the same rule: slots are half hours from
 * 08:00 to 19:00, numbered 1 to 22.
 */
#include "sync/event_mapping.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace korvelda::sync {
namespace {

// Fills a text with spaces to the slot's 32 bytes. t may have at most 32, since the unsigned
// subtraction wraps round past that.
SlotBytes text(const std::string& t) { return t + std::string(32 - t.size(), ' '); }

// extra goes before the VEVENT, for a component such as a time zone, and eventLines inside it;
// both bring their own CRLF line ends.
std::string calendar(const std::string& eventLines, const std::string& extra = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n" + extra +
           "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:20260101T000000Z\r\n" + eventLines +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

class EventMapping : public ::testing::Test {
  protected:
    // UTC starts are taken to local time: the tests run in a zone an hour east of UTC.
    void SetUp() override {
        // The value is copied before setenv() runs, because that call may invalidate the pointer
        // getenv() gave.
        const char* tz = getenv("TZ");
        saved_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        // The sign in a POSIX TZ string counts hours west, so CET-1 is UTC+1; it names no summer
        // time and holds in June too.
        setenv("TZ", "CET-1", 1);
        tzset();
    }
    void TearDown() override {
        // An empty TZ is not the same as none, so a variable that was not there is removed again.
        if (hadTz_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(EventMapping, ASingleTimedEventInHoursFillsTheSlotOfItsStart) {
    struct Case {
        std::string lines;
        EventFit fit;
        SlotKey slot;
        std::string summary;
    };
    // A slot is 1 plus the whole half hours since 08:00: 14:30 gives 13 + 1 = 14, and 08:45 rounds
    // down to slot 2 whatever its end. 13:00 UTC is 14:00 here, slot 13; 04:00 in New York in June
    // is 08:00 UTC, 09:00 here, slot 3. 07:59 and 19:00 lie just outside the day. The long summary
    // is cut after its conversion: the accented letter and the euro sign, which becomes a question
    // mark, take a byte each, so 25 digits still fit in 32 bytes.
    const Case cases[] = {
        {"DTSTART:20261231T143000\r\nSUMMARY:Dentist\r\n",
         EventFit::Fits,
         {2026, 12, 31, 14},
         "Dentist"},
        {"DTSTART:20261231T084500\r\nDTEND:20261231T120000\r\nSUMMARY:Long one\r\n",
         EventFit::Fits,
         {2026, 12, 31, 2},
         "Long one"},
        {"DTSTART:20261231T185900\r\nSUMMARY:Late\r\n", EventFit::Fits, {2026, 12, 31, 22}, "Late"},
        {"DTSTART:20261231T130000Z\r\nSUMMARY:In UTC\r\n",
         EventFit::Fits,
         {2026, 12, 31, 13},
         "In UTC"},
        {"DTSTART;TZID=America/New_York:20260615T040000\r\nSUMMARY:Zoned\r\n",
         EventFit::Fits,
         {2026, 6, 15, 3},
         "Zoned"},
        {"DTSTART:20261231T100000\r\nSUMMARY:Caf\xC3\xA9 \xE2\x82\xAC "
         "12345678901234567890123456789\r\n",
         EventFit::Fits,
         {2026, 12, 31, 5},
         "Caf\x82 ? 1234567890123456789012345"},
        {"DTSTART:20261231T100000\r\n", EventFit::Fits, {2026, 12, 31, 5}, ""},
        {"DTSTART;VALUE=DATE:20261231\r\nSUMMARY:Holiday\r\n", EventFit::AllDay, {}, ""},
        {"DTSTART:20261231T100000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\n",
         EventFit::Recurring,
         {},
         ""},
        {"DTSTART:20261231T100000\r\nRDATE:20270101T100000\r\n", EventFit::Recurring, {}, ""},
        {"DTSTART:20261231T075900\r\nSUMMARY:Early\r\n", EventFit::OutOfHours, {}, ""},
        {"DTSTART:20261231T190000\r\nSUMMARY:Evening\r\n", EventFit::OutOfHours, {}, ""},
        {"DTSTART:20261231T100000\r\nSTATUS:CANCELLED\r\n", EventFit::Cancelled, {}, ""},
        {"SUMMARY:No start\r\n", EventFit::Unreadable, {}, ""},
    };
    for (const Case& c : cases) {
        const MappedEvent m = mapEvent(calendar(c.lines));
        EXPECT_EQ(m.fit, c.fit) << c.lines;
        if (c.fit != EventFit::Fits) continue;
        EXPECT_EQ(m.slot, c.slot) << c.lines;
        EXPECT_EQ(m.text, text(c.summary)) << c.lines;
        EXPECT_EQ(m.uid, "u1");
    }
}

TEST_F(EventMapping, WhatIsNoSingleEventIsTheServersAlone) {
    EXPECT_EQ(mapEvent("").fit, EventFit::Unreadable);
    EXPECT_EQ(mapEvent("garbage").fit, EventFit::Unreadable);
    EXPECT_EQ(
        mapEvent("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n").fit,
        EventFit::Unreadable);
    // A series with a moved occurrence holds two VEVENTs of one UID.
    const std::string two = calendar("DTSTART:20261231T100000\r\nRRULE:FREQ=DAILY\r\n");
    // The 15 characters cut off are END:VCALENDAR and its CRLF, so that the second VEVENT lands
    // inside the same calendar.
    const std::string moved = two.substr(0, two.size() - 15) +
                              "BEGIN:VEVENT\r\nUID:u1\r\nRECURRENCE-ID:20270101T100000\r\n"
                              "DTSTART:20270101T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The exact refusal is left open, since the first event also carries an RRULE.
    EXPECT_NE(mapEvent(moved).fit, EventFit::Fits);
}

TEST_F(EventMapping, ANewEventIsThirtyMinutesOfFloatingTimeAndMapsBack) {
    for (const SlotKey slot :
         {SlotKey{2026, 12, 31, 1}, SlotKey{2026, 12, 31, 22}, SlotKey{9999, 12, 31, 8}}) {
        const std::string ics = newEventIcs("abc@korvelda", slot, text("Dentist \x82"), 0);
        const MappedEvent m = mapEvent(ics);
        ASSERT_EQ(m.fit, EventFit::Fits) << ics;
        EXPECT_EQ(m.slot, slot);
        EXPECT_EQ(m.text, text("Dentist \x82"));
        EXPECT_EQ(m.uid, "abc@korvelda");
        EXPECT_NE(ics.find("SUMMARY:Dentist \xC3\xA9\r\n"), std::string::npos) << ics;
        // A start in UTC would put a Z right before the DTEND line.
        EXPECT_EQ(ics.find("Z\r\nDTEND"), std::string::npos) << "floating times: " << ics;
    }
    // Slot 22 begins 21 half hours after 08:00, at 18:30, and its end is the end of the day.
    const std::string last = newEventIcs("x", {2026, 12, 31, 22}, text("A"), 0);
    EXPECT_NE(last.find("DTSTART:20261231T183000"), std::string::npos) << last;
    EXPECT_NE(last.find("DTEND:20261231T190000"), std::string::npos) << last;
}

TEST_F(EventMapping, AChangedTextReplacesOnlyTheSummaryOfTheServersCopy) {
    const std::string phone = calendar(
        "DTSTART;TZID=Europe/Berlin:20261231T100000\r\nSUMMARY:Old\r\nDESCRIPTION:Bring the "
        "X-ray\r\n"
        "SEQUENCE:3\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:R\r\nEND:"
        "VALARM\r\n",
        "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
        "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");
    // The last argument is the time of the edit in seconds since 1970: 1767225600 is 2026-01-01
    // 00:00:00 UTC, the LAST-MODIFIED looked for below. SEQUENCE must rise from 3 to 4.
    const auto edited = withSummary(phone, text("New text"), 1767225600);
    ASSERT_TRUE(edited);
    EXPECT_NE(edited->find("SUMMARY:New text\r\n"), std::string::npos) << *edited;
    EXPECT_EQ(edited->find("SUMMARY:Old"), std::string::npos);
    for (const char* kept :
         {"DESCRIPTION:Bring the X-ray", "BEGIN:VALARM", "TRIGGER:-PT15M", "TZID:Europe/Berlin",
          "UID:u1", "SEQUENCE:4", "LAST-MODIFIED:20260101T000000Z", "DTSTAMP:20260101T000000Z"}) {
        EXPECT_NE(edited->find(kept), std::string::npos) << kept << "\n" << *edited;
    }
    // Berlin in December is at UTC+1 like the test's zone, so 10:00 stays 10:00, slot 5.
    EXPECT_EQ(mapEvent(*edited).slot, (SlotKey{2026, 12, 31, 5}));
    EXPECT_FALSE(withSummary("not a calendar", text("x"), 0));
}

}  // namespace
}  // namespace korvelda::sync
