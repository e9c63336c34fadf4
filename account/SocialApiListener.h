// Receives the web host page's calls: the page calls a method of this object by name with one text
// (Receive is that entry), and each call is logged by name and raised as an event. Answers that
// begin with "error" for owner information, friends lists and wall shares are dropped. The first
// listener survives scene loads and is `instance`; a later one destroys itself. Host-page replies
// are not logged: they can carry the user's data.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace zavik {

class SocialApiListener : public engine::Behaviour {
public:
    static inline engine::Ref<SocialApiListener> instance;

    engine::Event<const std::string&> onUserPassedAuthorisationEventHandler;
    engine::Event<const std::string&> onErrorAuthorisationEventHandler;
    engine::Event<const std::string&> onReceivedFullOwnerInfoEventHandler;
    engine::Event<const std::string&> onGroupJoinVkgamesEventHandler;
    engine::Event<const std::string&> onGroupJoinPlumrackEventHandler;
    engine::Event<const std::string&> friendsListReceived;
    engine::Event<const std::string&> onReceivedFriendsForInviteEventHandler;
    engine::Event<const std::string&> onReceivedFriendsForRequestEventHandler;
    engine::Event<const std::string&> onReceivedSendRequestEventHandler;
    engine::Event<const std::string&> OnWallShared;

    // Calls the method of `instance` named `method` with `value` (none when the page passed no
    // value); false when there is no listener or no such method.
    static bool Receive(const std::string& method, const std::optional<std::string>& value);

    void OnReceivedLog(const std::string& value);
    void OnAccessTokenInvalidated(const std::string& expiredToken);
    void OnUserPassedAuthorization(const std::string& value);
    void OnErrorAuthorization(const std::string& value);
    void OnReceivedFullOwnerInfo(const std::optional<std::string>& response);
    void OnGroupJoinVkgames(const std::string& response);
    void OnGroupJoinPlumrack(const std::string& response);
    void OnFriendsListReceived(const std::string& response);
    void OnReceivedFriendsForInvite(const std::string& response);
    void OnReceivedFriendsForRequest(const std::string& response);
    void OnReceivedSendRequest(const std::string& response);
    void OnWallShare(const std::string& response);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace zavik
