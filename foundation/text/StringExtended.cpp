/*
 * Random identifiers and the right-to-left fix for shown text. FixRTLFormat checks the interface
 * language and hands over to GetFixedText, which runs the shaper held in one set of
 * function-static buffers.
 */
#include "foundation/text/StringExtended.h"

#include "engine/text/Localization.h"
#include "engine/text/RtlShaper.h"
#include "engine/time/Random.h"

namespace zavik {

namespace {

struct FixBuffers {
    engine::RtlShaper shaper;
    std::string finalText;
    FixBuffers() { finalText.reserve(2048); }
};

FixBuffers& Buffers() {
    // Built on the first non-empty fix and then reused, so later calls keep the grown capacity of
    // finalText.
    static FixBuffers buffers;
    return buffers;
}

}  // namespace

std::string StringExtended::RandomString(int size) {
    std::string result;
    if (size <= 0) return result;
    result.reserve(static_cast<size_t>(size));
    engine::Random& random = engine::Random::Global();
    for (int i = 0; i < size; ++i)
        result += alphabet[static_cast<size_t>(random.Range(0, static_cast<int>(alphabet.size())))];
    return result;
}

std::string StringExtended::FixRTLFormat(std::string_view text) {
    if (engine::Localization::Instance().IsRight2Left()) return GetFixedText(text);
    return std::string(text);
}

std::string StringExtended::GetFixedText(std::string_view text) {
    if (text.empty()) return std::string();
    FixBuffers& buffers = Buffers();
    buffers.shaper.Fix(text, buffers.finalText);
    // Returns a copy, because the next call writes into the same finalText.
    return buffers.finalText;
}

}  // namespace zavik
