#pragma once
// The text of a card id or of a cover link. The offline deck's ids ("rank_10_suit_H"), the local
// server's opaque ids (sixteen hex digits) and the link "0" all fit in 23 characters, and a match
// message carries three such texts for each of its cards, so they are kept inline: a copy of a
// short text is a copy of 24 bytes, with no allocation and no branch on its length. A longer id
// (a server may use any text) lives on the heap and is copied like any other string.
//
// Layout, 24 bytes: a short text holds its characters in bytes 0..22, zero after the end, and
// 23 − length in the last byte (so a 23-character text ends in a zero, and every short text is
// terminated). A long text holds a pointer and its length, and kHeapTag in the last byte.

#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zavik {

class CardIdText {
public:
    static constexpr std::size_t kBytes = 24;
    static constexpr std::size_t kInlineCapacity = kBytes - 1;

    CardIdText() noexcept { SetEmpty(); }
    CardIdText(std::string_view text) { Init(text); }  // NOLINT: texts convert implicitly
    CardIdText(const char* text) : CardIdText(std::string_view(text)) {}
    CardIdText(const std::string& text) : CardIdText(std::string_view(text)) {}

    CardIdText(const CardIdText& other) {
        if (other.IsInline())
            std::memcpy(_bytes, other._bytes, sizeof _bytes);
        else
            InitHeap(other.view());
    }
    // A moved-from short text keeps its value (a copy costs no more); a long one is left empty.
    CardIdText(CardIdText&& other) noexcept {
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
        if (!other.IsInline()) other.SetEmpty();
    }
    CardIdText& operator=(const CardIdText& other) {
        if (IsInline() && other.IsInline()) {
            CopyBytes(other);  // a short text over a short text (this very one included)
        } else if (this != &other) {
            Assign(other.view());
        }
        return *this;
    }
    CardIdText& operator=(CardIdText&& other) noexcept {
        if (this == &other) return *this;
        Release();
        std::memcpy(_bytes, other._bytes, sizeof _bytes);
        if (!other.IsInline()) other.SetEmpty();
        return *this;
    }
    CardIdText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    CardIdText& operator=(const char* text) { return *this = std::string_view(text); }
    CardIdText& operator=(const std::string& text) { return *this = std::string_view(text); }
    ~CardIdText() { Release(); }

    std::size_t size() const noexcept { return IsInline() ? kInlineCapacity - _bytes[kBytes - 1] : HeapSize(); }
    bool empty() const noexcept { return size() == 0; }
    const char* data() const noexcept { return IsInline() ? reinterpret_cast<const char*>(_bytes) : HeapData(); }
    const char* c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as a text
    std::string str() const { return std::string(view()); }

    friend bool operator==(const CardIdText& a, const CardIdText& b) noexcept {
        // Short texts are zero-padded, so two short texts are equal exactly when their bytes are.
        if (a.IsInline() && b.IsInline()) return std::memcmp(a._bytes, b._bytes, sizeof a._bytes) == 0;
        return a.view() == b.view();
    }
    friend bool operator==(const CardIdText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CardIdText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const CardIdText& a, const std::string& b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const CardIdText& a, const CardIdText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CardIdText& a, std::string_view b) noexcept { return a.view() <=> b; }

    friend std::string operator+(const std::string& a, const CardIdText& b) { return a + std::string(b.view()); }
    friend std::string operator+(const char* a, const CardIdText& b) { return std::string(a) + std::string(b.view()); }
    friend std::string operator+(const CardIdText& a, const std::string& b) { return std::string(a.view()) + b; }
    friend std::string operator+(const CardIdText& a, const char* b) { return std::string(a.view()) + b; }

private:
    static constexpr std::uint8_t kHeapTag = 0x80;

    bool IsInline() const noexcept { return _bytes[kBytes - 1] != kHeapTag; }
    // All bytes read before any is written, so a text may be copied over itself.
    void CopyBytes(const CardIdText& other) noexcept {
        static_assert(kBytes == 24);
        std::uint64_t a, b, c;
        std::memcpy(&a, other._bytes, 8);
        std::memcpy(&b, other._bytes + 8, 8);
        std::memcpy(&c, other._bytes + 16, 8);
        std::memcpy(_bytes, &a, 8);
        std::memcpy(_bytes + 8, &b, 8);
        std::memcpy(_bytes + 16, &c, 8);
    }
    void SetEmpty() noexcept {
        std::memset(_bytes, 0, sizeof _bytes);
        _bytes[kBytes - 1] = kInlineCapacity;
    }
    const char* HeapData() const noexcept {
        const char* p;
        std::memcpy(&p, _bytes, sizeof p);
        return p;
    }
    std::size_t HeapSize() const noexcept {
        std::uint32_t n;
        std::memcpy(&n, _bytes + 8, sizeof n);
        return n;
    }
    void Init(std::string_view text) {
        if (text.size() <= kInlineCapacity) {
            std::memset(_bytes, 0, sizeof _bytes);
            if (!text.empty()) std::memcpy(_bytes, text.data(), text.size());
            _bytes[kBytes - 1] = static_cast<std::uint8_t>(kInlineCapacity - text.size());
        } else {
            InitHeap(text);
        }
    }
    void InitHeap(std::string_view text);  // texts longer than kInlineCapacity
    void Assign(std::string_view text);
    void Release() noexcept {
        if (!IsInline()) delete[] HeapData();
    }

    alignas(8) std::uint8_t _bytes[kBytes];
};

std::ostream& operator<<(std::ostream& out, const CardIdText& text);

}  // namespace zavik

template <>
struct std::hash<zavik::CardIdText> {
    std::size_t operator()(const zavik::CardIdText& text) const noexcept {
        return std::hash<std::string_view>()(text.view());
    }
};
