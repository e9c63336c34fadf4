/*
 * Holds the two installed text functions and applies them, when present, to each term looked up.
 */
#include "backend/records/RecordTerms.h"

namespace zavik {

namespace {
RecordTerms::Translate& TranslateSlot() {
    // A function-local static is built on first use, so a lookup during static initialisation
    // still finds a valid slot.
    static RecordTerms::Translate t;
    return t;
}
RecordTerms::FixRtl& FixSlot() {
    static RecordTerms::FixRtl f;
    return f;
}
}  // namespace

void RecordTerms::Install(Translate translate, FixRtl fixRtl) {
    TranslateSlot() = std::move(translate);
    FixSlot() = std::move(fixRtl);
}

void RecordTerms::Reset() {
    Install(nullptr, nullptr);
}

std::string RecordTerms::Get(std::string_view term) {
    // Calling an empty std::function throws, hence the test.
    return TranslateSlot() ? TranslateSlot()(term) : std::string(term);
}

std::string RecordTerms::GetFixed(std::string_view term) {
    std::string text = Get(term);
    return FixSlot() ? FixSlot()(text) : text;
}

}  // namespace zavik
