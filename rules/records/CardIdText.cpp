#include "rules/records/CardIdText.h"

#include <ostream>

namespace zavik {

void CardIdText::InitHeap(std::string_view text) {
    char* p = new char[text.size() + 1];
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    const auto n = static_cast<std::uint32_t>(text.size());
    std::memset(_bytes, 0, sizeof _bytes);
    std::memcpy(_bytes, &p, sizeof p);
    std::memcpy(_bytes + 8, &n, sizeof n);
    _bytes[kBytes - 1] = kHeapTag;
}

void CardIdText::Assign(std::string_view text) {
    // Built apart first: the text may be a view into this one.
    CardIdText built(text);
    *this = std::move(built);
}

std::ostream& operator<<(std::ostream& out, const CardIdText& text) {
    return out << text.view();
}

}  // namespace zavik
