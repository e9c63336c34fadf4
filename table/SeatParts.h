#pragma once
// What a seat view drives but does not build itself: its two phrase balloons (game words and
// chat), the pop-up smile and the reward badge. The seat view holds them through these
// interfaces and skips a part that is absent; the table scene builder wires the real components.
#include <string>

#include "table/TableViews.h"

namespace zavik {

// A speech balloon at a seat. Its sequences run at the table's speed.
class IBalloonPhrase {
public:
    virtual ~IBalloonPhrase() = default;

    // Shows `message` (with `name` in front when given) after `delay` seconds; transient unless
    // `permanent`.
    virtual void Show(const std::string& name, const std::string& message, bool permanent, float delay) = 0;
    // A permanent balloon, shown once until hidden.
    virtual void ShowPremanent(const std::string& name, const std::string& message) = 0;
    // Fades a permanent balloon out; with `ignoreShowedPermanently` any balloon.
    virtual void Hide(bool ignoreShowedPermanently, bool fast) = 0;
    // Hides at once.
    virtual void SetDefaultState() = 0;
};

// The smile that pops up over a seat.
class IGameChatSmile {
public:
    virtual ~IGameChatSmile() = default;

    virtual void ShowSmile(const std::string& codename) = 0;
    virtual void KillAnimations() = 0;
    virtual void SetDefaultState() = 0;
};

// The end-of-game reward badge of a seat.
class IRewardView {
public:
    virtual ~IRewardView() = default;

    virtual void SetRatingValue(const RewardArgs& args, bool isHidden) = 0;
    virtual void SetMoneyValue(const RewardArgs& args, bool isHidden) = 0;
    virtual void PlaySetRatingValue(const RewardArgs& args) = 0;
    virtual void PlaySetMoneyValue(const RewardArgs& args) = 0;
    virtual void SetDefaultState() = 0;
    // True while the badge's own sequence (the money line) runs.
    virtual bool IsPlaying() const = 0;
};

}  // namespace zavik
