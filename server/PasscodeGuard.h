#pragma once
// Counts failed passcode joins so that a private room's four digits cannot be guessed. A user with
// kUserFailures failures on a room within kWindow is refused there until the oldest of them
// leaves the window, whatever passcode it sends; a room with kRoomFailures failures from anyone
// within the window takes at most one passcode attempt per kRoomPace and refuses the others at
// once, so nothing queues. Guest accounts cost nothing to make, so the room's pace is what makes
// ten thousand guesses take hours. Thread-safe.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace zavik::server {

class PasscodeGuard {
public:
    using Clock = std::chrono::milliseconds;  // time on the server's clock, since any fixed start

    static constexpr int kUserFailures = 5;
    static constexpr int kRoomFailures = 20;
    static constexpr Clock kWindow = std::chrono::minutes(10);
    static constexpr Clock kRoomPace = std::chrono::seconds(1);

    // Whether an attempt of the user on the room may be checked at all; an allowed attempt on a
    // room that is being guessed takes the room's one slot of the moment.
    bool MayTry(std::int64_t userId, std::int64_t roomId, Clock now);
    // A checked passcode that did not open the room.
    void Failed(std::int64_t userId, std::int64_t roomId, Clock now);

private:
    struct Room {
        std::deque<Clock> failures;  // the latest, at most kRoomFailures
        Clock lastAttempt{-kRoomPace};
    };
    static void Forget(std::deque<Clock>& times, Clock now);
    void Prune(Clock now);

    std::mutex _mutex;
    std::map<std::pair<std::int64_t, std::int64_t>, std::deque<Clock>> _users;  // key: user, room
    std::map<std::int64_t, Room> _rooms;
    Clock _lastPrune{0};
};

}  // namespace zavik::server
