// A WebDAV multistatus reply (RFC 4918) as the sync reads it: for each response its href,
// status, ETag and calendar data, and the collection's sync token (RFC 6578). Pure: the
// reply's bytes in, the values or why they do not parse out. No entity is expanded and no
// DTD or network resource is loaded.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvelda::sync {

struct DavResponse {
    std::string href;  // as the server wrote it, percent-escapes decoded, a URL cut to its path
    int status = 200;  // the response's own status, else its first propstat's 2xx one, else 404
    std::string etag;  // DAV:getetag, quotes kept
    std::optional<std::string> calendarData;  // CALDAV:calendar-data
    bool collection = false;                  // DAV:resourcetype holds DAV:collection
    std::string syncToken;                    // DAV:sync-token as a property
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::string syncToken;  // the multistatus's own DAV:sync-token (a sync-collection reply)
};

struct MultistatusError {
    std::string message;
};

// At most this many responses are read: a listing larger than any book is refused.
inline constexpr std::size_t kMaxResponses = 200000;

std::variant<Multistatus, MultistatusError> parseMultistatus(std::string_view xml);

// The path of an href: "https://host/a/b" and "/a/b" give "/a/b"; "%40" is decoded.
std::string hrefPath(std::string_view href);

}  // namespace korvelda::sync
