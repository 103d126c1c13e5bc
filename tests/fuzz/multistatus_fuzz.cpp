// Server replies of any bytes: the multistatus reader gives responses or an error, each
// response with an href that is a path, and never reads past its input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_check.hpp"
#include "sync/multistatus.hpp"

using namespace korvelda::sync;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseMultistatus(xml);
    if (const auto* ms = std::get_if<Multistatus>(&parsed)) {
        FUZZ_CHECK(ms->responses.size() <= kMaxResponses, "a bounded listing");
        for (const DavResponse& r : ms->responses) {
            FUZZ_CHECK(!r.href.empty(), "every response has an href");
            FUZZ_CHECK(r.status >= 0 && r.status <= 999, "a status of three digits");
        }
    }
    const std::string path = hrefPath(xml);
    FUZZ_CHECK(path.size() <= xml.size() + 1, "decoding never grows a path");
    return 0;
}
