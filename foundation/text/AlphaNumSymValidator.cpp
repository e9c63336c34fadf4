/*
 * Screens typed text one character at a time: Awake sets the static ValidateInput as the input
 * field's callback, and Matches decides whether a character is kept or becomes 0.
 */
#include "foundation/text/AlphaNumSymValidator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"

namespace zavik {

bool AlphaNumSymValidator::Matches(char32_t c) {
    if (c <= 0x7F) return true;
    if (c >= U'а' && c <= U'я') return true;
    if (c >= U'А' && c <= U'Я') return true;
    switch (c) {
        // Both letters lie outside the two contiguous ranges above.
        case U'Ё':
        case U'ё':
        case U'¥':
        case U'€':
        case U'±':
        case U'§': return true;
        default: return false;
    }
}

char32_t AlphaNumSymValidator::ValidateInput(const std::string&, int, char32_t addedChar) {
    return Matches(addedChar) ? addedChar : U'\0';
}

void AlphaNumSymValidator::Awake() {
    if (auto* field = gameObject()->GetComponent<engine::InputField>()) field->onValidateInput = &ValidateInput;
}

}  // namespace zavik
