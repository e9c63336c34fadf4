// The games-platform sign-in button: initialises the platform, authenticates when nobody is signed
// in and signs up (or links) with the local user's identity token.
#pragma once

#include "account/ProviderHandler.h"

namespace zavik {

class HandleGPG : public ProviderHandler {
public:
    void Auth();
    void Append();
    void InitGPG();
    void ReadGPGToken();

private:
    void Start(bool append);
};

}  // namespace zavik
