/*
 * Finds request headers without regard to case and escapes text for URLs and form bodies; both
 * encoders share Encode and differ only in what a space becomes.
 */
#include "engine/net/HttpTransport.h"

#include <cctype>

namespace engine {

bool SameHeaderName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower is undefined for negative values other than EOF, hence the casts for bytes
    // above 127.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Encode(std::string_view text, bool spaceAsPlus) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ' && spaceAsPlus) {
            out.push_back('+');
        } else {
            out.push_back('%');
            // High four bits first: "/" is 0x2F and becomes "%2F". Escaping goes byte by byte, so
            // a two-byte UTF-8 character gives two such groups.
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> HttpRequest::Header(std::string_view name) const {
    // With duplicate names the first one wins.
    for (const auto& h : headers)
        if (SameHeaderName(h.name, name)) return h.value;
    return std::nullopt;
}

std::string PercentEncode(std::string_view text) {
    return Encode(text, false);
}

std::string FormEncode(std::string_view text) {
    return Encode(text, true);
}

}  // namespace engine
