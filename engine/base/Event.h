#pragma once

#include "engine/base/Action.h"

#include <memory>
#include <vector>

namespace engine {

/// A multicast event: an ordered list of handlers called in the order they were added.
/// Invoking calls the handlers that were listed when the invocation began, so handlers may add or remove
/// handlers (themselves included) while they run; the change applies from the next invocation.
template <class... Args> class Event
{
public:
    using Handler = Action<Args...>;

    /// Appends a handler (an empty one is ignored). The same handler added twice is called twice.
    void Add(Handler handler)
    {
        if (!handler) {
            return;
        }
        Writable().push_back(std::move(handler));
    }

    /// Removes the last handler equal to `handler`; returns false when there was none.
    bool Remove(const Handler& handler)
    {
        if (!handlers_ || !handler) {
            return false;
        }
        for (size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == handler) {
                std::vector<Handler>& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                if (list.empty()) {
                    handlers_.reset();
                }
                return true;
            }
        }
        return false;
    }

    /// Whether an equal handler is listed.
    bool Contains(const Handler& handler) const
    {
        if (!handlers_) {
            return false;
        }
        for (const Handler& h : *handlers_) {
            if (h == handler) {
                return true;
            }
        }
        return false;
    }

    /// Calls every handler in order. An exception from a handler propagates and skips the rest.
    template <class... CallArgs> void Invoke(CallArgs&&... args) const
    {
        std::shared_ptr<const std::vector<Handler>> snapshot = handlers_;
        if (!snapshot) {
            return;
        }
        for (const Handler& h : *snapshot) {
            h(args...);
        }
    }

    /// The listed handlers, in calling order (a copy: changing the event afterwards leaves it alone).
    std::vector<Handler> Handlers() const { return handlers_ ? *handlers_ : std::vector<Handler>{}; }
    /// Removes every handler.
    void Clear() { handlers_.reset(); }
    /// Number of listed handlers.
    size_t Count() const { return handlers_ ? handlers_->size() : 0; }
    /// Whether no handler is listed.
    bool Empty() const { return Count() == 0; }

    Event& operator+=(Handler handler)
    {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler)
    {
        Remove(handler);
        return *this;
    }

private:
    // The list to change: the listed one while nothing else holds it, else a copy that replaces it, so that a
    // running invocation and copies of the event keep the list they began with.
    std::vector<Handler>& Writable()
    {
        if (!handlers_ || handlers_.use_count() > 1) {
            handlers_ = std::make_shared<std::vector<Handler>>(handlers_ ? *handlers_ : std::vector<Handler>{});
        }
        return *handlers_;
    }

    std::shared_ptr<std::vector<Handler>> handlers_;
};

} // namespace engine
