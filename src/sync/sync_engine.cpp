/*
 * Carries out one sync run against a CalDAV collection. Engine reads the state and the book, lists
 * the collection, by its changes since the stored token where possible, fetches the events that
 * are new or differ, and lets planSync() decide. apply() then writes the conflicts file, the book
 * and at last the server, and the state is saved after them. The steps hand over through members
 * such as listing_, bodies_ and token_, so their order matters. A step that fails returns a
 * Failure, which ends the run; once the server requests have begun, the progress made is saved
 * first.
 */
#include "sync/sync_engine.hpp"

#include <map>
#include <optional>
#include <set>
#include <span>

#include "cli/ical_text.hpp"
#include "core/text_line.hpp"
#include "sync/book.hpp"
#include "sync/event_mapping.hpp"
#include "sync/multistatus.hpp"
#include "sync/planner.hpp"
#include "sync/sync_state.hpp"

namespace korvelda::sync {

namespace {

struct Failure {
    std::string reason;
};

// Each character is looked at once, so the ampersands this adds are not escaped again. The result
// is fit for element text, where an apostrophe may stand as it is.
std::string xmlEscape(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
const char* kXmlType = "application/xml; charset=utf-8";
const char* kIcsType = "text/calendar; charset=utf-8";

std::string shown(const SlotBytes& text) { return cli::printableText(summaryOf(text)); }

bool success(int status) { return status >= 200 && status < 300; }

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string statusReason(int status, const std::string& method) {
    std::string text = "the server answered " + std::to_string(status) + " to " + method;
    if (status == 401) text += ": the user or password was refused";
    if (status == 403) text += ": access is forbidden";
    if (status >= 500) text += ": the server failed";
    return text;
}

// The month files, the state and the listing as one run sees them.
class Engine {
  public:
    Engine(const SyncRequest& request, Transport& transport)
        : req_(request), transport_(transport) {
        const auto url = splitUrl(request.config.url);
        // The search starts behind the :// so that its slashes do not count. A url from
        // parseSyncConfig() ends in a slash, so there is one to find; with port 8443 and path
        // /cal/, the port stays in origin_ and /cal/ goes on to collection_.
        const std::size_t authorityEnd =
            request.config.url.find('/', request.config.url.find("://") + 3);
        origin_ = request.config.url.substr(0, authorityEnd);
        collection_ = hrefPath(url ? url->path : "/");
        if (collection_.empty() || collection_.back() != '/') collection_ += '/';
    }

    SyncOutcome run() {
        if (const auto failure = sync()) {
            out_.status = 1;
            out_.reason = failure->reason;
        }
        return out_;
    }

  private:
    // ---- HTTP -------------------------------------------------------------------------

    std::string urlOf(const std::string& path) const { return origin_ + encodePath(path); }

    // A request to the collection with an XML body (after the XML declaration); a Depth
    // header when depth is not empty.
    HttpRequest collectionRequest(const char* method, const char* depth,
                                  const std::string& body) const {
        HttpRequest r;
        r.method = method;
        r.url = urlOf(collection_);
        r.contentType = kXmlType;
        r.depth = depth;
        r.body = std::string(kXmlHead) + body;
        return r;
    }

    std::variant<HttpResponse, Failure> send(HttpRequest r) {
        // Counted before the answer is known, so a request that fails in transport counts too. An
        // HTTP error status is not a Failure here: callers tell a refusal they can handle, such as
        // 412, from one that ends the run.
        ++out_.requests;
        HttpResult result = transport_.send(r);
        if (auto* f = std::get_if<TransportFailure>(&result)) return Failure{f->reason};
        return std::get<HttpResponse>(std::move(result));
    }

    std::variant<Multistatus, Failure> multistatusOf(const HttpResponse& response,
                                                     const std::string& method) {
        if (response.status != 207) return Failure{statusReason(response.status, method)};
        auto parsed = parseMultistatus(response.body);
        if (auto* e = std::get_if<MultistatusError>(&parsed)) {
            return Failure{e->message + " (" + method + ")"};
        }
        return std::get<Multistatus>(std::move(parsed));
    }

    bool member(const DavResponse& r) const {
        // With the collection /cal/, /cal/a.ics is a member; /cal/ itself, /cal/sub/b.ics and
        // /calx/c.ics are not, nor is anything marked as a collection.
        return !r.collection && r.href.size() > collection_.size() &&
               r.href.compare(0, collection_.size(), collection_) == 0 &&
               r.href.find('/', collection_.size()) == std::string::npos;
    }

    // ---- The steps --------------------------------------------------------------------

    std::optional<Failure> sync() {
        readState();
        const BookRead book = readBook(req_.dataDir);
        if (!book.ok) return Failure{book.error};
        local_ = book.book;

        if (auto failure = list()) return failure;
        // Must follow list(), which fills toFetch_: after this step, each event still in listing_
        // with fetched set also has its mapped text.
        if (auto failure = fetch(toFetch_)) return failure;
        std::vector<ServerEvent> server;
        for (auto& [href, event] : listing_) server.push_back(event);
        Plan plan = planSync({state_, local_, server, req_.config.conflict, req_.force});
        out_.counts.leftToServer = plan.leftToServer;
        if (plan.guard) return Failure{*plan.guard};
        // A dry run has asked the server but written nothing, neither files nor events.
        if (req_.dryRun) {
            describe(plan);
            return std::nullopt;
        }
        if (auto failure = apply(plan, true)) {
            // What is done is kept, so that the next run goes on from there.
            if (progressing_ && !stateUnsaved_) {
                // progressing_ says that startProgress() has noted the requests still to make,
                // without which plan.events would claim them as done. After a failed save no
                // second try is made.
                if (auto unsaved = saveProgress(plan)) out_.notes.push_back(unsaved->reason);
            }
            return failure;
        }
        // From here on events_ is the state to be. refreshToken() must come before saveState(),
        // since it may still change the token and the ETags that saveState() writes.
        events_ = std::move(plan.events);
        refreshToken();
        return saveState();
    }

    // A state of another collection, or one that cannot be read, is no state: the run is a
    // first sync, which deletes nothing, and says so.
    void readState() {
        const auto read = readDataFile(dataPath(req_.dataDir, kStateFileName), kStateFileMaxSize);
        if (!read) {
            out_.notes.push_back(std::string("cannot read ") + kStateFileName + " (" +
                                 read.error().message + "): this run syncs as the first one");
            return;
        }
        if (!*read) return;
        // Kept even if the parse fails or the url differs: writeState() compares with what the
        // file holds, not with what was accepted.
        stateText_.assign((*read)->bytes.begin(), (*read)->bytes.end());
        auto parsed = parseState(stateText_);
        if (const auto* e = std::get_if<StateError>(&parsed)) {
            out_.notes.push_back(std::string(kStateFileName) + " is not one this version wrote (" +
                                 e->message + "): this run syncs as the first one");
            return;
        }
        SyncState& s = std::get<SyncState>(parsed);
        if (s.url != req_.config.url) {
            out_.notes.push_back(
                "the url in sync.conf is another than at the last sync: this run "
                "syncs as the first one");
            return;
        }
        state_ = std::move(s);
        stateLoaded_ = true;
    }

    std::optional<Failure> list() {
        if (!state_.token.empty()) {
            auto changes = syncCollection(state_.token);
            if (auto* f = std::get_if<Failure>(&changes)) return *f;
            if (auto* ms = std::get_if<Multistatus>(&changes)) {
                for (const auto& [href, entry] : state_.events) {
                    // The report names only what changed, so the events of the state are the base
                    // and count as unfetched; the responses then remove or replace some.
                    listing_[href] = ServerEvent{href, entry.etag, false, {}};
                }
                for (const DavResponse& r : ms->responses) {
                    if (!member(r)) continue;
                    // These responses mean the event was deleted; being absent from the listing is
                    // how the planner sees that.
                    if (r.status == 404 || r.status == 410) {
                        listing_.erase(r.href);
                    } else if (success(r.status)) {
                        noteListed(r.href, r.etag);
                    }
                }
                token_ = ms->syncToken;
                return std::nullopt;
            }
            // The token was refused or the report is not there: a full listing.
        }
        return fullListing();
    }

    // The sync-collection REPORT: the changes, or nothing (monostate) when the server
    // refuses the token or has no such report.
    std::variant<Multistatus, std::monostate, Failure> syncCollection(const std::string& token) {
        HttpRequest r = collectionRequest(
            "REPORT", "1",
            "<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" + xmlEscape(token) +
                "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                "</d:sync-collection>");
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        const HttpResponse& response = std::get<HttpResponse>(sent);
        // A refused sign-in or a failing server ends the run. Other answers than 207, say 403 for
        // a token no longer accepted, become monostate, and list() falls back on a full listing.
        if (response.status == 401 || response.status >= 500) {
            return Failure{statusReason(response.status, "REPORT")};
        }
        if (response.status != 207) return std::monostate{};
        auto ms = multistatusOf(response, "REPORT");
        if (auto* f = std::get_if<Failure>(&ms)) return *f;
        return std::get<Multistatus>(std::move(ms));
    }

    std::optional<Failure> fullListing() {
        HttpRequest r =
            collectionRequest("PROPFIND", "1",
                              "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/>"
                              "<d:sync-token/></d:prop></d:propfind>");
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        const HttpResponse& response = std::get<HttpResponse>(sent);
        // Not an error yet: on a first sync the collection may simply have to be made.
        if (response.status == 404) return makeCollection();
        auto ms = multistatusOf(response, "PROPFIND");
        if (auto* f = std::get_if<Failure>(&ms)) return *f;
        listing_.clear();
        toFetch_.clear();
        token_.clear();
        for (const DavResponse& d : std::get<Multistatus>(ms).responses) {
            // At depth 1 the collection lists itself as well, here with or without the closing
            // slash; its entry carries the sync token and is no event.
            if (d.href == collection_ || d.href + "/" == collection_) {
                token_ = d.syncToken;
            } else if (member(d) && success(d.status)) {
                noteListed(d.href, d.etag);
            }
        }
        return std::nullopt;
    }

    std::optional<Failure> makeCollection() {
        // An entry with a slot means that the collection existed and has vanished. Going on would
        // plan its absence as deletions here, so the run stops before a new one is made, with
        // --force as well.
        for (const auto& [href, entry] : state_.events) {
            if (entry.slot) {
                return Failure{"the collection " + req_.config.url +
                               " is gone from the server; nothing was changed"};
            }
        }
        listing_.clear();
        // The listing stays empty, so the dry run describes every appointment of the book as an
        // upload.
        if (req_.dryRun) return std::nullopt;
        HttpRequest r = collectionRequest(
            "MKCALENDAR", "",
            "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:set><d:prop><d:displayname>Korvelda</d:displayname>"
            "<c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
            "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>");
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        const int status = std::get<HttpResponse>(sent).status;
        if (!success(status)) return Failure{statusReason(status, "MKCALENDAR")};
        return collectionToken();
    }

    // The new collection's sync token, so that this run's uploads are seen as its own.
    std::optional<Failure> collectionToken() {
        HttpRequest r = collectionRequest(
            "PROPFIND", "0",
            "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:sync-token/></d:prop></d:propfind>");
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        auto ms = multistatusOf(std::get<HttpResponse>(sent), "PROPFIND");
        if (auto* f = std::get_if<Failure>(&ms)) return *f;
        // Depth 0 asked for the collection alone. A server without sync tokens leaves token_
        // empty, and the next run lists in full.
        for (const DavResponse& d : std::get<Multistatus>(ms).responses) {
            if (!d.syncToken.empty()) token_ = d.syncToken;
        }
        return std::nullopt;
    }

    void noteListed(const std::string& href, const std::string& etag) {
        const auto known = state_.events.find(href);
        // An empty ETag proves nothing, so such an event is fetched whenever it is listed, as is
        // one whose entry in the state has none.
        const bool same =
            known != state_.events.end() && !etag.empty() && known->second.etag == etag;
        // fetched is set ahead of the fetch; multiget() then fills mapped or drops the event from
        // the listing.
        listing_[href] = ServerEvent{href, etag, !same, {}};
        if (same) {
            toFetch_.erase(href);
        } else {
            toFetch_.insert(href);
        }
    }

    // Bodies of the given events, calendar-multiget in batches, mapped into the listing.
    std::optional<Failure> fetch(const std::set<std::string>& hrefs) {
        std::vector<std::string> batch;
        for (auto it = hrefs.begin(); it != hrefs.end();) {
            batch.push_back(*it);
            ++it;
            // The iterator moves before this test so that reaching the end sends a last, shorter
            // batch. With batches of 2, three hrefs go out as two and one; an empty set sends
            // nothing.
            if (batch.size() < kMultigetBatch && it != hrefs.end()) continue;
            if (auto failure = multiget(batch)) return failure;
            batch.clear();
        }
        return std::nullopt;
    }

    std::optional<Failure> multiget(const std::vector<std::string>& hrefs) {
        HttpRequest r = collectionRequest(
            "REPORT", "",
            "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:prop><d:getetag/><c:calendar-data/></d:prop>");
        for (const std::string& href : hrefs) {
            // Both steps are needed: encodePath() leaves & as it is, which XML does not allow in
            // text.
            r.body += "<d:href>" + xmlEscape(encodePath(href)) + "</d:href>";
        }
        r.body += "</c:calendar-multiget>";
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        auto ms = multistatusOf(std::get<HttpResponse>(sent), "REPORT");
        if (auto* f = std::get_if<Failure>(&ms)) return *f;
        std::set<std::string> answered;
        for (const DavResponse& d : std::get<Multistatus>(ms).responses) {
            // Answers for events that are not in the listing are ignored, so a caller must enter
            // an href there before asking for it.
            const auto it = listing_.find(d.href);
            if (it == listing_.end()) continue;
            answered.insert(d.href);
            if (!success(d.status) || !d.calendarData) {
                listing_.erase(it);  // gone since it was listed
                continue;
            }
            it->second.fetched = true;
            // The body may be newer than the listing; its own ETag must go with it, or a later
            // If-Match would name another version.
            if (!d.etag.empty()) it->second.etag = d.etag;
            it->second.mapped = mapEvent(*d.calendarData);
            bodies_[d.href] = *d.calendarData;
        }
        // An href the server passes over in silence is treated like one reported gone. Left in, it
        // could stand as fetched without a mapped text.
        for (const std::string& href : hrefs) {
            if (!answered.count(href)) listing_.erase(href);
        }
        return std::nullopt;
    }

    // ---- Carrying out a plan ----------------------------------------------------------

    std::optional<Failure> apply(Plan& plan, bool firstRound) {
        // The losing texts are on disk before writeBook() or a PUT replaces them.
        if (auto failure = writeConflicts(plan.conflicts)) return failure;
        const BookWrite written = writeBook(req_.dataDir, plan.localChanges, req_.writeLock);
        if (!written.ok) return Failure{written.error};
        // The book was changed between readBook() and this write, so the plan rests on an old
        // reading; the run stops before the requests of this plan go out.
        if (written.skipped > 0) {
            return Failure{"an appointment changed here during the sync; run it again"};
        }
        // local_ follows the book, since decideAgain() plans from it later in the run.
        for (const LocalChange& c : plan.localChanges) {
            ++(c.after ? out_.counts.downloaded : out_.counts.deletedHere);
            if (c.after) {
                local_[c.slot] = *c.after;
            } else {
                local_.erase(c.slot);
            }
        }
        out_.counts.conflicts += static_cast<int>(plan.conflicts.size());

        // An update sends the server's own event with a new summary, so its body is needed. Events
        // unchanged on the server were not fetched in this run; their bodies are asked for now, in
        // one request.
        std::set<std::string> needBodies;
        for (const Update& u : plan.updates) {
            if (!bodies_.count(u.href)) needBodies.insert(u.href);
        }
        if (!needBodies.empty()) {
            for (const std::string& href : needBodies) {
                if (!listing_.count(href)) listing_[href] = ServerEvent{href, "", false, {}};
            }
            if (auto failure = multiget({needBodies.begin(), needBodies.end()})) return failure;
        }
        // Before the first update, deletion or upload, so that a failure in any of them finds the
        // open ones noted. A second round leaves the progress of the first alone.
        if (firstRound) startProgress(plan);
        for (const Update& u : plan.updates) {
            if (auto failure = update(plan, u, firstRound)) return failure;
            if (auto failure = progressed(plan, u.href, firstRound)) return failure;
        }
        for (const ServerDelete& d : plan.serverDeletes) {
            if (auto failure = remove(plan, d, firstRound)) return failure;
            if (auto failure = progressed(plan, d.href, firstRound)) return failure;
        }
        for (const Upload& u : plan.uploads) {
            if (auto failure = upload(plan, u)) return failure;
            // No href: an upload has no pending entry. Until it succeeds the state does not know
            // it, and the next run finds the slot unlinked and uploads it.
            if (auto failure = progressed(plan, {}, firstRound)) return failure;
        }
        return std::nullopt;
    }

    // ---- The progress of a run --------------------------------------------------------
    //
    // Once the month files hold the plan's local changes, the state of what is done is the
    // plan's events (the uploads add theirs as they are made, the updates take their new
    // ETag) but for the updates and deletions still to make: for those the event is kept as
    // it was listed, with the hash of the text agreed before, so that the next run sees the
    // same change here and makes it. The token is the one this run listed with: every
    // change the server had then is in the month files or in these events, and every change
    // since (this run's own included) is listed again next time.

    void startProgress(const Plan& plan) {
        progressing_ = true;
        for (const Update& u : plan.updates) {
            const auto known = state_.events.find(u.href);
            if (known != state_.events.end()) {
                // The ETag is the one this plan was made with, not the state's. In a conflict won
                // here the server's text has been weighed already, and the old ETag would make the
                // next run see it as changed again.
                pending_[u.href] = StateEntry{u.etag, u.slot, known->second.hash};
            }
        }
        for (const ServerDelete& d : plan.serverDeletes) {
            if (const auto known = state_.events.find(d.href); known != state_.events.end()) {
                // The book no longer has this slot, so an entry that keeps it makes the next run
                // plan the same deletion.
                pending_[d.href] = StateEntry{d.etag, known->second.slot, known->second.hash};
            }
        }
    }

    // One request of the plan done (for the event at href, when not empty): the progress
    // saved when it is due.
    std::optional<Failure> progressed(const Plan& plan, const std::string& href, bool firstRound) {
        if (!firstRound) return std::nullopt;  // part of a request of the plan, decided again
        if (!href.empty()) pending_.erase(href);
        ++sinceSaved_;
        // Saving encodes and writes the whole state, so it waits for enough requests or enough
        // time; without a clock in the request the count alone decides.
        const bool due = sinceSaved_ >= kProgressRequests ||
                         (req_.elapsed && req_.elapsed() - lastSaved_ >= kProgressInterval);
        if (!due) return std::nullopt;
        return saveProgress(plan);
    }

    std::optional<Failure> saveProgress(const Plan& plan) {
        sinceSaved_ = 0;
        if (req_.elapsed) lastSaved_ = req_.elapsed();
        std::map<std::string, StateEntry> events = plan.events;
        // The open requests are laid over the plan's events: an update gets its old hash back, and
        // a deletion, which the plan's events no longer list, appears again.
        for (const auto& [href, entry] : pending_) events[href] = entry;
        return writeState(token_, std::move(events));
    }

    std::optional<Failure> update(Plan& plan, const Update& u, bool firstRound) {
        // The body may be missing because the event vanished when its text was asked for, or
        // withSummary() may give nothing; both end as nullopt.
        const auto body = bodies_.find(u.href);
        const std::optional<std::string> edited =
            body == bodies_.end() ? std::nullopt : withSummary(body->second, u.text, req_.now);
        if (!edited) {  // gone meanwhile: the appointment is uploaded next run
            plan.events.erase(u.href);
            return std::nullopt;
        }
        HttpRequest r;
        r.method = "PUT";
        r.url = urlOf(u.href);
        r.contentType = kIcsType;
        // u.etag is the planned version even if a newer body was fetched since; a mismatch then
        // comes back as 412 instead of overwriting that version.
        r.ifMatch = u.etag;
        r.body = *edited;
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        const HttpResponse& response = std::get<HttpResponse>(sent);
        if (response.status == 412 || response.status == 404) {
            return decideAgain(plan, u.href, firstRound);
        }
        if (!success(response.status)) return Failure{statusReason(response.status, "PUT")};
        // Some servers send no ETag with a PUT. The entry then holds an empty one, which
        // refreshToken() may fill in; otherwise the event is fetched when it is next listed.
        plan.events[u.href].etag = response.etag;
        puts_[u.href] = response.etag;
        return std::nullopt;
    }

    std::optional<Failure> remove(Plan& plan, const ServerDelete& d, bool firstRound) {
        HttpRequest r;
        r.method = "DELETE";
        r.url = urlOf(d.href);
        r.ifMatch = d.etag;
        auto sent = send(r);
        if (auto* f = std::get_if<Failure>(&sent)) return *f;
        const int status = std::get<HttpResponse>(sent).status;
        if (status == 412) return decideAgain(plan, d.href, firstRound);
        // An event already gone is as good as deleted, so 404 counts as done.
        if (!success(status) && status != 404) return Failure{statusReason(status, "DELETE")};
        ++out_.counts.deletedOnServer;
        deletes_.insert(d.href);
        return std::nullopt;
    }

    std::optional<Failure> upload(Plan& plan, const Upload& u) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The first number drawn is the UID's second half.
            const std::uint64_t second = req_.random();
            const std::uint64_t first = req_.random();
            const TextLine uid = TextLine().hex(first, 16).hex(second, 16);
            const std::string href = collection_ + std::string(uid.view()) + ".ics";
            HttpRequest r;
            r.method = "PUT";
            r.url = urlOf(href);
            r.contentType = kIcsType;
            // Has the server refuse the PUT when the name exists, so that no other event is
            // overwritten; 412 then leads to new numbers.
            r.ifNoneMatchAny = true;
            r.body = newEventIcs(std::string(uid) + "@korvelda", u.slot, u.text, req_.now);
            auto sent = send(r);
            if (auto* f = std::get_if<Failure>(&sent)) return *f;
            const HttpResponse& response = std::get<HttpResponse>(sent);
            if (response.status == 412) continue;  // that name is taken: another one
            if (!success(response.status)) return Failure{statusReason(response.status, "PUT")};
            plan.events[href] = StateEntry{response.etag, u.slot, textHash(u.text)};
            puts_[href] = response.etag;
            ++out_.counts.uploaded;
            return std::nullopt;
        }
        return Failure{"the server refused three new event names in a row"};
    }

    // An ETag mismatch: the event changed on the server since it was listed. It is fetched
    // and planned again on its own, as the conflict it is; a second mismatch leaves it to
    // the next run.
    std::optional<Failure> decideAgain(Plan& plan, const std::string& href, bool firstRound) {
        const auto known = state_.events.find(href);
        // No second round is planned for such an event. Its former entry goes back into the plan's
        // events, so the next run finds the ETag changed and decides then; an event the state does
        // not hold is dropped and met as new.
        if (!firstRound || known == state_.events.end() || !known->second.slot) {
            plan.events.erase(href);
            if (known != state_.events.end()) plan.events[href] = known->second;
            return std::nullopt;
        }
        // Any earlier entry is replaced, because multiget() fills just what is listed and the old
        // ETag has been refused.
        listing_[href] = ServerEvent{href, "", false, {}};
        if (auto failure = multiget({href})) return failure;
        // The second plan sees one event and the one slot it was linked to. With the whole book in
        // view, appointments waiting for upload would be planned twice.
        SyncState one;
        one.url = state_.url;
        one.events[href] = known->second;
        LocalBook slot;
        if (const auto it = local_.find(*known->second.slot); it != local_.end()) {
            slot.insert(*it);
        }
        std::vector<ServerEvent> server;
        // If multiget() dropped the event, the planner gets an empty listing and treats it as
        // deleted on the server.
        if (const auto it = listing_.find(href); it != listing_.end()) {
            it->second.fetched = true;
            server.push_back(it->second);
        }
        // Forced, since for a state of one entry that empty listing would trip the guard.
        Plan again = planSync({one, slot, server, req_.config.conflict, true});
        if (auto failure = apply(again, false)) return failure;
        // plan.events alone is altered: apply() is still walking the update and deletion lists of
        // this plan, and href may point into them.
        plan.events.erase(href);
        for (auto& [h, entry] : again.events) plan.events[h] = entry;
        return std::nullopt;
    }

    std::optional<Failure> writeConflicts(const std::vector<Conflict>& conflicts) {
        if (conflicts.empty()) return std::nullopt;
        const std::string path = dataPath(req_.dataDir, kConflictsFileName);
        const auto read = readDataFile(path);
        if (!read) {
            return Failure{std::string("cannot read ") + kConflictsFileName + ": " +
                           read.error().message};
        }
        std::string text;
        // New lines are added behind the old ones by writing the whole file anew; a file that does
        // not exist yet starts empty.
        if (*read) text.assign((*read)->bytes.begin(), (*read)->bytes.end());
        for (const Conflict& c : conflicts) {
            text += slotKeyText(c.slot) + "  " +
                    (c.serverWon ? "this book's \"" + shown(c.lost) +
                                       "\" gave way to the server's \"" + shown(c.kept) + "\""
                                 : "the server's \"" + shown(c.lost) +
                                       "\" gave way to this book's \"" + shown(c.kept) + "\"") +
                    "\n";
        }
        const auto saved = writeDataFileAtomic(path, bytesOf(text));
        if (!saved) {
            return Failure{std::string("cannot save ") + kConflictsFileName + ": " +
                           saved.error().message};
        }
        return std::nullopt;
    }

    // The token after this run's own changes: taken when the changes since the run's first
    // token are all its own, so the next run does not fetch them again.
    void refreshToken() {
        if (puts_.empty() && deletes_.empty()) return;
        if (token_.empty()) return;
        auto changes = syncCollection(token_);
        auto* ms = std::get_if<Multistatus>(&changes);
        // Asking is optional: on a failure or a refused token the old one stays, and the next run
        // merely lists this run's changes again.
        if (!ms) return;
        std::map<std::string, std::string> etags;
        for (const DavResponse& r : ms->responses) {
            if (!member(r)) continue;
            if (r.status == 404 || r.status == 410) {
                // A deletion made by this run, or of an event the new state does not hold, changes
                // nothing; any other was made elsewhere, and taking the new token would hide it.
                if (!deletes_.count(r.href) && events_.count(r.href)) return;
                continue;
            }
            const auto put = puts_.find(r.href);
            if (put != puts_.end()) {
                if (!put->second.empty() && put->second != r.etag) return;  // changed again
                etags[r.href] = r.etag;
                continue;
            }
            const auto known = events_.find(r.href);
            if (known == events_.end() || known->second.etag != r.etag) return;  // not ours
        }
        // Applied after the loop, so that an early return leaves events_ as it was together with
        // the old token.
        for (const auto& [href, etag] : etags) {
            if (const auto it = events_.find(href); it != events_.end()) it->second.etag = etag;
        }
        token_ = ms->syncToken;
    }

    // Progress saved earlier in the run means the file no longer matches state_, so comparing with
    // that would mislead; writeState() then compares the text itself.
    std::optional<Failure> saveState() {
        // Nothing changed: nothing is written (a state written in another order included).
        if (!out_.stateWritten && stateLoaded_ && token_ == state_.token &&
            events_ == state_.events) {
            return std::nullopt;
        }
        return writeState(token_, std::move(events_));
    }

    // The state file replaced by the one given, unless it holds that already.
    std::optional<Failure> writeState(std::string token, std::map<std::string, StateEntry> events) {
        SyncState next;
        next.url = req_.config.url;
        next.token = std::move(token);
        next.events = std::move(events);
        std::string text = encodeState(next);
        if (text == stateText_) return std::nullopt;
        const auto saved =
            writePrivateFileAtomic(dataPath(req_.dataDir, kStateFileName), bytesOf(text));
        if (!saved) {
            stateUnsaved_ = true;
            return Failure{"cannot save the sync state: " + saved.error().message};
        }
        stateText_ = std::move(text);
        out_.stateWritten = true;
        return std::nullopt;
    }

    void describe(const Plan& plan) {
        std::string& t = out_.dryRunText;
        for (const Upload& u : plan.uploads) {
            t += "upload " + slotKeyText(u.slot) + " " + shown(u.text) + "\n";
        }
        for (const Update& u : plan.updates) {
            t += "change on the server " + slotKeyText(u.slot) + " " + shown(u.text) + "\n";
        }
        for (const ServerDelete& d : plan.serverDeletes) {
            const auto known = state_.events.find(d.href);
            // The planned deletion names no slot, so the slot is looked up in the state; the href
            // stands in when there is none.
            t += "delete on the server " +
                 (known != state_.events.end() && known->second.slot
                      ? slotKeyText(*known->second.slot)
                      : cli::printableText(d.href)) +
                 "\n";
        }
        for (const LocalChange& c : plan.localChanges) {
            t += (c.after ? "write here " + slotKeyText(c.slot) + " " + shown(*c.after)
                          : "erase here " + slotKeyText(c.slot) + " " + shown(*c.before)) +
                 "\n";
        }
        for (const Conflict& c : plan.conflicts) {
            t += "conflict " + slotKeyText(c.slot) + ": keep \"" + shown(c.kept) + "\", write \"" +
                 shown(c.lost) + "\" to " + kConflictsFileName + "\n";
        }
        // Nothing is applied in a dry run, so the counts come from the plan; a real run raises
        // them as the actions succeed.
        SyncCounts& n = out_.counts;
        n.uploaded = static_cast<int>(plan.uploads.size());
        n.deletedOnServer = static_cast<int>(plan.serverDeletes.size());
        n.conflicts = static_cast<int>(plan.conflicts.size());
        for (const LocalChange& c : plan.localChanges) ++(c.after ? n.downloaded : n.deletedHere);
    }

    const SyncRequest& req_;
    Transport& transport_;
    std::string origin_;      // scheme://authority
    std::string collection_;  // its path, ending in '/'
    SyncOutcome out_;

    std::string stateText_;  // the state file as read, or as this run last wrote it
    SyncState state_;
    bool stateLoaded_ = false;  // state_ is the file's
    LocalBook local_;
    std::map<std::string, ServerEvent> listing_;  // the server's events by href
    std::set<std::string> toFetch_;
    std::map<std::string, std::string> bodies_;  // fetched calendar data by href
    std::string token_;                          // the token this run holds
    std::map<std::string, StateEntry> events_;   // the state's events after the run
    std::map<std::string, std::string> puts_;    // hrefs this run wrote, with their ETags
    std::set<std::string> deletes_;              // hrefs this run deleted

    // The progress: the month files hold the plan's local changes, the server requests go on.
    bool progressing_ = false;
    std::map<std::string, StateEntry> pending_;  // updates and deletions not yet made
    int sinceSaved_ = 0;                         // requests done since the progress was saved
    std::chrono::nanoseconds lastSaved_{};       // when it was (the run's start: never)
    bool stateUnsaved_ = false;                  // a save of the state failed
};

}  // namespace

// Expects a decoded path: % is not among the plain characters, so a %20 already there would come
// out as %2520. A blank becomes %20, and a UTF-8 é, the bytes C3 A9, becomes %C3%A9.
std::string encodePath(std::string_view path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') ||
                           std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::variant<SyncConfig, ConfigError> loadSyncConfig(const std::string& dataDir) {
    const auto read = readDataFile(dataPath(dataDir, kConfigFileName));
    if (!read) {
        return ConfigError{std::string("cannot read ") + kConfigFileName + ": " +
                           read.error().message};
    }
    if (!*read) {
        return ConfigError{std::string("no ") + kConfigFileName +
                           " in the data directory: write one with at least a url line"};
    }
    // The text is viewed in place; parseSyncConfig() copies what it keeps, so the bytes may go
    // when this returns.
    const std::vector<std::uint8_t>& bytes = (*read)->bytes;
    return parseSyncConfig(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

SyncOutcome runSync(const SyncRequest& request, Transport& transport) {
    return Engine(request, transport).run();
}

// Notes come first, then six fixed lines, zeros included, so the number of lines depends on the
// notes alone. In a dry run the four counts of actions read "would be"; conflicts and events left
// to the server read the same either way.
std::vector<std::string> reportLines(const SyncOutcome& outcome, bool dryRun) {
    const SyncCounts& n = outcome.counts;
    const std::string would = dryRun ? "would be " : "";
    std::vector<std::string> lines;
    for (const std::string& note : outcome.notes) lines.push_back("sync: " + note);
    lines.insert(
        lines.end(),
        {
            "sync: " + would + "uploaded: " + std::to_string(n.uploaded),
            "sync: " + would + "downloaded: " + std::to_string(n.downloaded),
            "sync: " + would + "deleted on the server: " + std::to_string(n.deletedOnServer),
            "sync: " + would + "deleted here: " + std::to_string(n.deletedHere),
            "sync: conflicts: " + std::to_string(n.conflicts),
            "sync: left to the server: " + std::to_string(n.leftToServer),
        });
    return lines;
}

}  // namespace korvelda::sync
