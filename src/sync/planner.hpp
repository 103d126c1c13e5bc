// The sync's decisions, as a pure function: the state of the last sync, the book as the month
// files hold it and the server's listing in, the actions and the state they lead to out.
//
// First sync (no state): nothing is deleted. The same text in the same slot on both sides is
// linked; a server event fills its slot when that is empty, otherwise it stays the server's
// alone; every local appointment not linked is uploaded.
// Later syncs: a change on one side is carried to the other; an appointment erased here is
// deleted on the server, an event deleted there is erased here; an edit wins over a deletion
// on either side. When both sides changed one appointment in place, the conflict rule picks
// the text that takes the slot and the other text is recorded as a conflict. An event moved
// on the server while its appointment was edited here keeps both: the edit is uploaded as an
// event of its own.
// Server events that fill no slot (all-day, recurring, out of hours, cancelled, or a slot
// another event holds: the lowest href wins) are the server's alone, never changed.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sync/event_mapping.hpp"
#include "sync/sync_config.hpp"
#include "sync/sync_state.hpp"

namespace korvelda::sync {

// The appointments of the book: every slot in use with its 32 text bytes.
using LocalBook = std::map<SlotKey, SlotBytes>;

// One event of the server's complete listing.
struct ServerEvent {
    std::string href;
    std::string etag;
    // Fetched in this run (new, or its ETag differs from the state's): `mapped` says what it
    // is. Otherwise the event is as the state knows it.
    bool fetched = false;
    MappedEvent mapped;
};

struct PlanInput {
    const SyncState& state;  // empty events and url for a first sync
    const LocalBook& local;
    const std::vector<ServerEvent>& server;
    ConflictRule rule = ConflictRule::Server;
    bool force = false;
};

struct Upload {  // a new event for a local appointment
    SlotKey slot;
    SlotBytes text;
};
struct Update {  // the SUMMARY of a server event changed, with If-Match
    std::string href;
    std::string etag;
    SlotKey slot;
    SlotBytes text;
};
struct ServerDelete {  // with If-Match
    std::string href;
    std::string etag;
};
struct LocalChange {  // a slot of the book written (after) or erased (no after)
    SlotKey slot;
    std::optional<SlotBytes> before;  // what the slot held when planned
    std::optional<SlotBytes> after;
};
struct Conflict {
    SlotKey slot;
    SlotBytes kept;  // the text that takes the slot (and the server)
    SlotBytes lost;  // the text written to the conflicts file
    bool serverWon = true;
};

struct Plan {
    std::vector<Upload> uploads;
    std::vector<Update> updates;
    std::vector<ServerDelete> serverDeletes;
    std::vector<LocalChange> localChanges;
    std::vector<Conflict> conflicts;
    // The state's events once every action is done; the uploads add theirs, the updates
    // take the ETag of their PUT.
    std::map<std::string, StateEntry> events;
    int leftToServer = 0;  // server events that fill no slot
    // Why the run must stop unless forced: an empty listing while the state knows events,
    // or more than half of Korvelda's events deleted at once.
    std::optional<std::string> guard;

    bool changesNothing() const {
        return uploads.empty() && updates.empty() && serverDeletes.empty() &&
               localChanges.empty() && conflicts.empty();
    }
};

Plan planSync(const PlanInput& input);

}  // namespace korvelda::sync
