// Text helpers of the interface: the right-to-left fix applied to shown texts and user names,
// and random identifiers.
#pragma once

#include <string>
#include <string_view>

namespace zavik {

class StringExtended {
public:
    // The characters of random identifiers.
    static constexpr std::string_view alphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // `size` characters, each drawn independently and uniformly from `alphabet` by the engine's
    // random generator (engine::Random::Global()); empty for a size of 0 or less.
    static std::string RandomString(int size);

    // GetFixedText(text) while the interface language reads right to left, else the text as it is,
    // whatever its own script.
    static std::string FixRTLFormat(std::string_view text);

    // The text in the visual order a left-to-right renderer must draw for a right-to-left
    // language: letter forms joined, tags, digit runs, embedded Latin and emoji kept readable
    // (engine::RtlShaper). Empty text comes back empty. Main thread only: every call shares one
    // preallocated builder.
    static std::string GetFixedText(std::string_view text);
};

}  // namespace zavik
