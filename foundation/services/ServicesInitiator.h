// Starts the engine's online services; adverts, push messaging and analytics wait for it.
// This platform has no such services: the start is a stand-in that completes on the next frame,
// so everything that waits on `IsInitiated` goes on.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace zavik {

class ServicesInitiator : public engine::Behaviour {
public:
    static const char* ClassName() { return "ServicesInitiator"; }

    virtual void Init();
    bool IsInitiated() const { return _isInitiated; }

    std::string environment = "production";

protected:
    void Awake() override;

private:
    void OnServicesInitialized();

    bool _isInitialized = false;
    bool _isInitiated = false;
};

}  // namespace zavik
