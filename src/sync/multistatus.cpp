/*
 * Parses a WebDAV reply with libxml2 and walks its tree into plain values. parseMultistatus goes
 * over the root's children, and for each response gathers the href, its own status and the
 * properties of its successful propstat blocks, which readProps copies out. Elements are
 * recognised by is and unknown ones are passed over, but a response without an href or an
 * oversized listing fails the whole reply. The result holds copies, so nothing in it depends on
 * the XML tree, which is freed on return.
 */
#include "sync/multistatus.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace korvelda::sync {

namespace {

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

constexpr const char* kDav = "DAV:";
constexpr const char* kCalDav = "urn:ietf:params:xml:ns:caldav";

// Compares the namespace address, not the prefix: D:href and x:href are the same element when both
// prefixes stand for DAV:.
bool is(const xmlNode* node, const char* ns, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Joins the direct text and CDATA children, since a parser may split one value over several nodes;
// text inside nested elements is not included.
std::string textOf(const xmlNode* node) {
    std::string out;
    for (const xmlNode* c = node->children; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content) {
            out += reinterpret_cast<const char*>(c->content);
        }
    }
    return out;
}

std::string trimmed(std::string s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// "HTTP/1.1 404 Not Found" gives 404; 0 when there is no such code.
int statusCode(const std::string& line) {
    const std::size_t blank = line.find(' ');
    // Three characters must follow the first blank: in "HTTP/1.1 404" the blank is at 8 and 8 + 4
    // equals the length 12, which passes, while "HTTP/1.1 40" gives 0.
    if (blank == std::string::npos || blank + 4 > line.size()) return 0;
    int code = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Fields whose property is absent keep their value, so several successful propstat blocks add up
// in one response. Calendar data is kept untrimmed, and an empty element still sets it, to an
// empty string.
void readProps(const xmlNode* prop, DavResponse& r) {
    for (const xmlNode* p = prop->children; p; p = p->next) {
        if (is(p, kDav, "getetag")) {
            r.etag = trimmed(textOf(p));
        } else if (is(p, kCalDav, "calendar-data")) {
            r.calendarData = textOf(p);
        } else if (is(p, kDav, "sync-token")) {
            r.syncToken = trimmed(textOf(p));
        } else if (is(p, kDav, "resourcetype")) {
            for (const xmlNode* t = p->children; t; t = t->next) {
                if (is(t, kDav, "collection")) r.collection = true;
            }
        }
    }
}

}  // namespace

std::string hrefPath(std::string_view href) {
    const std::size_t scheme = href.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t slash = href.find('/', scheme + 3);
        href = slash == std::string_view::npos ? std::string_view("/") : href.substr(slash);
    }
    std::string out;
    for (std::size_t i = 0; i < href.size(); ++i) {
        // "%40" gives 4 * 16 + 0 = 64, the sign @. An escape that is cut off or has a non-hex
        // digit is copied as it stands.
        if (href[i] == '%' && i + 2 < href.size()) {
            const int hi = hexValue(href[i + 1]), lo = hexValue(href[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += href[i];
    }
    return out;
}

std::variant<Multistatus, MultistatusError> parseMultistatus(std::string_view xml) {
    // xmlReadMemory takes the length as an int, so the size must be checked before the cast below.
    if (xml.size() > static_cast<std::size_t>(INT32_MAX)) {
        return MultistatusError{"the reply is too large"};
    }
    // No entities substituted, no DTD loaded, nothing fetched from the network, no error
    // text written to standard error.
    Doc doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "reply.xml", nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) return MultistatusError{"the server's reply is not XML"};
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!is(root, kDav, "multistatus")) {
        return MultistatusError{"the server's reply is not a WebDAV multistatus"};
    }
    Multistatus out;
    for (const xmlNode* n = root->children; n; n = n->next) {
        if (is(n, kDav, "sync-token")) {
            out.syncToken = trimmed(textOf(n));
            continue;
        }
        if (!is(n, kDav, "response")) continue;
        // Refused rather than cut, so that a partial listing cannot pass for a complete one.
        if (out.responses.size() >= kMaxResponses) {
            return MultistatusError{"the server's listing is too large"};
        }
        DavResponse r;
        bool sawHref = false;
        int ownStatus = 0, okStatus = 0;
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (is(c, kDav, "href") && !sawHref) {
                r.href = hrefPath(trimmed(textOf(c)));
                sawHref = true;
            } else if (is(c, kDav, "status")) {
                ownStatus = statusCode(trimmed(textOf(c)));
            } else if (is(c, kDav, "propstat")) {
                // Status and prop may come in either order, so both are collected before the code
                // decides whether the properties count.
                int code = 0;
                const xmlNode* prop = nullptr;
                for (const xmlNode* s = c->children; s; s = s->next) {
                    if (is(s, kDav, "status")) code = statusCode(trimmed(textOf(s)));
                    if (is(s, kDav, "prop")) prop = s;
                }
                if (code >= 200 && code < 300 && prop) {
                    readProps(prop, r);
                    if (!okStatus) okStatus = code;
                }
            }
        }
        if (!sawHref || r.href.empty()) {
            return MultistatusError{"a response of the server's reply has no href"};
        }
        // The response's own status wins. Without one, propstats of 404 and 200 give 200, and a
        // lone 404 propstat gives 404.
        r.status = ownStatus ? ownStatus : okStatus ? okStatus : 404;
        out.responses.push_back(std::move(r));
    }
    return out;
}

}  // namespace korvelda::sync
