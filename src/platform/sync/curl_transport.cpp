/*
 * Sends one HTTP request at a time through a single libcurl handle and turns the outcome into a
 * response or a transport failure. send() calls sendOnce() up to three times; each call sets the
 * handle's options anew and gathers the answer in a local Reply, which onBody and onHeader fill
 * while curl_easy_perform runs. Transfers and the pauses between them draw on one deadline, fixed
 * when the transport is constructed. The calls share the handle and its error buffer without a
 * lock, so a transport serves one thread at a time.
 */
#include "platform/sync/curl_transport.hpp"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>

namespace korvelda::platform {

namespace {

// No reply of a CalDAV server to this program comes near this size.
constexpr std::size_t kMaxReplySize = std::size_t{512} << 20;
constexpr int kRetries = 2;
constexpr int kMaxRetryAfter = 60;  // seconds

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

struct Reply {
    std::string body;
    std::string etag;
    // Seconds asked for by the server; -1 means the reply named none that could be read.
    int retryAfter = -1;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body. Returning a count other than n makes it abort the
// transfer, and tooLarge then lets sendOnce name the real cause. The size is tested before the
// append, so body never grows past the limit.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const std::size_t n = size * count;
    if (reply->body.size() + n > kMaxReplySize) {
        reply->tooLarge = true;
        return 0;
    }
    reply->body.append(data, n);
    return n;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {  // a new reply (after a 100 Continue, say)
        // Headers of an interim reply must not pass for those of the final one, so both fields
        // start afresh at each status line.
        reply->etag.clear();
        reply->retryAfter = -1;
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    const std::string_view name = line.substr(0, colon), value = trim(line.substr(colon + 1));
    // Header names match in any case. The length is compared first because name is a view without
    // a terminating zero, and it also keeps longer names that start alike from matching.
    if (name.size() == 4 && strncasecmp(name.data(), "etag", 4) == 0) {
        reply->etag = std::string(value);
    } else if (name.size() == 11 && strncasecmp(name.data(), "retry-after", 11) == 0) {
        int seconds = 0;
        bool digits = !value.empty();
        for (const char c : value) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            // The cap keeps a long run of digits from overflowing the int: at most 1000000 * 10 +
            // 9 is computed before it is cut back. "120" goes 1, 12, 120.
            seconds = std::min(seconds * 10 + (c - '0'), 1000000);
        }
        // An HTTP date is not followed: the usual pause is taken instead.
        if (digits) reply->retryAfter = seconds;
    }
    return n;
}

}  // namespace

// Owns the easy handle and the error buffer together, since libcurl keeps a pointer to the buffer
// between calls. It is complete before the transport's destructor below, which unique_ptr needs in
// order to delete it.
struct CurlTransport::Handle {
    CURL* curl = nullptr;
    std::array<char, CURL_ERROR_SIZE> error{};
    Handle() : curl(curl_easy_init()) {}
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

CurlTransport::CurlTransport(const CurlSettings& settings)
    : handle_(std::make_unique<Handle>()),
      settings_(settings),
      deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(settings.runTimeout)) {}

CurlTransport::~CurlTransport() = default;

sync::HttpResult CurlTransport::send(const sync::HttpRequest& request) {
    for (int attempt = 0;; ++attempt) {
        int retryAfter = -1;
        sync::HttpResult result = sendOnce(request, retryAfter);
        const auto* response = std::get_if<sync::HttpResponse>(&result);
        // Only a 5xx answer is tried again. A transport failure or any lower status goes straight
        // back, and so does the third answer, whatever it is.
        if (!response || response->status < 500 || attempt == kRetries) return result;
        // Without a Retry-After the pause is 1 << 0 = 1 s, then 1 << 1 = 2 s. A Retry-After of 300
        // is cut to 60, and one of 0 means trying again at once.
        const int pause = retryAfter >= 0 ? std::min(retryAfter, kMaxRetryAfter) : 1 << attempt;
        // When the pause would use up the run's time, the caller gets the server's own 5xx answer
        // now instead of a timeout later.
        if (std::chrono::steady_clock::now() + std::chrono::seconds(pause) >= deadline_) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::seconds(pause));
    }
}

sync::HttpResult CurlTransport::sendOnce(const sync::HttpRequest& request, int& retryAfter) {
    CURL* curl = handle_->curl;
    if (!curl) return sync::TransportFailure{"cannot start libcurl"};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    // This must be caught here: libcurl takes a timeout of 0 as no limit at all.
    if (left.count() <= 0) {
        return sync::TransportFailure{"the sync took longer than its " +
                                      std::to_string(settings_.runTimeout) +
                                      " s (timeout in sync.conf)"};
    }
    // A reset keeps the connection and its cache; every option is set again below.
    curl_easy_reset(curl);
    Reply reply;
    Slist headers;
    const auto add = [&](const std::string& header) {
        // The append returns the head of the list, which for a list already begun is the pointer
        // held now. Ownership is therefore released before the reset, which would otherwise free
        // the list it is about to keep.
        curl_slist* next = curl_slist_append(headers.get(), header.c_str());
        if (next) {
            (void)headers.release();
            headers.reset(next);
        }
    };
    // A name with nothing after the colon tells libcurl to leave that header out, so a large
    // upload does not wait for a 100 Continue.
    add("Expect:");
    add("User-Agent: Korvelda/2.10");
    if (!request.contentType.empty()) add("Content-Type: " + request.contentType);
    if (!request.depth.empty()) add("Depth: " + request.depth);
    // If-Match lets the server make the change only while the stored version still has this tag;
    // If-None-Match with a star lets it only create, never replace.
    if (!request.ifMatch.empty()) add("If-Match: " + request.ifMatch);
    if (request.ifNoneMatchAny) add("If-None-Match: *");

    // Emptied first, so that the text of an earlier failure cannot be reported for this request.
    handle_->error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle_->error.data());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout));
    // One request may use all that is left of the run, so a retry gets less time than the attempt
    // before it.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
    if (!settings_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // This replaces only the method's name; whether a body is sent depends on the fields
        // below. A PUT sets them even when empty, so that it still goes out as an upload of length
        // 0.
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (!request.body.empty() || request.method == "PUT") {
            // libcurl does not copy this data, so request.body has to stay unchanged until the
            // transfer ends. The explicit size lets it hold zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
        }
    }
    const CURLcode code = curl_easy_perform(curl);
    // The list is freed on return while the handle lives on, so the handle must let go of it
    // first.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (code != CURLE_OK) {
        // The most telling reason wins: our own size limit, which libcurl would report only as a
        // write error, then its detailed message, then the general text for the code.
        std::string why = reply.tooLarge      ? std::string("the reply is too large")
                          : handle_->error[0] ? std::string(handle_->error.data())
                                              : std::string(curl_easy_strerror(code));
        std::string what;
        switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
                what = "cannot find the server: ";
                break;
            case CURLE_COULDNT_CONNECT:
                what = "cannot reach the server: ";
                break;
            case CURLE_OPERATION_TIMEDOUT:
                what = "the server is too slow: ";
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_RECV_ERROR:
            case CURLE_GOT_NOTHING:
                what = "the server's reply was cut short: ";
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CACERT_BADFILE:
                what = "the server's certificate is not trusted: ";
                break;
            default:
                what = "the request failed: ";
        }
        return sync::TransportFailure{what + why + " (" + request.method + ")"};
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    retryAfter = reply.retryAfter;
    // An HTTP error such as 404 or 412 is still a response here; only a transfer that did not
    // complete becomes a TransportFailure.
    return sync::HttpResponse{static_cast<int>(status), std::move(reply.body),
                              std::move(reply.etag)};
}

}  // namespace korvelda::platform
