/*
 * Turns an Apple credential into sign-up parameters. Both entry points meet in Start, which stores
 * the mode and raises the block before the request; the reply then either goes to Finish or lowers
 * the block again.
 */
#include "account/HandleApple.h"

#include "account/HandleGuestIOS.h"
#include "engine/core/Log.h"

namespace zavik {

namespace {

// The first `count` characters (code points) of UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    // Cuts only between characters: after each lead byte the inner loop also takes the
    // continuation bytes (10xxxxxx). Two characters of "Жук" end at byte 4, not 2. Text shorter
    // than the count is returned whole.
    std::size_t end = 0;
    for (int n = 0; end < text.size() && n < count; ++n) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

std::string HandleApple::Nickname(const std::string& displayName) {
    // For "  ANNA maria" the start is 2 and the end 6, so the word is "ANNA" and the result
    // "Anna". "Christopher-John" has no blank, so the cut at 11 characters gives "Christopher".
    const std::size_t start = displayName.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "Guest";
    const std::size_t end = displayName.find_first_of(" \t\r\n", start);
    const std::string word = displayName.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return HandleGuestIOS::NormalizeName(FirstCharacters(word, kNicknameLength));
}

void HandleApple::LogIn() {
    Start(false);
}

void HandleApple::Append() {
    Start(true);
}

void HandleApple::Start(bool append) {
    _append = append;
    ShowBlock();
    engine::AppleSignIn::Current().LogIn([self = engine::Ref<HandleApple>(this)](const auto& credential) {
        HandleApple* handler = self.Get();
        if (handler == nullptr) return;
        // An empty error text is what marks success here; the token itself is not examined.
        if (credential.Error.empty())
            handler->OnLogin(credential);
        else
            handler->OnError(credential.Error);
    });
}

void HandleApple::OnLogin(const engine::AppleSignIn::Credential& credential) {
    engine::Log::Info("Sign in with Apple login has completed.");
    AuthParams params;
    params.Type = AuthType::apple;
    params.IdToken = credential.IdToken;
    params.UserName = Nickname(credential.DisplayName);
    Finish(params);
}

void HandleApple::OnError(const std::string& error) {
    engine::Log::Info("A Sign in with Apple error has occured! " + error);
    HideBlock();
}

}  // namespace zavik
