// What the online game channel calls on the table controller: the match-message handlers every
// channel uses, plus the two that only a networked match has (a server error and a lost
// connection).
#pragma once

#include "rules/IGameTableHandlers.h"

namespace zavik {

struct ErrorDTO;

class IWebGameTable : public IGameTableHandlers {
public:
    virtual void OnError(const ErrorDTO& error) = 0;
    virtual void OnConnetionClosed() = 0;
};

}  // namespace zavik
