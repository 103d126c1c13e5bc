#include "sync/sync_engine.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_dav.hpp"
#include "support/harness.hpp"
#include "support/records.hpp"
#include "sync/event_mapping.hpp"
#include "sync/sync_state.hpp"

namespace korvelda::sync {
namespace {

using korvelda::testing::Bytes;
using korvelda::testing::monthFile;
using korvelda::testing::monthRecords;
using korvelda::testing::TempDir;
using testing::FakeDav;

std::string padded(const std::string& t) { return t + std::string(32 - t.size(), ' '); }

// One machine: a data directory synced with the fake server.
struct Machine {
    TempDir dir;
    std::uint64_t next = 1;
    RunClock elapsed;  // the run's clock, when a test gives one

    SyncOutcome sync(FakeDav& dav, bool dryRun = false, bool force = false,
                     ConflictRule rule = ConflictRule::Server) {
        SyncRequest r;
        r.dataDir = dir.path();
        r.config.url = std::string(FakeDav::kBase) + FakeDav::kCollection;
        r.config.conflict = rule;
        r.dryRun = dryRun;
        r.force = force;
        r.now = 1767225600;
        r.random = [this] { return next++; };
        r.elapsed = elapsed;
        return runSync(r, dav);
    }
    // December 2026: slot index -> text.
    void write(const std::vector<std::pair<int, std::string>>& slots) {
        dir.write("Dec2026apt.dat", monthFile(slots));
    }
    std::map<int, std::string> read() const {
        return dir.exists("Dec2026apt.dat") ? monthRecords(dir.read("Dec2026apt.dat"))
                                            : std::map<int, std::string>{};
    }
};

std::string phoneEvent(const std::string& uid, const std::string& start, const std::string& summary,
                       const std::string& more = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + start + "\r\nSUMMARY:" + summary + "\r\n" +
           more + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::vector<std::string> summaries(const FakeDav& dav) {
    std::vector<std::string> out;
    for (const auto& [href, item] : dav.items) {
        const MappedEvent m = mapEvent(item.body);
        out.push_back(m.fit == EventFit::Fits ? slotKeyText(m.slot) + " " + summaryOf(m.text)
                                              : "alone " + href);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int requestsSince(const FakeDav& dav, std::size_t from) {
    return static_cast<int>(dav.log.size() - from);
}

TEST(SyncEngine, TwoMachinesConvergeAndANoChangeRunMakesOneRequestAndWritesNothing) {
    FakeDav dav;
    dav.exists = false;
    Machine laptop, desktop;
    laptop.write({{1, "Gym"}, {23, "Dentist"}});
    desktop.write({{45, "Lunch"}});

    SyncOutcome first = laptop.sync(dav);
    ASSERT_EQ(first.status, 0) << first.reason;
    EXPECT_EQ(dav.log.front(), "PROPFIND /me/k/");
    EXPECT_NE(std::find(dav.log.begin(), dav.log.end(), "MKCALENDAR /me/k/"), dav.log.end());
    EXPECT_EQ(first.counts.uploaded, 2);
    ASSERT_EQ(desktop.sync(dav).status, 0);
    ASSERT_EQ(laptop.sync(dav).status, 0);
    EXPECT_EQ(laptop.read(), desktop.read());
    EXPECT_EQ(laptop.read().size(), 3u);
    EXPECT_EQ(dav.items.size(), 3u);
    struct stat state {};
    ASSERT_EQ(::stat(laptop.dir.file(kStateFileName).c_str(), &state), 0);
    EXPECT_EQ(state.st_mode & 0777, 0600u);

    for (Machine* m : {&laptop, &desktop}) {
        struct stat before {
        }, after{};
        ::stat(m->dir.file(kStateFileName).c_str(), &before);
        const Bytes month = m->dir.read("Dec2026apt.dat");
        const std::size_t from = dav.log.size();
        const SyncOutcome again = m->sync(dav);
        ASSERT_EQ(again.status, 0) << again.reason;
        EXPECT_EQ(requestsSince(dav, from), 1) << dav.log.back();
        EXPECT_EQ(dav.log.back(), "REPORT /me/k/");
        EXPECT_FALSE(again.stateWritten);
        ::stat(m->dir.file(kStateFileName).c_str(), &after);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        EXPECT_EQ(m->dir.read("Dec2026apt.dat"), month);
    }
}

// The state of a large book is over a megabyte (ten years, 7,000 events, are some 1.1 MB):
// it is read as any other, and a run with nothing to do still makes one request.
TEST(SyncEngine, AStateOfManyEventsIsReadWhole) {
    FakeDav dav;
    Machine m;
    m.write({{1, "Gym"}});
    ASSERT_EQ(m.sync(dav).status, 0);
    const Bytes small = m.dir.read(kStateFileName);
    std::string text(small.begin(), small.end());
    text.resize(text.size() - 4);  // "end\n"
    for (int i = 0; i < 12000; ++i) {
        text += "event /me/k/an-event-the-server-keeps-to-itself-" + std::to_string(i) +
                ".ics \"some-etag-" + std::to_string(i) + "\" - 0000000000000000\n";
    }
    text += "end\n";
    ASSERT_GT(text.size(), std::size_t{1} << 20);
    m.dir.write(kStateFileName, Bytes(text.begin(), text.end()));
    const std::size_t from = dav.log.size();
    const SyncOutcome again = m.sync(dav);
    ASSERT_EQ(again.status, 0) << again.reason;
    EXPECT_TRUE(again.notes.empty()) << again.notes.front();
    EXPECT_EQ(requestsSince(dav, from), 1);
    EXPECT_EQ(again.counts.leftToServer, 12000);
    EXPECT_FALSE(again.stateWritten);
}

// A state that cannot be used makes a first sync, which deletes nothing, and says why.
TEST(SyncEngine, AStateThatCannotBeUsedIsSaidAndDeletesNothing) {
    struct Case {
        std::string state;
        const char* says;
    };
    const Case cases[] = {
        {"korvelda-sync-state 9\nend\n", "is not one this version wrote (line 1: unknown version)"},
        {"korvelda-sync-state 1\nurl http://elsewhere/k/\ntoken -\nend\n",
         "the url in sync.conf is another"},
    };
    for (const Case& c : cases) {
        FakeDav dav;
        Machine m;
        m.write({{1, "Gym"}, {2, "Swim"}});
        ASSERT_EQ(m.sync(dav).status, 0);
        m.write({{1, "Gym"}});
        m.dir.write(kStateFileName, Bytes(c.state.begin(), c.state.end()));
        const SyncOutcome out = m.sync(dav);
        ASSERT_EQ(out.status, 0) << out.reason;
        ASSERT_EQ(out.notes.size(), 1u);
        EXPECT_NE(out.notes[0].find(c.says), std::string::npos) << out.notes[0];
        EXPECT_EQ(out.counts.deletedOnServer, 0);
        EXPECT_EQ(out.counts.downloaded, 1);  // Swim comes back: a first sync deletes nothing
        EXPECT_EQ(dav.items.size(), 2u);
    }
}

TEST(SyncEngine, APhonesEditKeepsItsOtherPropertiesAndDeletionsGoBothWays) {
    FakeDav dav;
    dav.put("/me/k/p1.ics",
            phoneEvent("p1", "20261201T090000", "Phone one", "DESCRIPTION:from the phone\r\n"));
    dav.put("/me/k/p2.ics", phoneEvent("p2", "20261201T100000", "Phone two"));
    dav.put("/me/k/p3.ics", phoneEvent("p3", "20261201T110000", "Phone three"));
    dav.put("/me/k/allday.ics",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:ad\r\nDTSTART;VALUE=DATE:"
            "20261201\r\nSUMMARY:Holiday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    Machine m;
    SyncOutcome first = m.sync(dav);
    ASSERT_EQ(first.status, 0) << first.reason;
    EXPECT_EQ(first.counts.downloaded, 3);
    EXPECT_EQ(first.counts.leftToServer, 1);
    EXPECT_EQ(m.read()[3], padded("Phone one"));

    // Here: slot 3 edited, slot 5 erased. There: p2 deleted.
    m.write({{3, "Phone one, moved to 10"}, {7, "Phone three"}});
    dav.remove("/me/k/p2.ics");
    SyncOutcome second = m.sync(dav);
    ASSERT_EQ(second.status, 0) << second.reason;
    EXPECT_EQ(second.counts.deletedOnServer, 0);
    EXPECT_EQ(second.counts.deletedHere, 0);  // slot 5 was erased on both sides
    const std::string& p1 = dav.items.at("/me/k/p1.ics").body;
    EXPECT_NE(p1.find("SUMMARY:Phone one\\, moved to 10"), std::string::npos) << p1;
    EXPECT_NE(p1.find("DESCRIPTION:from the phone"), std::string::npos) << p1;
    EXPECT_NE(p1.find("UID:p1"), std::string::npos) << p1;

    m.write({{3, "Phone one, moved to 10"}});  // p3 erased here
    dav.put("/me/k/p4.ics", phoneEvent("p4", "20261201T120000", "Phone four"));
    dav.put("/me/k/p5.ics", phoneEvent("p5", "20261201T123000", "Phone five"));
    ASSERT_EQ(m.sync(dav).status, 0);
    EXPECT_FALSE(dav.items.count("/me/k/p3.ics"));
    dav.remove("/me/k/p4.ics");
    const SyncOutcome third = m.sync(dav);
    ASSERT_EQ(third.status, 0) << third.reason;
    EXPECT_EQ(third.counts.deletedHere, 1);
    EXPECT_EQ(m.read().size(), 2u);
    EXPECT_EQ(m.read()[10], padded("Phone five"));
}

TEST(SyncEngine, AnETagMismatchIsAConflictDecidedInTheSameRun) {
    FakeDav dav;
    dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Lunch"));
    Machine m;
    ASSERT_EQ(m.sync(dav).status, 0);
    m.write({{3, "Lunch with Ann"}});
    // The phone changes the event between the listing and the PUT.
    dav.intercept = [&](const HttpRequest& r) -> std::optional<HttpResult> {
        if (r.method == "PUT" && !r.ifMatch.empty() && dav.intercept) {
            auto self = std::move(dav.intercept);
            dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Lunch with Bob"));
            HttpResult result = dav.send(r);
            dav.intercept = std::move(self);
            return result;
        }
        return std::nullopt;
    };
    const SyncOutcome out = m.sync(dav);
    dav.intercept = nullptr;
    ASSERT_EQ(out.status, 0) << out.reason;
    EXPECT_EQ(out.counts.conflicts, 1);
    EXPECT_EQ(m.read()[3], padded("Lunch with Bob"));
    const Bytes file = m.dir.read(kConflictsFileName);
    EXPECT_EQ(std::string(file.begin(), file.end()),
              "2026-12-01 09:00  this book's \"Lunch with Ann\" gave way to the server's "
              "\"Lunch with Bob\"\n");
    EXPECT_EQ(m.sync(dav).counts.conflicts, 0);
}

TEST(SyncEngine, ConflictLocalKeepsTheBooksText) {
    FakeDav dav;
    dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Lunch"));
    Machine m;
    ASSERT_EQ(m.sync(dav).status, 0);
    m.write({{3, "Mine"}});
    dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Theirs"));
    const SyncOutcome out = m.sync(dav, false, false, ConflictRule::Local);
    ASSERT_EQ(out.status, 0) << out.reason;
    EXPECT_EQ(out.counts.conflicts, 1);
    EXPECT_EQ(m.read()[3], padded("Mine"));
    EXPECT_EQ(summaries(dav), std::vector<std::string>{"2026-12-01 09:00 Mine"});
}

TEST(SyncEngine, ARefusedTokenFallsBackToTheFullListing) {
    FakeDav dav;
    Machine m;
    m.write({{1, "Gym"}});
    ASSERT_EQ(m.sync(dav).status, 0);
    dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Lunch"));
    dav.refuseTokens = true;
    const std::size_t from = dav.log.size();
    const SyncOutcome out = m.sync(dav);
    ASSERT_EQ(out.status, 0) << out.reason;
    EXPECT_EQ(dav.log[from], "REPORT /me/k/");
    EXPECT_EQ(dav.log[from + 1], "PROPFIND /me/k/");
    EXPECT_EQ(out.counts.downloaded, 1);
    EXPECT_EQ(out.counts.uploaded, 0);
}

// Whatever request fails, the run stops with status 1, and the next run finishes the work
// without a duplicate on either side.
TEST(SyncEngine, ARunStoppedAtAnyRequestIsFinishedByTheNextWithoutDuplicates) {
    for (int failAt = 1; failAt <= 7; ++failAt) {
        FakeDav dav;
        dav.put("/me/k/p1.ics", phoneEvent("p1", "20261201T090000", "Phone"));
        Machine m;
        m.write({{1, "A"}, {2, "B"}, {5, "C"}});
        ASSERT_EQ(m.sync(dav).status, 0);
        m.write({{1, "A2"}, {3, "Phone"}, {5, "C"}, {7, "D"}, {8, "E"}});  // A edited, B erased
        dav.put("/me/k/p2.ics", phoneEvent("p2", "20261201T120000", "Phone two"));
        int n = 0;
        dav.intercept = [&](const HttpRequest&) -> std::optional<HttpResult> {
            if (++n == failAt) return TransportFailure{"cut short"};
            return std::nullopt;
        };
        const SyncOutcome broken = m.sync(dav);
        dav.intercept = nullptr;
        if (broken.status == 0) continue;  // the run had fewer requests
        EXPECT_EQ(broken.reason, "cut short");
        const SyncOutcome fixed = m.sync(dav);
        ASSERT_EQ(fixed.status, 0) << fixed.reason;
        EXPECT_EQ(summaries(dav),
                  (std::vector<std::string>{"2026-12-01 08:00 A2", "2026-12-01 09:00 Phone",
                                            "2026-12-01 10:00 C", "2026-12-01 11:00 D",
                                            "2026-12-01 11:30 E", "2026-12-01 12:00 Phone two"}))
            << "failed at request " << failAt;
        EXPECT_EQ(m.read().size(), 6u) << failAt;
    }
}

// The events a state file holds, by href.
std::map<std::string, StateEntry> stateEvents(const Machine& m) {
    const Bytes bytes = m.dir.read(kStateFileName);
    auto parsed = parseState(std::string(bytes.begin(), bytes.end()));
    if (const auto* e = std::get_if<StateError>(&parsed)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<SyncState>(parsed).events;
}

// December 2026, slot indexes from..to, "Appointment N" each.
std::vector<std::pair<int, std::string>> appointments(int from, int to) {
    std::vector<std::pair<int, std::string>> out;
    for (int i = from; i <= to; ++i) out.emplace_back(i, "Appointment " + std::to_string(i));
    return out;
}

// The slot of a December 2026 index (day-1)*22+slot.
SlotKey december(int index) { return {2026, 12, (index - 1) / 22 + 1, (index - 1) % 22 + 1}; }

// The request reaches the server, but its reply never reaches the run.
std::optional<HttpResult> lostOnTheWay(FakeDav& dav, const HttpRequest& r, const char* reason) {
    auto self = std::move(dav.intercept);
    dav.send(r);
    dav.intercept = std::move(self);
    return TransportFailure{reason};
}

// A long first sync stopped by its time limit keeps what it uploaded: the next run uploads
// only the rest, and links the event whose reply was cut off instead of uploading it twice.
TEST(SyncEngine, AFirstSyncCutShortByItsTimeLimitGoesOnWhereItStopped) {
    FakeDav dav;
    dav.put("/me/k/p1.ics", phoneEvent("p1", "20261205T090000", "From the phone"));
    Machine m;
    m.write(appointments(1, 40));
    int puts = 0;
    dav.intercept = [&](const HttpRequest& r) -> std::optional<HttpResult> {
        if (r.method == "PUT" && ++puts == 13) return lostOnTheWay(dav, r, "too slow: 300 s");
        if (puts >= 13) return TransportFailure{"too slow: 300 s"};
        return std::nullopt;
    };
    const SyncOutcome cut = m.sync(dav);
    dav.intercept = nullptr;
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.reason, "too slow: 300 s");
    EXPECT_EQ(cut.counts.uploaded, 12);
    EXPECT_TRUE(cut.stateWritten);
    EXPECT_EQ(dav.items.size(), 1u + 13u);  // the phone's and 13 uploads, one unrecorded
    const std::map<std::string, StateEntry> kept = stateEvents(m);
    EXPECT_EQ(kept.size(), 1u + 12u);
    for (const auto& [href, entry] : kept) {
        ASSERT_TRUE(dav.items.count(href)) << href;
        EXPECT_EQ(entry.etag, dav.items.at(href).etag) << href;
    }
    EXPECT_EQ(m.read().at(91), padded("From the phone"));

    const std::size_t from = dav.log.size();
    const SyncOutcome rest = m.sync(dav);
    ASSERT_EQ(rest.status, 0) << rest.reason;
    EXPECT_EQ(rest.counts.uploaded, 40 - 13);
    EXPECT_EQ(rest.counts.downloaded, 0);
    EXPECT_EQ(std::count_if(dav.log.begin() + static_cast<std::ptrdiff_t>(from), dav.log.end(),
                            [](const std::string& line) { return line.rfind("PUT", 0) == 0; }),
              40 - 13);
    std::vector<std::string> want{"2026-12-05 09:00 From the phone"};
    for (int i = 1; i <= 40; ++i) {
        want.push_back(slotKeyText(december(i)) + " Appointment " + std::to_string(i));
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(summaries(dav), want);
    EXPECT_EQ(stateEvents(m).size(), 41u);
    EXPECT_EQ(m.read().size(), 41u);
}

// The progress is saved every few seconds as the run goes: a run killed at any request,
// whether the request reached the server or not, leaves a state the next run goes on from,
// with no edit lost and nothing twice, the updates and deletions still to make included.
TEST(SyncEngine, ARunKilledAtAnyRequestLeavesAStateTheNextRunGoesOnFrom) {
    for (const bool reached : {false, true}) {
        for (int killAt = 1; killAt <= 24; ++killAt) {
            FakeDav dav;
            Machine m;
            m.write(appointments(1, 12));
            ASSERT_EQ(m.sync(dav).status, 0);
            // Here: 1..4 edited, 5..8 erased, 13..24 new. There: a phone's event.
            std::vector<std::pair<int, std::string>> book;
            for (int i = 1; i <= 4; ++i) book.emplace_back(i, "Edited " + std::to_string(i));
            for (const auto& slot : appointments(9, 24)) book.push_back(slot);
            m.write(book);
            dav.put("/me/k/p1.ics", phoneEvent("p1", "20261205T090000", "From the phone"));
            const Bytes before = m.dir.read(kStateFileName);

            // Each request takes a second: the progress is due every five.
            int requests = 0;
            std::optional<Bytes> atKill;
            m.elapsed = [&] { return std::chrono::nanoseconds(std::chrono::seconds(requests)); };
            dav.intercept = [&](const HttpRequest& r) -> std::optional<HttpResult> {
                if (++requests != killAt) return std::nullopt;
                atKill = m.dir.read(kStateFileName);
                if (reached) return lostOnTheWay(dav, r, "killed");
                return TransportFailure{"killed"};
            };
            const SyncOutcome killed = m.sync(dav);
            dav.intercept = nullptr;
            m.elapsed = nullptr;
            if (!atKill) continue;  // the run had fewer requests
            // What SIGKILL leaves: the state as the last save of the progress wrote it.
            (void)killed;
            m.dir.write(kStateFileName, *atKill);
            if (killAt == 23) {  // the last upload: uploads saved as they went
                EXPECT_NE(*atKill, before);
                EXPECT_GT(stateEvents(m).size(), 12u);
            }

            const SyncOutcome next = m.sync(dav);
            ASSERT_EQ(next.status, 0) << next.reason;
            std::vector<std::string> server{"2026-12-05 09:00 From the phone"};
            std::map<int, std::string> local{{91, padded("From the phone")}};
            for (const auto& [slot, text] : book) {
                server.push_back(slotKeyText(december(slot)) + " " + text);
                local[slot] = padded(text);
            }
            std::sort(server.begin(), server.end());
            EXPECT_EQ(summaries(dav), server)
                << "killed at " << killAt << (reached ? ", reached" : "");
            EXPECT_EQ(m.read(), local) << killAt;
            EXPECT_EQ(stateEvents(m).size(), server.size()) << killAt;
            const SyncOutcome third = m.sync(dav);
            EXPECT_EQ(third.counts.uploaded + third.counts.downloaded + third.counts.deletedHere +
                          third.counts.deletedOnServer + third.counts.conflicts,
                      0)
                << killAt;
        }
    }
}

TEST(SyncEngine, TheGuardAndADryRunChangeNothing) {
    FakeDav dav;
    Machine m;
    m.write({{1, "A"}, {2, "B"}, {3, "C"}});
    const SyncOutcome dry = m.sync(dav, true);
    ASSERT_EQ(dry.status, 0) << dry.reason;
    EXPECT_EQ(dry.counts.uploaded, 3);
    EXPECT_NE(dry.dryRunText.find("upload 2026-12-01 08:00 A\n"), std::string::npos)
        << dry.dryRunText;
    EXPECT_TRUE(dav.items.empty());
    EXPECT_FALSE(m.dir.exists(kStateFileName));

    ASSERT_EQ(m.sync(dav).status, 0);
    dav.items.clear();  // the collection emptied behind our back (no change recorded)
    dav.refuseTokens = true;
    const Bytes month = m.dir.read("Dec2026apt.dat");
    const SyncOutcome stopped = m.sync(dav);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.reason.find("--force"), std::string::npos) << stopped.reason;
    EXPECT_EQ(m.dir.read("Dec2026apt.dat"), month);
    const SyncOutcome forced = m.sync(dav, false, true);
    ASSERT_EQ(forced.status, 0) << forced.reason;
    EXPECT_EQ(forced.counts.deletedHere, 3);
}

TEST(SyncEngine, ServerFaultsEndTheRunWithAReason) {
    struct Case {
        HttpResult answer;
        const char* says;
    };
    const Case cases[] = {
        {HttpResponse{401, "", ""}, "401 to REPORT: the user or password was refused"},
        // A REPORT refused is tried as a full listing, refused in turn.
        {HttpResponse{403, "", ""}, "403 to PROPFIND: access is forbidden"},
        {HttpResponse{503, "", ""}, "503 to REPORT"},
        {HttpResponse{207, "<multistatus", ""}, "not XML"},
        {TransportFailure{"cannot reach the server"}, "cannot reach the server"},
    };
    for (const Case& c : cases) {
        FakeDav dav;
        Machine m;
        m.write({{1, "A"}});
        ASSERT_EQ(m.sync(dav).status, 0);
        m.write({{1, "A2"}});
        dav.intercept = [&](const HttpRequest&) -> std::optional<HttpResult> { return c.answer; };
        const Bytes state = m.dir.read(kStateFileName);
        const SyncOutcome out = m.sync(dav);
        EXPECT_EQ(out.status, 1);
        EXPECT_NE(out.reason.find(c.says), std::string::npos) << out.reason;
        EXPECT_EQ(m.dir.read(kStateFileName), state);
    }
}

}  // namespace
}  // namespace korvelda::sync
