// A CalDAV collection in memory, as the sync's transport: PROPFIND, the sync-collection and
// calendar-multiget REPORTs, PUT and DELETE with their preconditions, MKCALENDAR. Its tokens
// count the collection's changes; a phone's edits go straight into it.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sync/transport.hpp"

namespace korvelda::sync::testing {

class FakeDav : public Transport {
  public:
    static constexpr const char* kBase = "http://127.0.0.1:5232";
    static constexpr const char* kCollection = "/me/k/";

    bool exists = true;
    bool refuseTokens = false;  // the sync-collection report answers 403
    // Asked first for every request: a result to give instead of the fake's own.
    std::function<std::optional<HttpResult>(const HttpRequest&)> intercept;
    std::vector<std::string> log;  // "METHOD path" of every request

    struct Item {
        std::string body;
        std::string etag;
    };
    std::map<std::string, Item> items;  // by href

    // A change made by another client.
    void put(const std::string& href, const std::string& body) { store(href, body); }
    void remove(const std::string& href) {
        items.erase(href);
        changed(href);
    }

    HttpResult send(const HttpRequest& r) override;

  private:
    void store(const std::string& href, const std::string& body);
    void changed(const std::string& href) { changes_.push_back({++version_, href}); }
    std::string token() const { return "tok" + std::to_string(version_); }

    int version_ = 0;
    std::vector<std::pair<int, std::string>> changes_;
};

}  // namespace korvelda::sync::testing
