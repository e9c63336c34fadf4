/*
 * Sends the interface language to the backend when it differs from the last one accepted. A
 * successful sign-in and a language change both lead to SendLocale, which makes that comparison.
 * Only a successful answer updates the stored language, so a failed request is tried again at the
 * next trigger.
 */
#include "foundation/services/SendLocalization.h"

#include "engine/text/Localization.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/IAuthorizationState.h"
#include "foundation/services/IServiceRequests.h"
#include "foundation/services/Managers.h"

namespace zavik {

std::string_view SendLocalization::LocaleCode(ZavikLanguage language) {
    switch (language) {
        case ZavikLanguage::Russian: return "ru";
        case ZavikLanguage::English: return "en";
        case ZavikLanguage::Polish: return "pl";
        case ZavikLanguage::German: return "ge";
        case ZavikLanguage::Hebrew: return "he";
        case ZavikLanguage::Turkish: return "tr";
        case ZavikLanguage::Korean: return "ko";
        case ZavikLanguage::Japanese: return "ja";
        case ZavikLanguage::Hindi: return "hi";
        case ZavikLanguage::Arabic: return "ar";
        case ZavikLanguage::None: break;
    }
    // Reached for None and for any value outside the enum.
    return "en";
}

void SendLocalization::Start() {
    _languageChanged = engine::Localization::Instance().LanguageChanged.Subscribe([this] { UpdateLanguage(); });
    if (IAuthorizationState* auth = Managers::Authorization())
        _passedAuthorization = auth->PassedAuthorizationEvent().Subscribe(
            [this](const HttpResponseResult& result) { Auth_PassedAuthorization(result); });
}

void SendLocalization::OnDestroy() {
    // Both handlers capture this, so they must be disconnected before the object goes away.
    _languageChanged.Disconnect();
    _passedAuthorization.Disconnect();
}

void SendLocalization::Auth_PassedAuthorization(const HttpResponseResult& result) {
    if (result.Success) SendLocale();
}

void SendLocalization::UpdateLanguage() {
    IAuthorizationState* auth = Managers::Authorization();
    // A change made before sign-in is not lost: the sign-in handler sends whatever language is
    // current by then.
    if (auth != nullptr && auth->IsAuthorized()) SendLocale();
}

void SendLocalization::SendLocale() {
    GamePreferences* preferences = Managers::Preferences();
    IServiceRequests* http = Managers::Requests();
    if (preferences == nullptr || http == nullptr) return;
    const ZavikLanguage current = preferences->CurrentLanguage();
    if (current == preferences->LastSendedLanguage()) return;
    // The answer is kept by the preferences service, which outlives this scene object.
    http->UpdateLocale(std::string(LocaleCode(current)), [current](const HttpResponseResult& result) {
        // Records the language that was sent, not the one current now. If Russian is sent and the
        // user switches to Polish before the answer, Russian is stored and Polish still counts as
        // unsent.
        if (!result.Success) return;
        if (GamePreferences* prefs = Managers::Preferences()) prefs->SetLastSendedLanguage(current);
    });
}

}  // namespace zavik
