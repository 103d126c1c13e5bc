// How the sync speaks HTTP: one request at a time over a connection the transport keeps. The
// real one (libcurl) is platform code; tests give their own.
#pragma once
#include <string>
#include <variant>

namespace korvelda::sync {

struct HttpRequest {
    std::string method;  // GET, PUT, DELETE, PROPFIND, REPORT, MKCALENDAR
    std::string url;     // absolute
    std::string body;
    std::string contentType;      // with the body
    std::string depth;            // the Depth header, when not empty
    std::string ifMatch;          // an ETag, when not empty
    bool ifNoneMatchAny = false;  // If-None-Match: * (create, never replace)
};

struct HttpResponse {
    int status = 0;
    std::string body;
    std::string etag;  // the ETag header, when the reply has one
};

// The request never got a complete reply: the server cannot be reached, the reply was cut
// short or too slow, and so on (a status, however bad, is a response).
struct TransportFailure {
    std::string reason;  // one line, nothing secret in it
};

using HttpResult = std::variant<HttpResponse, TransportFailure>;

class Transport {
  public:
    virtual ~Transport() = default;
    virtual HttpResult send(const HttpRequest& request) = 0;
};

}  // namespace korvelda::sync
