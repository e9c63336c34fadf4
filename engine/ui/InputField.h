#pragma once
// A one-line (or multi-line) text entry. A tap focuses it; typed text goes through the content
// type and the validation hook (which may change or refuse each character) up to the character
// limit; Return submits (onSubmit, then onEndEdit) and ends editing; Escape cancels, putting back
// the text it had when editing began. It shows its text in textComponent, or the placeholder
// while empty; passwords show as asterisks. What it shows is never markup.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputReceiver, public ISelectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Password };
    enum class LineType { SingleLine, MultiLineNewline };

    InputField() = default;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // code points; 0: no limit
    bool readOnly = false;

    // Called for every typed character with the current text and insertion index; returns the
    // character to insert, or 0 to refuse it.
    std::function<char32_t(const std::string& text, int charIndex, char32_t added)> onValidateInput;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;
    Event<> onCancel;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return _focused; }
    bool wasCanceled() const { return _wasCanceled; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnTextInput(const std::string& utf8) override;
    bool OnKey(KeyCode key) override;
    void OnDeselect() override;
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;

private:
    void Append(char32_t c);
    void UpdateLabel();
    std::string _text;
    std::string _originalText;
    bool _focused = false;
    bool _wasCanceled = false;
};

}  // namespace engine
