/*
 * Turns focus changes, typed text and keys into edits of one string, shown through UpdateLabel and
 * announced through the events. Typed text passes OnTextInput, which drops control characters, and
 * then Append, which applies the limit, the content type and the hook to one code point at a time.
 * Edits happen at the end of the string; no caret position is kept. Typing and keys have no effect
 * until ActivateInputField has set _focused, while SetText works at any time and skips those
 * filters.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte and cuts there, so a
// two-byte "é" goes whole instead of leaving half a character.
void PopCodepoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
    s.erase(i);
}
bool IsAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

void InputField::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    UpdateLabel();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    UpdateLabel();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    if (EventSystem::Current().currentSelectedGameObject() != gameObject())
        EventSystem::Current().SetSelectedGameObject(gameObject());
    // If selecting has already come back through OnSelect, the nested call did the work; this
    // check keeps it from being done twice.
    if (_focused) return;
    _focused = true;
    _wasCanceled = false;
    _originalText = _text;
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event and the deselection, so a nested call through OnDeselect returns at
    // once and onEndEdit fires once per edit.
    _focused = false;
    onEndEdit.Invoke(_text);
    if (EventSystem::Current().currentSelectedGameObject() == gameObject())
        EventSystem::Current().SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}
void InputField::OnSelect() {
    ActivateInputField();
}
void InputField::OnDeselect() {
    DeactivateInputField();
}
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Append(char32_t c) {
    if (characterLimit > 0 && static_cast<int>(CodepointCount(_text)) >= characterLimit) return;
    switch (contentType) {
        case ContentType::IntegerNumber:
            if (!((c >= '0' && c <= '9') || (c == '-' && _text.empty()))) return;
            break;
        case ContentType::Alphanumeric:
            if (!IsAsciiAlnum(c)) return;
            break;
        default: break;
    }
    if (onValidateInput) {
        c = onValidateInput(_text, static_cast<int>(CodepointCount(_text)), c);
        if (c == 0) return;
    }
    AppendUtf8(_text, c);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!_focused || readOnly) return;
    // Kept to compare at the end: a whole batch raises one onValueChanged, and a fully refused
    // batch raises none.
    std::string before = _text;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodepoint(utf8, i);
        if (c == '\n' && lineType == LineType::SingleLine) continue;
        if (c < 0x20 && c != '\n') continue;
        Append(c);
    }
    if (_text != before) {
        UpdateLabel();
        onValueChanged.Invoke(_text);
    }
}

bool InputField::OnKey(KeyCode key) {
    if (!_focused) return false;
    switch (key) {
        case KeyCode::Backspace:
            if (!_text.empty() && !readOnly) {
                PopCodepoint(_text);
                UpdateLabel();
                onValueChanged.Invoke(_text);
            }
            return true;
        case KeyCode::Return:
            if (lineType == LineType::MultiLineNewline) {
                OnTextInput("\n");
                return true;
            }
            onSubmit.Invoke(_text);
            DeactivateInputField();
            return true;
        case KeyCode::Escape: {
            _wasCanceled = true;
            // Compared before the text is put back, since afterwards the two are equal.
            bool changed = _text != _originalText;
            _text = _originalText;
            UpdateLabel();
            if (changed) onValueChanged.Invoke(_text);
            onCancel.Invoke();
            DeactivateInputField();
            return true;
        }
        default: return false;
    }
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);
        if (contentType == ContentType::Password)
            t->SetText(std::string(CodepointCount(_text), '*'));
        else
            t->SetText(_text);
    }
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

}  // namespace engine
