// The sync's HTTP through libcurl: one handle, so one connection kept alive from the first
// request to the last; credentials sent with the first request (Basic, no 401 round trip);
// no redirects followed; certificates verified (with an extra CA file when given); an empty
// Expect: header; every request bounded by the connect timeout and by what is left of the
// whole run's time; a 5xx answer tried twice more after a pause (its Retry-After, else 1 s
// and then 2 s) while the run's time allows.
#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "sync/transport.hpp"

namespace korvelda::platform {

struct CurlSettings {
    std::string user;
    std::string password;  // kept only in libcurl's handle
    std::string caFile;
    int connectTimeout = 10;  // seconds
    int runTimeout = 300;     // seconds, for every request of the run together
};

class CurlTransport final : public sync::Transport {
  public:
    explicit CurlTransport(const CurlSettings& settings);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    sync::HttpResult send(const sync::HttpRequest& request) override;

  private:
    sync::HttpResult sendOnce(const sync::HttpRequest& request, int& retryAfter);

    struct Handle;
    std::unique_ptr<Handle> handle_;
    CurlSettings settings_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace korvelda::platform
