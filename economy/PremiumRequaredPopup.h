// A popup that tells the user a premium account is needed; it does what any popup does.
#pragma once

#include "foundation/popups/SimplePopup.h"

namespace zavik {

class PremiumRequaredPopup : public SimplePopup {
public:
    static const char* ClassName() { return "PremiumRequaredPopup"; }

    void Show(const std::any& args) override { SimplePopup::Show(args); }
    void Hide() override { SimplePopup::Hide(); }
    void HideImmediately() override { SimplePopup::HideImmediately(); }
};

}  // namespace zavik
