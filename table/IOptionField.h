// A settings field of the in-game menu: it shows one of a list of texts, opens the shared option
// popup to change it and reports the picked index. The menus' option fields stand behind it, so
// the table fills and reads them without knowing the menu's widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace zavik {

class IOptionField {
public:
    virtual ~IOptionField() = default;

    // Replaces the options with plain texts (shown as given, not translated).
    virtual void SetTexts(const std::vector<std::string>& texts) = 0;
    virtual int Value() const = 0;
    // Shows option `value`; raises ValueChanged only when the index changed.
    virtual void SetValue(int value) = 0;
    virtual engine::Event<int>& ValueChanged() = 0;
};

}  // namespace zavik
