#pragma once
// Event<Args...>: a multicast callback. Subscribe returns a Connection that unsubscribes when it is
// destroyed, so a view that keeps its connections as members can never be called after it dies.
// Handlers may subscribe and unsubscribe (themselves or others) while the event is being invoked:
// a handler removed mid-invoke is not called, one added mid-invoke is called from the next invoke.
// The event may even be destroyed by one of its handlers. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : core_(std::move(other.core_)), id_(other.id_) { other.id_ = 0; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            core_ = std::move(other.core_);
            id_ = other.id_;
            other.id_ = 0;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto core = core_.lock()) core->Disconnect(id_);
        core_.reset();
        id_ = 0;
    }
    // Keeps the subscription for the life of the event.
    void Release() {
        core_.reset();
        id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

template <class... A>
class Event {
public:
    using Handler = std::function<void(A...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++core_->nextId;
        slot->handler = std::move(handler);
        core_->slots.push_back(slot);
        return Connection(core_, slot->id);
    }

    void Invoke(A... args) {
        // Keep the core alive even if a handler destroys this event.
        std::shared_ptr<Core> core = core_;
        const std::size_t count = core->slots.size();
        ++core->depth;
        for (std::size_t i = 0; i < count && i < core->slots.size(); ++i) {
            Slot* slot = core->slots[i].get();
            if (!slot || !slot->live) continue;
            std::shared_ptr<Slot> hold = core->slots[i];
            hold->handler(args...);
        }
        if (--core->depth == 0 && core->dirty) core->Compact();
    }

    void Clear() {
        for (auto& slot : core_->slots) slot->live = false;
        core_->dirty = true;
        if (core_->depth == 0) core_->Compact();
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (auto& slot : core_->slots) n += slot->live ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::uint64_t id = 0;
        bool live = true;
        Handler handler;
    };
    struct Core : detail::EventCore {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 0;
        int depth = 0;
        bool dirty = false;

        void Disconnect(std::uint64_t id) override {
            for (auto& slot : slots) {
                if (slot->id == id && slot->live) {
                    slot->live = false;
                    dirty = true;
                    break;
                }
            }
            if (depth == 0 && dirty) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->live; });
            dirty = false;
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
