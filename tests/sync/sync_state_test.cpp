#include "sync/sync_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvelda::sync {
namespace {

SyncState sample() {
    SyncState s;
    s.url = "https://dav.example.org/cal/a b/";
    s.token = "http://radicale.org/ns/sync/abc%";
    s.events["/cal/a b/1.ics"] = {"\"e 1\"", SlotKey{2026, 12, 31, 22}, 0x0123456789abcdefull};
    s.events["/cal/a b/-"] = {"-", std::nullopt, 0};
    s.events["/cal/a b/x\n.ics"] = {"", SlotKey{1, 1, 1, 1}, 42};
    return s;
}

TEST(SyncStateFile, WhatIsWrittenReadsBackTheSame) {
    const SyncState s = sample();
    const std::string text = encodeState(s);
    const auto parsed = parseState(text);
    ASSERT_TRUE(std::holds_alternative<SyncState>(parsed))
        << std::get<StateError>(parsed).message << "\n"
        << text;
    EXPECT_EQ(std::get<SyncState>(parsed), s);
    EXPECT_EQ(text.substr(0, 22), "korvelda-sync-state 1\n");
    EXPECT_EQ(encodeState(SyncState{}), "korvelda-sync-state 1\nurl -\ntoken -\nend\n");
}

// A file cut at any byte (a copy interrupted, a disk full outside the atomic save) is never
// taken for a state: every prefix but the whole is refused.
TEST(SyncStateFile, EveryCutOfTheFileIsRefused) {
    const std::string text = encodeState(sample());
    for (std::size_t n = 0; n < text.size(); ++n) {
        EXPECT_TRUE(std::holds_alternative<StateError>(parseState(text.substr(0, n)))) << n;
    }
}

TEST(SyncStateFile, RefusesWhatItDidNotWrite) {
    const std::string head = "korvelda-sync-state 1\n";
    const char* bad[] = {
        "korvelda-sync-state 2\nend\n",
        "something else\nend\n",
        "korvelda-sync-state 1\nend\nend\n",
        "korvelda-sync-state 1\nfrobnicate\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 20261231-01\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 20261232-01 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 20260229-01 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 20261231-23 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 20261231-00 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e 00001231-01 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e - 00000000000000zz\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e - 0\nend\n",
        "korvelda-sync-state 1\nevent /a%4.ics e - 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent - e - 0000000000000000\nend\n",
        "korvelda-sync-state 1\nevent /a.ics e - 0000000000000000\n"
        "event /a.ics f - 0000000000000000\nend\n",
    };
    for (const char* text : bad) {
        EXPECT_TRUE(std::holds_alternative<StateError>(parseState(text))) << text;
    }
    EXPECT_TRUE(std::holds_alternative<SyncState>(parseState(head + "end\n")));
}

TEST(SyncStateFile, HashesTheTextOnly) {
    EXPECT_EQ(textHash(""), 14695981039346656037ull);
    EXPECT_NE(textHash("Dentist"), textHash("Dentist "));
    EXPECT_EQ(slotKeyText({2026, 3, 2, 1}), "2026-03-02 08:00");
    EXPECT_EQ(slotKeyText({2026, 3, 2, 22}), "2026-03-02 18:30");
}

}  // namespace
}  // namespace korvelda::sync
