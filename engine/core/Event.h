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
    Connection(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : _core(std::move(core)), _id(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _core(std::move(other._core)), _id(other._id) { other._id = 0; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _core = std::move(other._core);
            _id = other._id;
            other._id = 0;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto core = _core.lock()) core->Disconnect(_id);
        _core.reset();
        _id = 0;
    }
    // Keeps the subscription for the life of the event.
    void Release() {
        _core.reset();
        _id = 0;
    }
    bool Connected() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<detail::EventCore> _core;
    std::uint64_t _id = 0;
};

template <class... A>
class Event {
public:
    using Handler = std::function<void(A...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++_core->nextId;
        slot->handler = std::move(handler);
        _core->slots.push_back(slot);
        return Connection(_core, slot->id);
    }

    void Invoke(A... args) {
        // Keep the core alive even if a handler destroys this event.
        std::shared_ptr<Core> core = _core;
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
        for (auto& slot : _core->slots) slot->live = false;
        _core->dirty = true;
        if (_core->depth == 0) _core->Compact();
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (auto& slot : _core->slots) n += slot->live ? 1 : 0;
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

    std::shared_ptr<Core> _core;
};

}  // namespace engine
