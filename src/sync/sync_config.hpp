// sync.conf: where the collection is and how to sign in, as `key = value` lines with `#`
// comments. The reader is pure: the file's text in, the settings or why they are refused out.
// A password never stands in the file: a key that would hold one is refused.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvelda::sync {

enum class ConflictRule {
    Server,  // both sides changed an appointment: the server's text takes the slot
    Local,   // ... the organiser's text stays and goes to the server
};

struct SyncConfig {
    std::string url;              // the collection, http:// or https://, ending in '/'
    std::string user;             // empty: no sign-in
    std::string passwordCommand;  // run through the shell, first line of its output
    std::string caFile;           // an extra CA for a self-signed server
    ConflictRule conflict = ConflictRule::Server;
    int connectTimeout = 10;  // seconds
    // Seconds for the whole run: a first sync of a large book into a slow server may need
    // more (it goes on where it stopped at the next run).
    int runTimeout = 300;
};

struct ConfigError {
    std::string message;  // "sync.conf line 3: ..." (never a value that may be secret)
};

std::variant<SyncConfig, ConfigError> parseSyncConfig(std::string_view text);

// The parts of an http(s) URL that the checks need.
struct UrlParts {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // without brackets for IPv6
    std::string path;    // from the first '/', "/" when none
};
std::optional<UrlParts> splitUrl(std::string_view url);

// 127.0.0.0/8, ::1 and "localhost": names that never leave the machine.
bool isLoopbackHost(std::string_view host);

// The login and password for host in a .netrc text (the "machine" entry, else "default");
// nullopt when there is none.
struct NetrcEntry {
    std::string login;
    std::string password;
};
std::optional<NetrcEntry> netrcEntryFor(std::string_view netrcText, std::string_view host);

}  // namespace korvelda::sync
