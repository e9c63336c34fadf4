// Failed passcode joins lock a user out of a room for the window, and slow a much-guessed room to
// one attempt a second, on a virtual clock.
#include <gtest/gtest.h>

#include "server/PasscodeGuard.h"

namespace zavik::server {
namespace {

using namespace std::chrono_literals;
using Clock = PasscodeGuard::Clock;

TEST(PasscodeGuardTest, FiveFailuresLockTheUserOutOfThatRoomForTheWindow) {
    PasscodeGuard guard;
    Clock now = 1000s;
    for (int i = 0; i < PasscodeGuard::kUserFailures; ++i) {
        ASSERT_TRUE(guard.MayTry(7, 1, now)) << i;
        guard.Failed(7, 1, now);
        now += 1s;
    }
    EXPECT_FALSE(guard.MayTry(7, 1, now));
    EXPECT_TRUE(guard.MayTry(7, 2, now)) << "another room";
    EXPECT_TRUE(guard.MayTry(8, 1, now)) << "another user";
    // The first failure leaves the window ten minutes after it was made.
    EXPECT_FALSE(guard.MayTry(7, 1, 1000s + PasscodeGuard::kWindow - 1ms));
    EXPECT_TRUE(guard.MayTry(7, 1, 1000s + PasscodeGuard::kWindow));
}

TEST(PasscodeGuardTest, TwentyFailuresFromAnyoneAllowOneAttemptASecond) {
    PasscodeGuard guard;
    Clock now = 50s;
    for (int user = 1; user <= 4; ++user)
        for (int i = 0; i < PasscodeGuard::kUserFailures; ++i) {
            ASSERT_TRUE(guard.MayTry(user, 9, now));
            guard.Failed(user, 9, now);
            now += 10ms;
        }
    // Nineteen failures would not have slowed it; the twentieth does.
    EXPECT_TRUE(guard.MayTry(100, 9, now));
    EXPECT_FALSE(guard.MayTry(101, 9, now + 999ms));
    EXPECT_TRUE(guard.MayTry(101, 9, now + 1s));
    EXPECT_TRUE(guard.MayTry(100, 10, now + 1s)) << "other rooms are not slowed";
    // Once the failures leave the window the room takes attempts as fast as they come.
    const Clock later = now + PasscodeGuard::kWindow;
    EXPECT_TRUE(guard.MayTry(102, 9, later));
    EXPECT_TRUE(guard.MayTry(103, 9, later));
}

}  // namespace
}  // namespace zavik::server
