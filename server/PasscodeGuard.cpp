/*
 * Keeps failure times oldest first, per user and room and per room, so expiry pops from the front
 * and the size left is the count. Callers ask MayTry first, check the passcode only when it
 * returns true, and report a wrong one through Failed; one mutex covers both.
 */
#include "server/PasscodeGuard.h"

namespace zavik::server {

// A failure at 0 ms still counts at 599999 and is gone at 600000.
void PasscodeGuard::Forget(std::deque<Clock>& times, Clock now) {
    while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
}

// Drops what has left the window, now and then, so that the counts stay as small as the guessing.
void PasscodeGuard::Prune(Clock now) {
    if (now - _lastPrune < kWindow) return;
    _lastPrune = now;
    for (auto it = _users.begin(); it != _users.end();) {
        Forget(it->second, now);
        it = it->second.empty() ? _users.erase(it) : std::next(it);
    }
    for (auto it = _rooms.begin(); it != _rooms.end();) {
        Forget(it->second.failures, now);
        it =
            it->second.failures.empty() && now - it->second.lastAttempt >= kRoomPace ? _rooms.erase(it) : std::next(it);
    }
}

bool PasscodeGuard::MayTry(std::int64_t userId, std::int64_t roomId, Clock now) {
    std::lock_guard lock(_mutex);
    Prune(now);
    if (auto user = _users.find({userId, roomId}); user != _users.end()) {
        Forget(user->second, now);
        if (static_cast<int>(user->second.size()) >= kUserFailures) return false;
    }
    auto room = _rooms.find(roomId);
    if (room == _rooms.end()) return true;
    Forget(room->second.failures, now);
    if (static_cast<int>(room->second.failures.size()) < kRoomFailures) return true;
    if (now - room->second.lastAttempt < kRoomPace) return false;
    // A refused try leaves lastAttempt alone, so constant trying cannot push the next slot away.
    room->second.lastAttempt = now;
    return true;
}

void PasscodeGuard::Failed(std::int64_t userId, std::int64_t roomId, Clock now) {
    std::lock_guard lock(_mutex);
    auto& user = _users[{userId, roomId}];
    // Dropping the oldest beyond the limit bounds memory and still leaves enough entries for
    // MayTry to refuse.
    user.push_back(now);
    while (static_cast<int>(user.size()) > kUserFailures) user.pop_front();
    auto& room = _rooms[roomId].failures;
    room.push_back(now);
    while (static_cast<int>(room.size()) > kRoomFailures) room.pop_front();
}

}  // namespace zavik::server
