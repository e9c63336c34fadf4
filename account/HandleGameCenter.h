// The Game Center button. Its sign-in is not wired in this client: a tap only writes its log line.
#pragma once

#include "account/ProviderHandler.h"

namespace zavik {

class HandleGameCenter : public ProviderHandler {
public:
    void Auth();
    void Append();
};

}  // namespace zavik
