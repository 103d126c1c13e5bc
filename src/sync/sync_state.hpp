// What the last sync left: the collection, its sync token, and each event Korvelda knows on
// the server (its href, ETag, the slot it fills and a hash of the text both sides agreed
// on). Saved as a small text file beside the month files, replaced whole by an atomic save:
// after a crash at any point it is the old state or the new one, never half of each.
#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvelda::sync {

inline constexpr const char* kStateFileName = ".korvelda-sync.state";
inline constexpr int kStateVersion = 1;
// The state of a book of ten years (7,000 events) is some 1.1 MB; no state comes near this.
inline constexpr std::size_t kStateFileMaxSize = std::size_t{64} << 20;

// A half-hour slot of the book: a day and its slot 1..22.
struct SlotKey {
    int year = 0, month = 0, day = 0, slot = 0;
    auto operator<=>(const SlotKey&) const = default;
};
// "2026-12-31 14:30"
std::string slotKeyText(const SlotKey& key);

// A 64-bit FNV-1a hash of a text: what the state keeps of an appointment, never the text.
std::uint64_t textHash(std::string_view text);

struct StateEntry {
    std::string etag;
    // The slot the event fills; none for an event that is the server's alone (all-day,
    // recurring, out of hours, ...), kept only so that an unchanged one is not fetched again.
    std::optional<SlotKey> slot;
    std::uint64_t hash = 0;  // of the slot text both sides had at the last sync
    bool operator==(const StateEntry&) const = default;
};

struct SyncState {
    std::string url;                           // the collection these entries belong to
    std::string token;                         // the sync token; empty when the server gave none
    std::map<std::string, StateEntry> events;  // by href (its path on the server)
    bool operator==(const SyncState&) const = default;
};

// The file's text: "korvelda-sync-state 1", then "url", "token" and one "event" line each,
// fields separated by blanks and written with %XX for blanks, '%' and control bytes.
std::string encodeState(const SyncState& state);

struct StateError {
    std::string message;  // what is wrong, with the line number
};
// The state a file's text holds; an error for anything it did not write (another version, a
// line cut short, a field out of range).
std::variant<SyncState, StateError> parseState(std::string_view text);

}  // namespace korvelda::sync
