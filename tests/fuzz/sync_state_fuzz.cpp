// Sync state files of any bytes: the reader never fails on them other than with an error,
// and a state it reads writes back as a file that reads as the same state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_check.hpp"
#include "sync/sync_state.hpp"

using namespace korvelda::sync;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseState(text);
    const auto* state = std::get_if<SyncState>(&parsed);
    if (!state) return 0;
    for (const auto& [href, entry] : state->events) {
        FUZZ_CHECK(!href.empty(), "every event has an href");
        if (entry.slot) FUZZ_CHECK(entry.slot->slot >= 1 && entry.slot->slot <= 22, "a slot 1..22");
    }
    const std::string written = encodeState(*state);
    const auto again = parseState(written);
    FUZZ_CHECK(std::holds_alternative<SyncState>(again), "what is written reads back");
    FUZZ_CHECK(std::get<SyncState>(again) == *state, "the same state");
    FUZZ_CHECK(encodeState(std::get<SyncState>(again)) == written, "writing is stable");
    return 0;
}
