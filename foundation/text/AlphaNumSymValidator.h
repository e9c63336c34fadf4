// Character filter of name inputs: lets through 7-bit characters, the Russian letters (а to я,
// А to Я, Ё, ё) and the signs ' ¥ € ± §, and refuses every other typed or pasted character.
// When created on an object with a text input field it installs itself as the field's filter.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace zavik {

class AlphaNumSymValidator : public engine::Behaviour {
public:
    // The accepted class, as a one-character regular expression.
    static constexpr std::string_view pattern = "[\\x00-\\x7Fа-яА-Я'¥€±§Ёё]";

    static bool Matches(char32_t c);
    // The added character when it is in the class, else 0 (refused).
    static char32_t ValidateInput(const std::string& text, int charIndex, char32_t addedChar);

    void Awake() override;
};

}  // namespace zavik
