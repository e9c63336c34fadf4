// Reports the user's interface language to the backend once per change, after sign-in: on every
// passed sign-in and on every language change while signed in, unless the backend already has
// the current language ("last sended language").
#pragma once

#include <string_view>

#include "backend/records/HttpResponseResult.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/records/ZavikLanguage.h"

namespace zavik {

class SendLocalization : public engine::Behaviour {
public:
    // The code the backend knows a language by; German goes as "ge", anything unknown as "en".
    static std::string_view LocaleCode(ZavikLanguage language);

    void SendLocale();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateLanguage();
    void Auth_PassedAuthorization(const HttpResponseResult& result);

    engine::Connection _languageChanged;
    engine::Connection _passedAuthorization;
};

}  // namespace zavik
