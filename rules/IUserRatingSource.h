#pragma once
// Where the offline engine finds the main player's face at the table: the cached profile
// ("user rating") that the preferences keep. The profile records wire the real one; the default
// has no cached profile, so the main player's seat shows empty texts.

#include <optional>
#include <string>
#include <utility>

namespace zavik {

// The part of a cached profile that the main player's seat shows.
struct CachedSeatProfile {
    std::string UserName;
    std::string Country;
    std::string Avatar;
    std::string AvatarThumb;
    int League = 0;
    int Division = 0;
};

class IUserRatingSource {
public:
    virtual ~IUserRatingSource() = default;
    // The cached profile, or nothing when none is cached.
    virtual std::optional<CachedSeatProfile> CachedUserRating() const = 0;
};

// No profile cached.
class NoUserRating final : public IUserRatingSource {
public:
    std::optional<CachedSeatProfile> CachedUserRating() const override { return std::nullopt; }
};

// A fixed profile: for the local server, the simulator and tests.
class FixedUserRating final : public IUserRatingSource {
public:
    explicit FixedUserRating(CachedSeatProfile profile) : _profile(std::move(profile)) {}
    std::optional<CachedSeatProfile> CachedUserRating() const override { return _profile; }

private:
    CachedSeatProfile _profile;
};

}  // namespace zavik
