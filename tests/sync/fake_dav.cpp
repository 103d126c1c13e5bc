/*
 * Answers requests from the items in memory, choosing by the method and, for a REPORT, by the
 * report name found in the body. Each stored or removed item is numbered in changes_, and that one
 * counter makes both the ETags and the sync tokens, so a client that hands a token back learns
 * which hrefs changed after it. Request bodies are searched as plain text with the d: prefix, not
 * parsed as XML, so the sync has to write its tags in just that form.
 */
#include "fake_dav.hpp"

#include <set>

namespace korvelda::sync::testing {

namespace {

// Returns the text between the next open and close at or after from, and moves from to the close
// tag so that a further call finds the next pair. When no open is left, from becomes npos, which
// tells "none" apart from an empty text.
std::string between(const std::string& s, const std::string& open, const std::string& close,
                    std::size_t& from) {
    const std::size_t a = s.find(open, from);
    if (a == std::string::npos) {
        from = std::string::npos;
        return "";
    }
    const std::size_t b = s.find(close, a + open.size());
    from = b;
    return s.substr(a + open.size(), b - a - open.size());
}

// A raw < or & in a calendar's text would break the XML around it.
std::string escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    return out;
}

std::string propResponse(const std::string& href, const std::string& props) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

HttpResponse multistatus(const std::string& inner) {
    return {207,
            "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\">" +
                inner + "</d:multistatus>",
            ""};
}

}  // namespace

void FakeDav::store(const std::string& href, const std::string& body) {
    // The counter goes up first, so the ETag carries the number of this very change: the first
    // store gives "v1", with the quotes as part of the value.
    changed(href);
    items[href] = {body, "\"v" + std::to_string(version_) + "\""};
}

HttpResult FakeDav::send(const HttpRequest& r) {
    // What follows the base address is the path, which is compared with the hrefs as it stands,
    // without percent-decoding. The URL must begin with kBase.
    const std::string path = r.url.substr(std::string(kBase).size());
    // Logged before intercept is asked, so a request that a test answers itself is in the log too.
    log.push_back(r.method + " " + path);
    if (intercept) {
        if (auto result = intercept(r)) return *result;
    }
    // Stands before the check of exists, or a missing collection could never be made.
    if (r.method == "MKCALENDAR") {
        exists = true;
        return HttpResponse{201, "", ""};
    }
    if (!exists) return HttpResponse{404, "", ""};
    if (r.method == "PROPFIND") {
        std::string inner = propResponse(kCollection,
                                         "<d:resourcetype><d:collection/>"
                                         "</d:resourcetype><d:sync-token>" +
                                             token() + "</d:sync-token>");
        if (r.depth == "1") {
            for (const auto& [href, item] : items) {
                inner += propResponse(href, "<d:getetag>" + item.etag + "</d:getetag>");
            }
        }
        return multistatus(inner);
    }
    if (r.method == "REPORT" && r.body.find("sync-collection") != std::string::npos) {
        std::size_t at = 0;
        const std::string given = between(r.body, "<d:sync-token>", "</d:sync-token>", at);
        // A token that does not begin with "tok", an empty one included, is refused like an
        // outdated one.
        if (refuseTokens || given.rfind("tok", 0) != 0) return HttpResponse{403, "", ""};
        const int since = std::stoi(given.substr(3));
        // The set folds several changes of one href into one response. With changes 1 a, 2 b, 3 a,
        // 4 a and the token tok2, only a is reported, once, in its present condition, or as 404 if
        // it is gone.
        std::set<std::string> hrefs;
        for (const auto& [v, href] : changes_) {
            if (v > since) hrefs.insert(href);
        }
        std::string inner;
        for (const std::string& href : hrefs) {
            const auto it = items.find(href);
            inner += it == items.end()
                         ? "<d:response><d:href>" + href +
                               "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>"
                         : propResponse(href, "<d:getetag>" + it->second.etag + "</d:getetag>");
        }
        return multistatus(inner + "<d:sync-token>" + token() + "</d:sync-token>");
    }
    if (r.method == "REPORT" && r.body.find("calendar-multiget") != std::string::npos) {
        std::string inner;
        for (std::size_t at = 0;;) {
            const std::string href = between(r.body, "<d:href>", "</d:href>", at);
            if (at == std::string::npos) break;
            const auto it = items.find(href);
            inner += it == items.end()
                         ? "<d:response><d:href>" + href +
                               "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>"
                         : propResponse(href, "<d:getetag>" + it->second.etag +
                                                  "</d:getetag><c:calendar-data>" +
                                                  escaped(it->second.body) + "</c:calendar-data>");
        }
        return multistatus(inner);
    }
    const auto it = items.find(path);
    if (r.method == "GET") {
        if (it == items.end()) return HttpResponse{404, "", ""};
        return HttpResponse{200, it->second.body, it->second.etag};
    }
    if (r.method == "PUT") {
        // If-None-Match guards a creation and If-Match an overwrite; a PUT with neither goes
        // through unconditionally.
        if (r.ifNoneMatchAny && it != items.end()) return HttpResponse{412, "", ""};
        if (!r.ifMatch.empty() && (it == items.end() || it->second.etag != r.ifMatch)) {
            return HttpResponse{412, "", ""};
        }
        const bool created = it == items.end();
        store(path, r.body);
        // The new ETag goes back with the reply, so the client can make its next conditional
        // request without a GET.
        return HttpResponse{created ? 201 : 204, "", items[path].etag};
    }
    if (r.method == "DELETE") {
        // A missing item is 404 here even with If-Match, while a PUT with If-Match answers 412 for
        // it.
        if (it == items.end()) return HttpResponse{404, "", ""};
        if (!r.ifMatch.empty() && it->second.etag != r.ifMatch) return HttpResponse{412, "", ""};
        // remove() also records the change, so the next sync-collection report lists the href as
        // 404.
        remove(path);
        return HttpResponse{204, "", ""};
    }
    return HttpResponse{405, "", ""};
}

}  // namespace korvelda::sync::testing
