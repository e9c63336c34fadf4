// A label that shows one term of the current language and follows language changes; right-to-left
// terms are reordered for display.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace zavik {

class TermLabel : public engine::Behaviour {
public:
    std::string Term;
    engine::Ref<engine::Text> Label;

    void Refresh();

protected:
    void Start() override;

private:
    engine::Connection _changed;
};

}  // namespace zavik
