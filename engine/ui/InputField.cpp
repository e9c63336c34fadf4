#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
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
  if (text == text_) return;
  text_ = std::move(text);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = std::move(text);
  UpdateLabel();
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || readOnly) return;
  if (EventSystem::Current().currentSelectedGameObject() != gameObject())
    EventSystem::Current().SetSelectedGameObject(gameObject());
  if (focused_) return;
  focused_ = true;
  wasCanceled_ = false;
  originalText_ = text_;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
  if (EventSystem::Current().currentSelectedGameObject() == gameObject())
    EventSystem::Current().SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Append(char32_t c) {
  if (characterLimit > 0 && static_cast<int>(CodepointCount(text_)) >= characterLimit) return;
  switch (contentType) {
    case ContentType::IntegerNumber:
      if (!((c >= '0' && c <= '9') || (c == '-' && text_.empty()))) return;
      break;
    case ContentType::Alphanumeric:
      if (!IsAsciiAlnum(c)) return;
      break;
    default:
      break;
  }
  if (onValidateInput) {
    c = onValidateInput(text_, static_cast<int>(CodepointCount(text_)), c);
    if (c == 0) return;
  }
  AppendUtf8(text_, c);
}

void InputField::OnTextInput(const std::string& utf8) {
  if (!focused_ || readOnly) return;
  std::string before = text_;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextCodepoint(utf8, i);
    if (c == '\n' && lineType == LineType::SingleLine) continue;
    if (c < 0x20 && c != '\n') continue;
    Append(c);
  }
  if (text_ != before) {
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

bool InputField::OnKey(KeyCode key) {
  if (!focused_) return false;
  switch (key) {
    case KeyCode::Backspace:
      if (!text_.empty() && !readOnly) {
        PopCodepoint(text_);
        UpdateLabel();
        onValueChanged.Invoke(text_);
      }
      return true;
    case KeyCode::Return:
      if (lineType == LineType::MultiLineNewline) {
        OnTextInput("\n");
        return true;
      }
      onSubmit.Invoke(text_);
      DeactivateInputField();
      return true;
    case KeyCode::Escape: {
      wasCanceled_ = true;
      bool changed = text_ != originalText_;
      text_ = originalText_;
      UpdateLabel();
      if (changed) onValueChanged.Invoke(text_);
      onCancel.Invoke();
      DeactivateInputField();
      return true;
    }
    default:
      return false;
  }
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) {
    t->SetRichText(false);
    if (contentType == ContentType::Password) t->SetText(std::string(CodepointCount(text_), '*'));
    else t->SetText(text_);
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
