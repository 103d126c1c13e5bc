/*
 * Runs the sync planner over a table of small situations and compares each plan with the expected
 * one. A case describes the state of the last sync, the local book and the server's listing in
 * short form; planOf() builds the planner's inputs from it and calls planSync(), and lines() turns
 * the plan into sorted text, so that a failure prints the two plans as readable lines. Nothing is
 * sent or written: only the decisions are checked.
 */
#include "sync/planner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvelda::sync {
namespace {

// Slots of one day, numbered 1..22; texts padded to the slot's 32 bytes.
SlotKey at(int slot) { return {2026, 12, 1, slot}; }
// t may have at most 32 bytes, since the unsigned subtraction wraps round past that.
SlotBytes text(const std::string& t) { return t + std::string(32 - t.size(), ' '); }
// For a text of spaces only the search gives npos, and npos + 1 is 0, so the result is empty.
std::string trimmed(const SlotBytes& b) { return b.substr(0, b.find_last_not_of(' ') + 1); }

struct Known {  // an entry of the state: slot 0 for an event that is the server's alone
    std::string href, etag;
    int slot;
    // Reaches the planner only as a hash: it can tell that a text changed since the last sync, but
    // not what it was.
    std::string text;
};
// An event that is not fetched has only its href and ETag; planOf() then ignores slot and text,
// which the table gives as 0 and "".
struct Listed {  // an event of the listing; etag equal to the state's and not fetched: unchanged
    std::string href, etag;
    bool fetched;
    int slot;  // 0: fits no slot
    std::string text;
};
struct Case {
    const char* name;
    std::vector<Known> state;
    // The whole book as slot and text. A slot the state knows but that is missing here counts as
    // erased by the user.
    std::vector<std::pair<int, std::string>> local;
    // The whole listing, not only what changed: an href of the state that is missing here counts
    // as deleted on the server.
    std::vector<Listed> server;
    std::vector<std::string> expected;  // the plan, a line per action, in any order
    // The last two have defaults, so a row names them only when it departs from them; to set force
    // it must spell out the rule as well.
    ConflictRule rule = ConflictRule::Server;
    bool force = false;
};

// Writes the plan as one line per action or fact. The text a local change expects to find and the
// hash kept in the state are not shown, so the table cannot check them.
std::vector<std::string> lines(const Plan& p) {
    std::vector<std::string> out;
    // An upload has no href yet, so the cases expect no state line for it.
    for (const Upload& u : p.uploads)
        out.push_back("upload " + std::to_string(u.slot.slot) + " " + trimmed(u.text));
    // The ETag shown is the one the update is to be matched against. In the conflict won by the
    // local text it is the new one of the listing, 2, not the 1 of the state.
    for (const Update& u : p.updates)
        out.push_back("update " + u.href + "@" + u.etag + " " + trimmed(u.text));
    for (const ServerDelete& d : p.serverDeletes) out.push_back("delete " + d.href + "@" + d.etag);
    for (const LocalChange& c : p.localChanges) {
        // A change without an after text empties the slot, and with one it fills it, whether the
        // slot was free or not.
        out.push_back((c.after ? "write " : "erase ") + std::to_string(c.slot.slot) +
                      (c.after ? " " + trimmed(*c.after) : ""));
    }
    for (const Conflict& c : p.conflicts) {
        out.push_back("conflict " + std::to_string(c.slot.slot) + " kept " + trimmed(c.kept) +
                      " lost " + trimmed(c.lost));
    }
    for (const auto& [href, e] : p.events) {
        // "alone" marks an event that is remembered with its ETag but has no slot in the book.
        out.push_back("state " + href + "@" + e.etag + " " +
                      (e.slot ? std::to_string(e.slot->slot) : std::string("alone")));
    }
    // Shown only when not zero, as the guard is only when set, so a case that lists neither also
    // checks that neither is there.
    if (p.leftToServer) out.push_back("left " + std::to_string(p.leftToServer));
    if (p.guard) out.push_back("guard");
    // The order of the actions is not part of what is tested; the expected lines are sorted the
    // same way.
    std::sort(out.begin(), out.end());
    return out;
}

Plan planOf(const Case& c) {
    SyncState state;
    for (const Known& k : c.state) {
        // Slot 0 becomes an entry without a slot and with hash 0, an event known to be the
        // server's alone.
        state.events[k.href] = {k.etag, k.slot ? std::optional<SlotKey>(at(k.slot)) : std::nullopt,
                                k.slot ? textHash(text(k.text)) : 0};
    }
    LocalBook local;
    for (const auto& [slot, t] : c.local) local[at(slot)] = text(t);
    std::vector<ServerEvent> server;
    for (const Listed& l : c.server) {
        ServerEvent e{l.href, l.etag, l.fetched, {}};
        if (l.fetched) {
            // Recurring stands for every reason not to fit. Such an event still gets slot 1, so a
            // planner that read the slot without looking at the fit would show up with a slot that
            // no case expects.
            e.mapped.fit = l.slot ? EventFit::Fits : EventFit::Recurring;
            e.mapped.slot = at(l.slot ? l.slot : 1);
            e.mapped.text = text(l.text);
        }
        server.push_back(e);
    }
    return planSync({state, local, server, c.rule, c.force});
}

using V = std::vector<std::string>;

// The table of decisions: each case is the state, the book and the listing, and the plan.
const Case kCases[] = {
    // ---- First sync: nothing deleted, same text linked, a taken slot keeps both ------------
    {"first sync of an empty book downloads what fits and leaves the rest",
     {},
     {},
     {{"/k/a", "1", true, 3, "Dentist"}, {"/k/r", "1", true, 0, ""}},
     V{"write 3 Dentist", "state /k/a@1 3", "state /k/r@1 alone", "left 1"}},
    {"first sync uploads the local book",
     {},
     {{1, "Gym"}, {2, "Lunch"}},
     {},
     V{"upload 1 Gym", "upload 2 Lunch"}},
    {"first sync links the same text in the same slot",
     {},
     {{4, "Team"}},
     {{"/k/t", "7", true, 4, "Team"}},
     V{"state /k/t@7 4"}},
    {"first sync: a taken slot leaves the event to the server and uploads the local text",
     {},
     {{4, "Mine"}},
     {{"/k/t", "7", true, 4, "Theirs"}},
     V{"upload 4 Mine", "state /k/t@7 alone", "left 1"}},
    {"two server events in one slot: the lowest href wins, every time",
     {},
     {},
     {{"/k/b", "1", true, 5, "B"}, {"/k/a", "1", true, 5, "A"}},
     V{"write 5 A", "state /k/a@1 5", "state /k/b@1 alone", "left 1"}},

    // ---- Later syncs: one side changed ----------------------------------------------------
    {"nothing changed on either side: nothing to do",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}},
     {{"/k/a", "1", false, 0, ""}},
     V{"state /k/a@1 3"}},
    {"an edit here changes only the summary on the server",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist 4pm"}},
     {{"/k/a", "1", false, 0, ""}},
     V{"update /k/a@1 Dentist 4pm", "state /k/a@1 3"}},
    {"an edit on the server is written here",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}},
     {{"/k/a", "2", true, 3, "Doctor"}},
     V{"write 3 Doctor", "state /k/a@2 3"}},
    {"an event moved on the server moves here",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}},
     {{"/k/a", "2", true, 9, "Dentist"}},
     V{"erase 3", "write 9 Dentist", "state /k/a@2 9"}},
    {"an event moved onto a taken slot is left to the server",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}, {9, "Other"}},
     {{"/k/a", "2", true, 9, "Dentist"}},
     V{"erase 3", "upload 9 Other", "state /k/a@2 alone", "left 1"}},
    {"an event made recurring on the server leaves the book",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}},
     {{"/k/a", "2", true, 0, ""}},
     V{"erase 3", "state /k/a@2 alone", "left 1"}},
    {"a new local appointment beside synced ones is uploaded",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}, {6, "New"}},
     {{"/k/a", "1", false, 0, ""}},
     V{"upload 6 New", "state /k/a@1 3"}},
    {"a new server event in a free slot is written here",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}},
     {{"/k/a", "1", false, 0, ""}, {"/k/n", "1", true, 7, "Phone"}},
     V{"write 7 Phone", "state /k/a@1 3", "state /k/n@1 7"}},
    {"a run killed after its uploads: the uploads are adopted, not made twice",
     {{"/k/a", "1", 3, "Dentist"}},
     {{3, "Dentist"}, {6, "New"}},
     {{"/k/a", "1", false, 0, ""}, {"/k/up", "1", true, 6, "New"}},
     V{"state /k/a@1 3", "state /k/up@1 6"}},

    // ---- Deletions --------------------------------------------------------------------
    {"erased here: deleted on the server with its ETag",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}, {"/k/c", "1", 5, "C"}},
     {{4, "B"}, {5, "C"}},
     {{"/k/a", "1", false, 0, ""}, {"/k/b", "1", false, 0, ""}, {"/k/c", "1", false, 0, ""}},
     V{"delete /k/a@1", "state /k/b@1 4", "state /k/c@1 5"}},
    {"deleted on the server: erased here",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}, {"/k/c", "1", 5, "C"}},
     {{3, "A"}, {4, "B"}, {5, "C"}},
     {{"/k/b", "1", false, 0, ""}, {"/k/c", "1", false, 0, ""}},
     V{"erase 3", "state /k/b@1 4", "state /k/c@1 5"}},
    {"deleted on both sides: forgotten",
     {{"/k/a", "1", 3, "A"}},
     {},
     {},
     V{},
     ConflictRule::Server,
     true},
    {"edited here, deleted on the server: the edit wins and is uploaded",
     {{"/k/a", "1", 3, "A"}},
     {{3, "A2"}},
     {{"/k/x", "1", true, 0, ""}},
     V{"upload 3 A2", "state /k/x@1 alone", "left 1"}},
    {"erased here, edited on the server: the edit wins and comes back",
     {{"/k/a", "1", 3, "A"}},
     {},
     {{"/k/a", "2", true, 3, "A2"}},
     V{"write 3 A2", "state /k/a@2 3"}},

    // ---- Conflicts --------------------------------------------------------------------
    {"both changed: the server's text takes the slot, the local one is recorded",
     {{"/k/a", "1", 3, "A"}},
     {{3, "Mine"}},
     {{"/k/a", "2", true, 3, "Theirs"}},
     V{"conflict 3 kept Theirs lost Mine", "write 3 Theirs", "state /k/a@2 3"}},
    {"both changed, conflict = local: the local text goes to the server",
     {{"/k/a", "1", 3, "A"}},
     {{3, "Mine"}},
     {{"/k/a", "2", true, 3, "Theirs"}},
     V{"conflict 3 kept Mine lost Theirs", "update /k/a@2 Mine", "state /k/a@2 3"},
     ConflictRule::Local},
    {"both changed to the same text: linked, no conflict",
     {{"/k/a", "1", 3, "A"}},
     {{3, "Same"}},
     {{"/k/a", "2", true, 3, "Same"}},
     V{"state /k/a@2 3"}},
    {"moved on the server, edited here: both kept",
     {{"/k/a", "1", 3, "A"}},
     {{3, "A here"}},
     {{"/k/a", "2", true, 8, "A"}},
     V{"upload 3 A here", "write 8 A", "state /k/a@2 8"}},

    // ---- The guard --------------------------------------------------------------------
    {"an empty listing while the state knows events stops the run",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}},
     {{3, "A"}, {4, "B"}},
     {},
     V{"guard"}},
    {"more than half of the synced events deleted at once stops the run",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}, {"/k/c", "1", 5, "C"}},
     {{5, "C"}},
     {{"/k/a", "1", false, 0, ""}, {"/k/b", "1", false, 0, ""}, {"/k/c", "1", false, 0, ""}},
     V{"delete /k/a@1", "delete /k/b@1", "guard", "state /k/c@1 5"}},
    {"--force goes past the guard",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}},
     {{3, "A"}, {4, "B"}},
     {},
     V{"erase 3", "erase 4"},
     ConflictRule::Server,
     true},
    {"the guard counts deletions on both sides together",
     {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}, {"/k/c", "1", 5, "C"}},
     {{4, "B"}, {5, "C"}},
     {{"/k/a", "1", false, 0, ""}, {"/k/c", "1", false, 0, ""}},
     V{"delete /k/a@1", "erase 4", "guard", "state /k/c@1 5"}},
};

// The guard cases count deletions on both sides together against the synced events: 1 of 3 passes,
// 2 of 3 is more than half and sets the guard. In that case the plan still lists its deletions
// beside the guard, so having actions does not mean that the plan may be carried out. An empty
// listing while events are known gives the guard alone, and force lifts it; the case deleted on
// both sides needs force for that reason, as its listing is empty too.
TEST(SyncPlanner, DecidesEachCaseOfTheTable) {
    for (const Case& c : kCases) {
        V expected = c.expected;
        std::sort(expected.begin(), expected.end());
        // EXPECT and not ASSERT, so one wrong decision does not hide the cases after it; the name
        // tells which row failed.
        EXPECT_EQ(lines(planOf(c)), expected) << c.name;
    }
}

// Checks the before text, which lines() leaves out. /k/a is missing from the listing while slot 3
// still holds its text, so the one local change is an erasure of slot 3.
TEST(SyncPlanner, ALocalErasureExpectsTheTextItSaw) {
    const Case c{"",
                 {{"/k/a", "1", 3, "A"}, {"/k/b", "1", 4, "B"}, {"/k/c", "1", 5, "C"}},
                 {{3, "A"}, {4, "B"}, {5, "C"}},
                 {{"/k/b", "1", false, 0, ""}, {"/k/c", "1", false, 0, ""}},
                 {}};
    const Plan p = planOf(c);
    ASSERT_EQ(p.localChanges.size(), 1u);
    // The whole 32 bytes with their padding are expected, not the trimmed text.
    EXPECT_EQ(p.localChanges[0].before, text("A"));
    EXPECT_FALSE(p.localChanges[0].after);
}

}  // namespace
}  // namespace korvelda::sync
