// The guest button and the guest registration form. The button first tries the guest profiles
// kept in the device keychain (the current one first), signing in with each in turn while the
// backend answers 401; when none is left it shows the form. The form takes a nickname (the
// placeholder's proposal when left empty) and an optional avatar picture, and signs up.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "account/KeychainProfile.h"
#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
class InputField;
class Sprite;
}  // namespace engine

namespace zavik {

class AlphaPulseText;
class LoadingAnimations;

class HandleGuestIOS : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Block;
    engine::Ref<engine::Text> NicknameLabel;
    engine::Ref<engine::Text> NicknamePlaceholder;
    engine::Ref<zavik::AlphaPulseText> AlphaPulseText;
    engine::Ref<engine::InputField> UsernameInput;
    engine::Ref<engine::Image> AvatarRegistration;
    std::shared_ptr<engine::Sprite> Transparent;
    engine::Ref<zavik::LoadingAnimations> LoadingAnimations;
    bool DelKeys = false;

    void Check();
    void AuthNew();
    void ValidateName();
    void LoadAvatar();
    void SetDefaultState();
    void DelAllKeys();

    // The nickname rule of the form: lower case with the first letter upper case (Latin and
    // Cyrillic letters; other characters are kept as they are).
    static std::string NormalizeName(const std::string& name);

    bool IsWaitingForSignIn() const { return _failed.Connected(); }
    const std::optional<std::vector<std::uint8_t>>& Avatar() const { return _avatar; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CheckNextProfile();
    void OnFailedAuthorization(const HttpResponseResult& result);
    void Unsubscribe() { _failed.Disconnect(); }

    std::deque<KeychainProfile> _profiles;
    std::optional<KeychainProfile> _currentProfile;
    std::optional<std::vector<std::uint8_t>> _avatar;
    engine::Connection _failed;
};

}  // namespace zavik
