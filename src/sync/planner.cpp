/*
 * Compares three pictures of the appointments, the last sync's entries, the local book and the
 * server's listing, and turns the differences into a Plan without carrying any of it out. run()
 * first gives each listed event a view and settles who holds a contested slot, then reconciles the
 * entries that had a slot, then places the remaining server events, and uploads what is left of
 * the book. The passes talk through claimed_, erased_ and the views' handled flag, so their order
 * decides the result. A planner serves a single run, since run() moves the plan out.
 */
#include "sync/planner.hpp"

#include <set>
#include <string_view>
#include <unordered_map>

namespace korvelda::sync {

namespace {

// The server's picture of one event, whether fetched now or known from the state.
struct View {
    const ServerEvent* event = nullptr;
    bool fits = false;  // fills a slot (and won it)
    SlotKey slot;
    bool handled = false;  // decided
};

class Planner {
  public:
    explicit Planner(const PlanInput& input) : in_(input) {}

    Plan run() {
        buildViews();
        if (guardEmptyListing()) return std::move(plan_);
        // Known events go first, so that they claim or free their slots before a new event is
        // tried against them.
        for (const auto& [href, entry] : in_.state.events) {
            if (entry.slot) reconcile(href, entry);
        }
        for (const ServerEvent& e : in_.server) {  // in href order, as the engine lists them
            const View& view = views_.at(e.href);
            if (view.handled) continue;
            // An unfetched event that fits got its slot from the state, so reconcile() has already
            // handled it; what fits here was fetched and has a mapped text.
            if (view.fits && view.event->fetched) {
                place(*view.event, view.slot, view.event->mapped.text);
            } else {
                foreign(*view.event);
            }
        }
        // What no event claimed goes up as new. Slots in erased_ must be left out because
        // in_.local still holds their old text and they would come back as uploads.
        for (const auto& [slot, text] : in_.local) {
            if (!claimed_.count(slot) && !erased_.count(slot))
                plan_.uploads.push_back({slot, text});
        }
        guardMassDeletion();
        return std::move(plan_);
    }

  private:
    void buildViews() {
        std::map<SlotKey, std::string_view> winner;  // lowest href of the events that fit a slot
        views_.reserve(in_.server.size());
        for (const ServerEvent& e : in_.server) {
            View v;
            v.event = &e;
            if (e.fetched) {
                v.fits = e.mapped.fit == EventFit::Fits;
                v.slot = e.mapped.slot;
            } else if (const auto it = in_.state.events.find(e.href);
                       it != in_.state.events.end() && it->second.slot) {
                v.fits = true;
                v.slot = *it->second.slot;
            }
            if (v.fits) {
                // The listing order must not matter: when /c/b.ics comes first and /c/a.ics fills
                // the same slot, the entry is lowered to a, and the loop below clears b's fits.
                auto [w, inserted] = winner.emplace(v.slot, std::string_view(e.href));
                if (!inserted && std::string_view(e.href) < w->second) w->second = e.href;
            }
            views_[e.href] = v;
        }
        for (auto& [href, v] : views_) {
            if (v.fits && winner[v.slot] != href) v.fits = false;
        }
    }

    bool guardEmptyListing() {
        if (in_.force || !in_.server.empty()) return false;
        for (const auto& [href, entry] : in_.state.events) {
            if (entry.slot) {
                plan_.guard = "the server lists no events, but the last sync left " +
                              countOfOurs() +
                              " there; nothing was changed (run with --force to erase them here)";
                return true;
            }
        }
        return false;
    }

    std::string countOfOurs() const {
        int n = 0;
        for (const auto& [href, entry] : in_.state.events) n += entry.slot ? 1 : 0;
        return std::to_string(n);
    }

    void guardMassDeletion() {
        if (in_.force) return;
        int ours = 0;
        for (const auto& [href, entry] : in_.state.events) ours += entry.slot ? 1 : 0;
        int deletions = static_cast<int>(plan_.serverDeletes.size());
        for (const LocalChange& c : plan_.localChanges) deletions += c.after ? 0 : 1;
        // One deletion passes whatever its share; beyond that exactly half still passes. Of 10
        // entries with a slot, 5 deletions give 10 > 10 and go on, 6 give 12 > 10 and stop the
        // run.
        if (deletions > 1 && deletions * 2 > ours) {
            plan_.guard = "this run would delete " + std::to_string(deletions) + " of the " +
                          std::to_string(ours) +
                          " synced appointments; nothing was changed (run with --force to go on)";
        }
    }

    void markHandled(const std::string& href) {
        if (const auto it = views_.find(href); it != views_.end()) it->second.handled = true;
    }

    const View* viewOf(const std::string& href) const {
        const auto it = views_.find(href);
        return it == views_.end() ? nullptr : &it->second;
    }

    const SlotBytes* localAt(const SlotKey& slot) const {
        const auto it = in_.local.find(slot);
        return it == in_.local.end() ? nullptr : &it->second;
    }

    void link(const std::string& href, const std::string& etag, const SlotKey& slot,
              const SlotBytes& text) {
        // The hash of the text both sides now agree on is what the next run compares the book with
        // to see an edit here.
        plan_.events[href] = StateEntry{etag, slot, textHash(text)};
        claimed_.insert(slot);
        markHandled(href);
    }

    void foreign(const ServerEvent& e) {
        // The entry is kept without a slot so that its ETag stays known; the reconciling pass
        // skips such entries, and an unchanged event counts as the server's again.
        plan_.events[e.href] = StateEntry{e.etag, std::nullopt, 0};
        ++plan_.leftToServer;
        markHandled(e.href);
    }

    void erase(const SlotKey& slot, const SlotBytes& before) {
        plan_.localChanges.push_back({slot, before, std::nullopt});
        erased_.insert(slot);
    }

    // A server event's text into its slot: linked when the slot holds that very text, written
    // when it is free, and the server's alone when another text or event holds it.
    void place(const ServerEvent& e, const SlotKey& slot, const SlotBytes& text) {
        const SlotBytes* here = localAt(slot);
        // An erasure planned earlier frees the slot although in_.local, which is not altered,
        // still shows its text.
        const bool free = !here || erased_.count(slot);
        if (claimed_.count(slot)) {
            foreign(e);
        } else if (!free && *here == text) {
            link(e.href, e.etag, slot, text);
        } else if (free) {
            // No before is recorded in this branch: the slot is unused, or an earlier entry of
            // localChanges has erased it.
            plan_.localChanges.push_back(
                {slot,
                 here && !erased_.count(slot) ? std::optional<SlotBytes>(*here) : std::nullopt,
                 text});
            link(e.href, e.etag, slot, text);
        } else {
            foreign(e);
        }
    }

    void reconcile(const std::string& href, const StateEntry& entry) {
        const SlotKey slot = *entry.slot;
        const SlotBytes* here = localAt(slot);
        const bool localDeleted = here == nullptr;
        const bool localChanged = here && textHash(*here) != entry.hash;
        const View* view = viewOf(href);

        if (!view) {  // deleted on the server
            markHandled(href);
            if (localChanged) return;  // an edit wins: uploaded as a new event at the end
            if (!localDeleted) erase(slot, *here);
            return;
        }
        const ServerEvent& e = *view->event;
        const bool serverChanged = e.fetched && e.etag != entry.etag;
        if (!view->fits) {  // no longer fills a slot: the server's alone now
            // An edited appointment is neither claimed nor erased here, so the closing loop of
            // run() uploads it as an event of its own.
            foreign(e);
            if (!localDeleted && !localChanged) erase(slot, *here);
            return;
        }
        if (!serverChanged) {
            if (localDeleted) {
                // No entry goes into plan_.events, so the state forgets the event once it is
                // deleted.
                plan_.serverDeletes.push_back({href, e.etag});
                markHandled(href);
            } else if (localChanged) {
                plan_.updates.push_back({href, e.etag, slot, *here});
                link(href, e.etag, slot, *here);
            } else {
                link(href, e.etag, slot, *here);
            }
            return;
        }
        const SlotKey& to = view->slot;
        const SlotBytes& text = e.mapped.text;
        if (localDeleted) {  // an edit on the server wins over the deletion here
            place(e, to, text);
            return;
        }
        if (!localChanged) {
            if (to == slot) {
                // A new ETag does not mean a new text: when the texts match, only the entry is
                // renewed.
                if (*here != text) plan_.localChanges.push_back({slot, *here, text});
                link(href, e.etag, slot, text);
            } else {
                erase(slot, *here);
                place(e, to, text);
            }
            return;
        }
        // Both sides changed it.
        if (to != slot) {  // moved there, edited here: both kept, the edit uploaded
            place(e, to, text);
            return;
        }
        if (*here == text) {
            link(href, e.etag, slot, text);
        } else if (in_.rule == ConflictRule::Server) {
            plan_.conflicts.push_back({slot, text, *here, true});
            plan_.localChanges.push_back({slot, *here, text});
            link(href, e.etag, slot, text);
        } else {
            plan_.conflicts.push_back({slot, *here, text, false});
            // The update carries the ETag just listed, so that If-Match names the version this
            // conflict was decided against, not the one of the last sync.
            plan_.updates.push_back({href, e.etag, slot, *here});
            link(href, e.etag, slot, *here);
        }
    }

    const PlanInput& in_;
    Plan plan_;
    // By href; the keys are views of the hrefs of the input's listing.
    std::unordered_map<std::string_view, View> views_;
    std::set<SlotKey> claimed_;  // local slots linked to a server event
    std::set<SlotKey> erased_;   // local slots this plan erases
};

}  // namespace

Plan planSync(const PlanInput& input) { return Planner(input).run(); }

}  // namespace korvelda::sync
