/*
 * Reads two small text formats, the key = value settings of the sync and the .netrc sign-in
 * entries, from text already in memory. parseSyncConfig() goes line by line and gives up at the
 * first line it cannot accept; the checks on the url wait until all lines are read, because some
 * of them concern several keys at once. splitUrl() and isLoopbackHost() serve those checks.
 * Nothing here touches a file, and the settings and entries returned own their strings.
 */
#include "sync/sync_config.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace korvelda::sync {

namespace {

// The carriage return counts as a blank so that a file with CRLF line ends reads the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Keys whose values would be secrets: refused, whatever their spelling.
bool holdsSecret(const std::string& key) {
    // This key contains "pass" but names a command, so it must get out before the search. Any
    // other key with one of the words in it is refused, db-token as well as passwd.
    if (key == "password-command") return false;
    for (const char* word : {"pass", "secret", "token", "pwd", "credential", "apikey", "api-key"}) {
        if (key.find(word) != std::string::npos) return true;
    }
    return false;
}

std::optional<int> seconds(std::string_view value) {
    int n = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The number must fill the whole value: 30 is taken, while 30s, an empty value, 0 and 86401
    // are not.
    if (ec != std::errc{} || end != value.data() + value.size() || n < 1 || n > 86400) {
        return std::nullopt;
    }
    return n;
}

ConfigError lineError(int line, const std::string& what) {
    return {"sync.conf line " + std::to_string(line) + ": " + what};
}

}  // namespace

std::optional<UrlParts> splitUrl(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    UrlParts parts;
    parts.scheme = lower(url.substr(0, colon));
    if (parts.scheme != "http" && parts.scheme != "https") return std::nullopt;
    std::string_view rest = url.substr(colon + 3);
    // A query or fragment can follow the host without any slash, so all three marks end the
    // authority.
    const std::size_t slash = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, slash);
    parts.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // user info
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Inside brackets the colons belong to the IPv6 address, so the port is not looked for
        // there: [::1]:8443 gives ::1.
        parts.host = lower(authority.substr(1, close - 1));
    } else {
        parts.host = lower(authority.substr(0, authority.find(':')));
    }
    if (parts.host.empty()) return std::nullopt;
    return parts;
}

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // 127.a.b.c in dotted decimal
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::string_view rest = host;
    while (!rest.empty()) {
        const std::size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        int n = -1;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (ec != std::errc{} || end != part.data() + part.size() || n < 0 || n > 255) {
            return false;
        }
        ++parts;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
        // A dot at the very end would otherwise go unnoticed, as the loop ends on an empty rest.
        if (rest.empty()) return false;
    }
    return parts == 4;
}

std::variant<SyncConfig, ConfigError> parseSyncConfig(std::string_view text) {
    SyncConfig config;
    int lineNumber = 0;
    bool sawUrl = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // The first = splits the line, so a value such as a shell command may hold more of them.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return lineError(lineNumber, "expected key = value");
        const std::string key = lower(trim(line.substr(0, eq)));
        const std::string value(trim(line.substr(eq + 1)));
        // Asked before the known keys are tried, so a refused key gets this message and not
        // "unknown key"; the message names the key and leaves the value out.
        if (holdsSecret(key)) {
            return lineError(lineNumber, "a password may not be written in sync.conf (key \"" +
                                             key + "\"); use password-command or ~/.netrc instead");
        }
        if (key == "url") {
            config.url = value;
            sawUrl = true;
        } else if (key == "user") {
            config.user = value;
        } else if (key == "password-command") {
            config.passwordCommand = value;
        } else if (key == "ca-file") {
            config.caFile = value;
        } else if (key == "conflict") {
            if (value == "server") {
                config.conflict = ConflictRule::Server;
            } else if (value == "local") {
                config.conflict = ConflictRule::Local;
            } else {
                return lineError(lineNumber, "conflict is server or local");
            }
        } else if (key == "connect-timeout" || key == "timeout") {
            const auto n = seconds(value);
            if (!n) return lineError(lineNumber, key + " is a number of seconds from 1 to 86400");
            (key == "timeout" ? config.runTimeout : config.connectTimeout) = *n;
        } else {
            return lineError(lineNumber, "unknown key \"" + key + "\"");
        }
    }
    // A key given twice keeps its last value, so an empty url line after a good one ends here too.
    if (!sawUrl || config.url.empty()) return ConfigError{"sync.conf: no url"};
    const auto url = splitUrl(config.url);
    if (!url) {
        return ConfigError{
            "sync.conf: url must be http:// or https:// with a host and no user or password in "
            "it"};
    }
    if (config.url.find_first_of("?#") != std::string::npos) {
        return ConfigError{"sync.conf: url may not hold a query or fragment"};
    }
    // The engine compares this string with the url in the state, so both spellings must come out
    // alike.
    if (config.url.back() != '/') config.url += '/';
    // Checked after the loop because url and password-command may stand in either order.
    if (url->scheme == "http" && !config.passwordCommand.empty() && !isLoopbackHost(url->host)) {
        return ConfigError{
            "sync.conf: a password goes over plain http:// only to this machine "
            "(127.0.0.1, ::1, localhost); use https://"};
    }
    return config;
}

// The text is first cut into tokens, then the tokens are walked with current pointing at the entry
// that login and password fill.
std::optional<NetrcEntry> netrcEntryFor(std::string_view text, std::string_view host) {
    // Tokens separated by blanks; "machine NAME", "default", "login X", "password Y",
    // "macdef" (skipped to the next blank line).
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        // Only a # at the start of a token opens a comment; a password like ab#cd stays whole.
        if (text[i] == '#') {  // a comment to the end of the line
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        tokens.push_back(text.substr(start, i - start));
        if (tokens.back() == "macdef") {
            tokens.pop_back();
            // The macro's name and body go unread. Without a blank line after it the rest of the
            // text is taken as the macro.
            const std::size_t blank = text.find("\n\n", i);
            i = blank == std::string_view::npos ? text.size() : blank + 2;
        }
    }
    std::optional<NetrcEntry> found, fallback;
    NetrcEntry* current = nullptr;
    NetrcEntry scratch;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        if (token == "machine" && t + 1 < tokens.size()) {
            // The name is consumed whether it matches or not. After the first match, further
            // entries for the host go to scratch and cannot change it.
            const bool match = lower(tokens[++t]) == lower(host) && !found;
            if (match) {
                found.emplace();
                current = &*found;
            } else {
                current = &scratch;
            }
        } else if (token == "default") {
            if (!fallback) {
                fallback.emplace();
                current = &*fallback;
            } else {
                current = &scratch;
            }
        } else if ((token == "login" || token == "password") && t + 1 < tokens.size()) {
            // Taken even when no entry is open, so that a value spelled like a keyword is not read
            // as one.
            const std::string_view value = tokens[++t];
            if (current) (token == "login" ? current->login : current->password) = value;
        }
    }
    if (found) return found;
    return fallback;
}

}  // namespace korvelda::sync
