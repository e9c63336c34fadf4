#pragma once
// A map keyed by seat number that keeps the order in which its entries were added; every walk
// follows that order. Seats are few (at most six, plus the -1 of a podium without a loser), so
// entries sit in one small vector and lookups are a short scan.
//
// A copy owns its entries: changing a copy never changes the original.

#include <cstddef>
#include <utility>
#include <vector>

namespace zavik {

template <class T>
class SeatMap {
public:
    using Entry = std::pair<int, T>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    bool Contains(int seat) const { return Find(seat) != nullptr; }

    // The entry of the seat, or nullptr.
    T* Find(int seat) {
        for (Entry& e : _entries)
            if (e.first == seat) return &e.second;
        return nullptr;
    }
    const T* Find(int seat) const {
        for (const Entry& e : _entries)
            if (e.first == seat) return &e.second;
        return nullptr;
    }

    // A copy of the seat's entry, or a default value.
    T Get(int seat) const {
        const T* v = Find(seat);
        return v ? *v : T{};
    }

    // Replaces the seat's entry in place, or adds it at the end.
    void Set(int seat, T value) {
        if (T* v = Find(seat)) {
            *v = std::move(value);
            return;
        }
        _entries.emplace_back(seat, std::move(value));
    }

    // Adds the entry unless the seat has one; false when it had.
    bool TryAdd(int seat, T value) {
        if (Contains(seat)) return false;
        _entries.emplace_back(seat, std::move(value));
        return true;
    }

    bool Remove(int seat) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == seat) {
                _entries.erase(it);
                return true;
            }
        return false;
    }

    // The seat of the entry at an index of the walk order.
    int KeyAt(std::size_t index) const { return _entries[index].first; }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool operator==(const SeatMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace zavik
