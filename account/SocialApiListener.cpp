/*
 * Routes calls that arrive as a method name and a text to the one registered listener, which logs
 * them and raises most of them as events for its subscribers. Receive finds the handler by name,
 * and the handler decides whether the text goes on. The static instance links the two: it is set
 * in Awake and cleared in OnDestroy, and calls outside that span are refused.
 */
#include "account/SocialApiListener.h"

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

namespace {

// Tests the prefix only, and case counts: "error: 5" and "errors" match, "Error" and the shorter
// "err" do not. An empty text is no error.
bool IsError(const std::string& text) {
    return text.compare(0, 5, "error") == 0;
}

// An answer that begins with "error" is logged as such and dropped; any other is raised.
void RaiseUnlessError(const std::string& response, const char* name, engine::Event<const std::string&>& event) {
    if (IsError(response)) {
        engine::Log::Info(std::string(name) + " error");
        return;
    }
    engine::Log::Info(name);
    event.Invoke(response);
}

}  // namespace

void SocialApiListener::Awake() {
    // A listener that fails to claim the instance leaves here, so it is not marked to survive
    // scene loads.
    if (!uikit::ClaimFirstInstance(instance, this, nullptr)) return;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void SocialApiListener::OnDestroy() {
    // A duplicate also passes through here when it is destroyed; without the comparison it would
    // clear the reference to the listener that stays.
    if (instance.Get() == this) instance.Reset();
}

bool SocialApiListener::Receive(const std::string& method, const std::optional<std::string>& value) {
    SocialApiListener* listener = instance.Get();
    if (listener == nullptr) return false;
    using Call = std::function<void(SocialApiListener&, const std::string&)>;
    // Built once, on the first call that gets this far. The keys must match the incoming names
    // letter for letter, and a new handler can't be reached through Receive until it has an entry
    // here.
    static const std::map<std::string, Call> calls = {
        {"OnReceivedLog", &SocialApiListener::OnReceivedLog},
        {"OnAccessTokenInvalidated", &SocialApiListener::OnAccessTokenInvalidated},
        {"OnUserPassedAuthorization", &SocialApiListener::OnUserPassedAuthorization},
        {"OnErrorAuthorization", &SocialApiListener::OnErrorAuthorization},
        {"OnGroupJoinVkgames", &SocialApiListener::OnGroupJoinVkgames},
        {"OnGroupJoinPlumrack", &SocialApiListener::OnGroupJoinPlumrack},
        {"OnFriendsListReceived", &SocialApiListener::OnFriendsListReceived},
        {"OnReceivedFriendsForInvite", &SocialApiListener::OnReceivedFriendsForInvite},
        {"OnReceivedFriendsForRequest", &SocialApiListener::OnReceivedFriendsForRequest},
        {"OnReceivedSendRequest", &SocialApiListener::OnReceivedSendRequest},
        {"OnWallShare", &SocialApiListener::OnWallShare},
    };
    // Kept out of the table because its handler takes the optional itself and so can tell a
    // missing value from an empty text.
    if (method == "OnReceivedFullOwnerInfo") {
        listener->OnReceivedFullOwnerInfo(value);
        return true;
    }
    auto call = calls.find(method);
    if (call == calls.end()) {
        engine::Log::Warning("SocialApiListener. No method " + method);
        return false;
    }
    // For the table's handlers a missing value becomes an empty text. That does not begin with
    // "error", so a friends list call without a value still raises its event, with "".
    call->second(*listener, value.value_or(""));
    return true;
}

void SocialApiListener::OnReceivedLog(const std::string& value) {
    engine::Log::Info("onReceivedLog " + value);
}

void SocialApiListener::OnAccessTokenInvalidated(const std::string&) {
    engine::Log::Info("onAccessTokenInvalidated");
}

void SocialApiListener::OnUserPassedAuthorization(const std::string& value) {
    engine::Log::Info("onUserPassedAuthorization");
    onUserPassedAuthorisationEventHandler.Invoke(value);
}

void SocialApiListener::OnErrorAuthorization(const std::string& value) {
    engine::Log::Info("onErrorAuthorization ");
    onErrorAuthorisationEventHandler.Invoke(value);
}

void SocialApiListener::OnReceivedFullOwnerInfo(const std::optional<std::string>& response) {
    if (!response) {
        engine::Log::Info("OnReceivedFullOwnerInfo is null");
        return;
    }
    // The owner's data stays out of the log.
    engine::Log::Info("OnReceivedFullOwnerInfo");
    if (IsError(*response)) return;
    onReceivedFullOwnerInfoEventHandler.Invoke(*response);
}

// The reply goes on unchecked, as it does for the other group join and for the sent request, so
// subscribers also receive texts that begin with "error".
void SocialApiListener::OnGroupJoinVkgames(const std::string& response) {
    engine::Log::Info("OnGroupJoinVkgames");
    onGroupJoinVkgamesEventHandler.Invoke(response);
}

void SocialApiListener::OnGroupJoinPlumrack(const std::string& response) {
    engine::Log::Info("OnGroupJoinPlumrack");
    onGroupJoinPlumrackEventHandler.Invoke(response);
}

void SocialApiListener::OnFriendsListReceived(const std::string& response) {
    RaiseUnlessError(response, "OnFriendsListReceived", friendsListReceived);
}

void SocialApiListener::OnReceivedFriendsForInvite(const std::string& response) {
    RaiseUnlessError(response, "OnReceivedFriendsForInvite", onReceivedFriendsForInviteEventHandler);
}

void SocialApiListener::OnReceivedFriendsForRequest(const std::string& response) {
    RaiseUnlessError(response, "OnReceivedFriendsForRequest", onReceivedFriendsForRequestEventHandler);
}

void SocialApiListener::OnReceivedSendRequest(const std::string& response) {
    engine::Log::Info("OnReceivedSendRequest");
    onReceivedSendRequestEventHandler.Invoke(response);
}

void SocialApiListener::OnWallShare(const std::string& response) {
    RaiseUnlessError(response, "OnWallShare", OnWallShared);
}

}  // namespace zavik
