/*
 * Parses JSON text into a tree of shared nodes and reads, edits and writes that tree through
 * JsonNode handles. Scalars are kept as text: parsing and the setters normalise numbers, and the
 * As... readers convert the text on each call. Handles on the same node share it, so an edit
 * through one shows in the others until Clone makes a separate tree. Looking up a missing key
 * gives a handle that remembers its parent and key, which lets a number or boolean setter create
 * the member.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/Utf8.h"

namespace engine {

// One tree node. `kind` decides which part is in use: `text` for scalars, `children` for objects
// and arrays.
struct JsonNode::Data {
    // Lets the index be searched with a view, without making a string of the key.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct Member {
        std::string key;  // empty for array elements
        std::shared_ptr<Data> value;
    };

    explicit Data(JsonKind k) : kind(k) {}
    Data(JsonKind k, std::string t) : kind(k), text(std::move(t)) {}

    JsonKind kind;
    std::string text;              // scalars only
    std::vector<Member> children;  // objects and arrays
    // Positions of the keys of a larger object, so that finding a member (and so reading an
    // object, which looks up every key it adds) takes constant time. Built on the first lookup
    // past kIndexFrom members, kept up by AddChild, dropped by removals.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
    bool indexed = false;
    static constexpr std::size_t kIndexFrom = 16;

    // The returned pointer goes into `children`, so it holds only until members are added or
    // removed.
    Member* Find(std::string_view key) {
        // Short objects are scanned, which also applies when removals bring a large one back under
        // the limit.
        if (children.size() < kIndexFrom) {
            for (auto& m : children)
                if (m.key == key) return &m;
            return nullptr;
        }
        if (!indexed) {
            index.clear();
            index.reserve(children.size() * 2);
            for (std::size_t i = 0; i < children.size(); ++i) index.emplace(children[i].key, i);
            indexed = true;
        }
        auto it = index.find(key);
        return it == index.end() ? nullptr : &children[it->second];
    }

    // Members moved or went: positions are found again on the next lookup.
    void DropIndex() {
        index.clear();
        indexed = false;
    }

    // Objects keep the first position of a key and the last value given for it.
    void AddChild(std::string_view key, std::shared_ptr<Data> value) {
        if (kind == JsonKind::Object) {
            // This lookup is what keeps keys unique, and it may build the index. With 16 members
            // present, adding a new key first indexes positions 0 to 15; the new member is then
            // entered below at position 16.
            if (Member* m = Find(key)) {
                m->value = std::move(value);
                return;
            }
            children.push_back(Member{std::string(key), std::move(value)});
            // Without an index there is nothing to keep up: the next lookup that needs one builds
            // it from all members.
            if (indexed) index.emplace(children.back().key, children.size() - 1);
        } else if (kind == JsonKind::Array) {
            children.push_back(Member{std::string(), std::move(value)});
        }
    }
};

namespace {

// Gives the methods that return a reference something that outlives the call when there is no text
// of their own.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Number texts also tolerate vertical tab and form feed around them.
bool IsNumberSpace(char c) {
    return IsJsonSpace(c) || c == '\v' || c == '\f';
}

std::string_view TrimNumberSpace(std::string_view s) {
    while (!s.empty() && IsNumberSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Optional sign and digits, within 32 bits; the whole text must be used.
bool ParseInt32(std::string_view s, int& out) {
    // `out` is written only on success.
    if (s.empty()) return false;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // One more than the largest int is let through so that "-2147483648" can be negated below;
        // a positive 2147483648 is refused after the loop. Testing at each digit also stops a long
        // text before the 64-bit value could overflow.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

// Sign, digits with an optional point (a digit on at least one side), optional exponent.
// Names such as "NaN" or "Infinity" and hexadecimal forms are not numbers here.
bool ParseDecimal(std::string_view s, double& out) {
    // Checks the grammar by hand first, because std::from_chars would also accept "inf" and "nan".
    // The sign is handled here too, as from_chars takes no leading plus.
    if (s.empty()) return false;
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // "5." and ".5" pass, while "." and "-" have no digit and fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no number.
        std::string_view mantissaAndExp = s.substr(start);
        // from_chars reports too large and too small alike, so the sign of the exponent tells them
        // apart: "1e-400" becomes 0 and "1e400" is refused.
        auto epos = mantissaAndExp.find_first_of("eE");
        if (epos != std::string_view::npos && mantissaAndExp.size() > epos + 1 && mantissaAndExp[epos + 1] == '-')
            value = 0;
        else
            return false;
    } else if (ec != std::errc() || ptr != s.data() + s.size()) {
        return false;
    }
    out = negative ? -value : value;
    return std::isfinite(out);
}

// `lowerB` must already be lower case, since only `a` is folded, and only its ASCII letters.
bool EqualsIgnoreCase(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerB[i]) return false;
    }
    return true;
}

std::string IntText(std::int64_t value) {
    // Enough for a 64-bit integer, which needs at most 20 characters with its sign, so the
    // conversion cannot run out of room.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Whole numbers below 1e15 are written with all their digits (ids and stakes must not turn
// into exponents); anything else in the shortest form that reads back the same.
std::string DecimalText(double value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) return "0";
    // 12.0 becomes "12" and 0.1 stays "0.1". The limit also keeps the cast in range; doubles this
    // small hold whole numbers exactly. From 1e15 on, the shortest form may use an exponent, as in
    // "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return IntText(static_cast<std::int64_t>(value));
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Picks the kind of a finished value. Quotes make it text whatever it contains; a bare word is
// tried as a 32-bit integer, then as a decimal, then as a boolean. So +007 becomes the integer
// "7", and 3000000000, too large for 32 bits, becomes a decimal with the text "3000000000". A
// quoted token is moved out, so the caller must clear it before using it again.
std::shared_ptr<JsonNode::Data> MakeScalar(std::string& token, bool quoted) {
    using Data = JsonNode::Data;
    if (quoted) return std::make_shared<Data>(JsonKind::Text, std::move(token));
    int i = 0;
    if (ParseInt32(token, i)) return std::make_shared<Data>(JsonKind::Integer, IntText(i));
    double d = 0;
    if (ParseDecimal(token, d)) return std::make_shared<Data>(JsonKind::Decimal, DecimalText(d));
    if (EqualsIgnoreCase(token, "true")) return std::make_shared<Data>(JsonKind::Boolean, "true");
    if (EqualsIgnoreCase(token, "false")) return std::make_shared<Data>(JsonKind::Boolean, "false");
    // null and any other bare word
    return std::make_shared<Data>(JsonKind::Integer, "0");
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadHex4(std::string_view text, std::size_t at, unsigned& out) {
    // Fewer than four characters left is a failure and not a shorter number.
    if (at + 4 > text.size()) return false;
    unsigned v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        int h = HexValue(text[at + k]);
        if (h < 0) return false;
        v = v * 16 + static_cast<unsigned>(h);
    }
    out = v;
    return true;
}

// Decodes the escape whose backslash is at text[i]; returns the index after it.
std::size_t DecodeEscape(std::string_view text, std::size_t i, std::string& out) {
    // The caller must make sure that a character follows the backslash; Parse checks this before
    // the call.
    const char e = text[i + 1];
    switch (e) {
        case 'b': out.push_back('\b'); return i + 2;
        case 'f': out.push_back('\f'); return i + 2;
        case 'n': out.push_back('\n'); return i + 2;
        case 'r': out.push_back('\r'); return i + 2;
        case 't': out.push_back('\t'); return i + 2;
        case 'u': {
            unsigned cp = 0;
            if (!ReadHex4(text, i + 2, cp)) {
                out.push_back('u');
                return i + 2;
            }
            std::size_t next = i + 6;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                unsigned low = 0;
                if (next + 1 < text.size() && text[next] == '\\' && text[next + 1] == 'u' &&
                    ReadHex4(text, next + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    next += 6;
                } else {
                    // A high half without its partner becomes the replacement character. `next`
                    // stays just behind it, so an escape that follows is decoded by itself.
                    cp = 0xFFFD;
                }
            } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                // A low half that no high half came before; encoded as it is, it would not be
                // valid UTF-8.
                cp = 0xFFFD;
            }
            AppendUtf8(out, cp);
            return next;
        }
        // Covers the quote, backslash and slash, and keeps the character of an unknown escape.
        default: out.push_back(e); return i + 2;
    }
}

// Copies unescaped stretches in one piece: `runStart` marks the first byte not yet written, and a
// character that needs an escape first flushes the stretch before it.
void WriteString(std::string_view s, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // With a signed char, the bytes of multi-byte UTF-8 characters would be negative and look
        // like control characters below; as unsigned they pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
    }
    // The stretch after the last escape, or the whole string when nothing was escaped.
    out.append(s.data() + runStart, s.size() - runStart);
    out.push_back('"');
}

// Appends compact JSON without spaces, calling itself for nested values; members come out in the
// order of `children`.
void Write(const JsonNode::Data& d, std::string& out) {
    switch (d.kind) {
        case JsonKind::Object: {
            out.push_back('{');
            bool first = true;
            for (const auto& m : d.children) {
                if (!first) out.push_back(',');
                first = false;
                WriteString(m.key, out);
                out.push_back(':');
                Write(*m.value, out);
            }
            out.push_back('}');
            break;
        }
        case JsonKind::Array: {
            out.push_back('[');
            bool first = true;
            for (const auto& m : d.children) {
                if (!first) out.push_back(',');
                first = false;
                Write(*m.value, out);
            }
            out.push_back(']');
            break;
        }
        case JsonKind::Text: WriteString(d.text, out); break;
        // Numbers and booleans are stored in their JSON spelling already and need no quotes.
        default: out += d.text; break;
    }
}

// Copies the whole subtree. Members are pushed directly, without AddChild's search for duplicates,
// because the source already has unique keys. The index is not copied; the clone builds its own
// when a lookup needs it.
std::shared_ptr<JsonNode::Data> CloneData(const JsonNode::Data& d) {
    auto copy = std::make_shared<JsonNode::Data>(d.kind, d.text);
    copy->children.reserve(d.children.size());
    for (const auto& m : d.children) copy->children.push_back({m.key, CloneData(*m.value)});
    return copy;
}

}  // namespace

JsonNode JsonNode::MakeObject() {
    return JsonNode(std::make_shared<Data>(JsonKind::Object));
}
JsonNode JsonNode::MakeArray() {
    return JsonNode(std::make_shared<Data>(JsonKind::Array));
}
JsonNode JsonNode::MakeText(std::string_view text) {
    return JsonNode(std::make_shared<Data>(JsonKind::Text, std::string(text)));
}
JsonNode JsonNode::MakeInt(std::int64_t value) {
    return JsonNode(std::make_shared<Data>(JsonKind::Integer, IntText(value)));
}
JsonNode JsonNode::MakeFloat(double value) {
    return JsonNode(std::make_shared<Data>(JsonKind::Decimal, DecimalText(value)));
}
JsonNode JsonNode::MakeBool(bool value) {
    return JsonNode(std::make_shared<Data>(JsonKind::Boolean, value ? "true" : "false"));
}

// Makes the handle of a missing member: no node yet, but the object and key under which SetScalar
// can create it.
JsonNode::JsonNode(std::shared_ptr<Data> parent, std::string_view key) : _parent(std::move(parent)), _key(key) {}

// Reads the text in one pass without recursion. `stack` holds the open containers, innermost last;
// `token` collects the current value and `name` its key until a comma or a closing bracket stores
// them. On failure the result is an absent node and `error`, when given, holds the reason.
JsonNode JsonNode::Parse(std::string_view text, JsonParseError* error) {
    auto fail = [&](JsonParseError e) {
        if (error) *error = e;
        return JsonNode();
    };
    std::shared_ptr<Data> root;
    // Plain pointers are enough: `root` owns the tree, and an open container is not replaced while
    // it is on the stack, because values are added only to the innermost one.
    std::vector<Data*> stack;
    stack.reserve(16);
    std::string token;
    std::string name;
    bool quoted = false;
    bool inQuote = false;
    bool rootClosed = false;

    auto flush = [&] {
        // An empty value ("" or nothing at all) adds no member or element.
        if (!stack.empty() && !token.empty()) stack.back()->AddChild(name, MakeScalar(token, quoted));
        // MakeScalar may have moved the token's content away; clearing gives it a known empty
        // state again.
        token.clear();
        name.clear();
        quoted = false;
    };

    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (inQuote) {
            std::size_t j = i;
            while (j < n && text[j] != '"' && text[j] != '\\') ++j;
            token.append(text.data() + i, j - i);
            if (j >= n) {
                // Leaving with inQuote still set makes the check after the loop report unpaired
                // quotes.
                i = n;
                break;
            }
            if (text[j] == '"') {
                // The token is not stored yet: whether it is a key or a value shows only at the
                // next colon, comma or closing bracket.
                inQuote = false;
                i = j + 1;
                continue;
            }
            if (j + 1 >= n) {  // a backslash at the very end: the quote never closes
                i = n;
                break;
            }
            i = DecodeEscape(text, j, token);
            continue;
        }
        const char c = text[i++];
        switch (c) {
            case '"':
                inQuote = true;
                quoted = true;
                break;
            case '{':
            case '[': {
                // Only one top-level object or array is accepted, so "{}{}" fails.
                if (rootClosed) return fail(JsonParseError::UnbalancedBrackets);
                // Tested before the container is added, so at most kMaxDepth are open. This also
                // bounds the recursion when a parsed tree is written or cloned.
                if (static_cast<int>(stack.size()) >= kMaxDepth) return fail(JsonParseError::TooDeep);
                auto d = std::make_shared<Data>(c == '{' ? JsonKind::Object : JsonKind::Array);
                // Taken before `d` is moved into the tree, since the stack needs the address
                // afterwards.
                Data* raw = d.get();
                if (stack.empty())
                    root = std::move(d);
                else
                    stack.back()->AddChild(name, std::move(d));
                stack.push_back(raw);
                // Loose text in front of the bracket is dropped; the key has been used by AddChild
                // above.
                token.clear();
                name.clear();
                quoted = false;
                break;
            }
            case '}':
            case ']': {
                if (stack.empty()) return fail(JsonParseError::UnbalancedBrackets);
                const JsonKind expected = c == '}' ? JsonKind::Object : JsonKind::Array;
                if (stack.back()->kind != expected) return fail(JsonParseError::UnbalancedBrackets);
                // The last value has no comma after it, so it is stored here, before its container
                // leaves the stack: in [1,2] this adds the 2. For [1,] the token is empty and
                // nothing is added.
                flush();
                stack.pop_back();
                if (stack.empty()) rootClosed = true;
                break;
            }
            case ':':
                // What was collected so far turns out to be the key.
                name = std::move(token);
                token.clear();
                // Forgets the quotes of the key; otherwise the 1 in {"a":1} would be stored as
                // text.
                quoted = false;
                break;
            case ',': flush(); break;
            case ' ':
            case '\t':
            case '\r':
            case '\n': break;
            default: token.push_back(c); break;
        }
    }
    // Tested first because an open quote swallows the brackets after it, which would otherwise be
    // reported as unbalanced.
    if (inQuote) return fail(JsonParseError::UnpairedQuotes);
    if (!root) return fail(JsonParseError::NoDocument);
    if (!stack.empty()) return fail(JsonParseError::UnbalancedBrackets);
    if (error) *error = JsonParseError::None;
    return JsonNode(std::move(root));
}

JsonNode JsonNode::ParseOrEmpty(std::string_view text, JsonParseError* error) {
    JsonNode node = Parse(text, error);
    // The caller gets an object it can read and fill even after a failure; `error` still tells
    // what went wrong.
    return node.IsAbsent() ? MakeObject() : node;
}

const char* JsonNode::ErrorName(JsonParseError error) {
    switch (error) {
        case JsonParseError::None: return "none";
        case JsonParseError::NoDocument: return "no JSON object or array in the text";
        case JsonParseError::UnpairedQuotes: return "quotation marks do not pair";
        case JsonParseError::UnbalancedBrackets: return "brackets do not balance";
        case JsonParseError::TooDeep: return "nesting too deep";
    }
    return "unknown";
}

JsonKind JsonNode::Kind() const {
    return _node ? _node->kind : JsonKind::Absent;
}

const std::string& JsonNode::AsText() const {
    // Objects and arrays have no text of their own and give an empty string, as a missing node
    // does.
    return _node ? _node->text : EmptyText();
}

// Tells a missing value (nullopt) from one that is present but empty, which AsText cannot.
std::optional<std::string> JsonNode::AsNullableText() const {
    if (!_node) return std::nullopt;
    return _node->text;
}

// Works on quoted numbers too: " 12 " gives 12. Fractions are not cut off, so "1.5" gives 0, and
// so does a value beyond 32 bits.
int JsonNode::AsInt() const {
    int value = 0;
    return ParseInt32(TrimNumberSpace(AsText()), value) ? value : 0;
}

double JsonNode::AsDouble() const {
    double value = 0;
    return ParseDecimal(TrimNumberSpace(AsText()), value) ? value : 0.0;
}

float JsonNode::AsFloat() const {
    const double value = AsDouble();
    // Converting a double outside the range of float is undefined behaviour, so such values are
    // held at the nearest limit: 1e300 gives the largest float.
    constexpr double highest = std::numeric_limits<float>::max();
    if (std::isnan(value)) return 0.0f;
    if (value > highest) return std::numeric_limits<float>::max();
    if (value < -highest) return std::numeric_limits<float>::lowest();
    return static_cast<float>(value);
}

bool JsonNode::AsBool() const {
    const std::string& t = AsText();
    if (t.empty()) return false;
    // Any other text counts as true, "0" included.
    return !EqualsIgnoreCase(t, "false");
}

int JsonNode::Count() const {
    if (!_node || (_node->kind != JsonKind::Object && _node->kind != JsonKind::Array)) return 0;
    return static_cast<int>(_node->children.size());
}

JsonNode JsonNode::operator[](std::string_view key) const {
    // This handle has no parent, so setters on it do nothing. It is also what node["a"]["b"] gives
    // when "a" is missing: only the last step of a path can be created.
    if (!_node || _node->kind != JsonKind::Object) return JsonNode();
    if (Data::Member* m = _node->Find(key)) return JsonNode(m->value);
    // The key is absent for now; setting a number or boolean through this handle adds it to the
    // object.
    return JsonNode(_node, key);
}

// Objects can be indexed too, in member order, with KeyAt giving the matching key.
JsonNode JsonNode::operator[](int index) const {
    if (index < 0 || index >= Count()) return JsonNode();
    return JsonNode(_node->children[static_cast<std::size_t>(index)].value);
}

bool JsonNode::HasKey(std::string_view key) const {
    return _node && _node->kind == JsonKind::Object && _node->Find(key) != nullptr;
}

const std::string& JsonNode::KeyAt(int index) const {
    if (!IsObject() || index < 0 || index >= Count()) return EmptyText();
    return _node->children[static_cast<std::size_t>(index)].key;
}

// The list is a snapshot, so members may be added or removed while walking it. The handles still
// share their nodes, so changing a value changes the tree.
std::vector<JsonNode> JsonNode::Children() const {
    std::vector<JsonNode> out;
    const int n = Count();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(JsonNode(_node->children[static_cast<std::size_t>(i)].value));
    return out;
}

void JsonNode::SetScalar(JsonKind kind, std::string text) {
    if (!_node) {
        // Only a missing member of an object gains the value; the text setter never gets here.
        if (!_parent) return;
        auto d = std::make_shared<Data>(kind, std::move(text));
        // The object and this handle share the new node. If the key was added through another
        // handle in the meantime, its value is replaced.
        _parent->AddChild(_key, d);
        _node = std::move(d);
        // From now on this is an ordinary handle: further sets change the node in place, and the
        // parent is no longer kept alive by it.
        _parent.reset();
        _key.clear();
        return;
    }
    // A container is not turned into a scalar, as that would leave its children behind under the
    // wrong kind.
    if (_node->kind == JsonKind::Object || _node->kind == JsonKind::Array) return;
    _node->kind = kind;
    _node->text = std::move(text);
}

void JsonNode::SetText(std::string_view text) {
    // Stops before SetScalar could create a missing member.
    if (!_node) return;
    SetScalar(JsonKind::Text, std::string(text));
}

void JsonNode::SetInt(std::int64_t value) {
    SetScalar(JsonKind::Integer, IntText(value));
}
void JsonNode::SetFloat(double value) {
    SetScalar(JsonKind::Decimal, DecimalText(value));
}
void JsonNode::SetBool(bool value) {
    SetScalar(JsonKind::Boolean, value ? "true" : "false");
}

void JsonNode::Set(std::string_view key, const JsonNode& value) {
    if (!IsObject()) return;
    if (value.IsAbsent()) {
        // Setting an absent value means that the key goes away.
        Remove(key);
        return;
    }
    // The node is shared and not copied, so later changes through `value` show up in this object;
    // pass a Clone() to avoid that. An existing key keeps its position.
    _node->AddChild(key, value._node);
}

void JsonNode::Add(const JsonNode& value) {
    if (!IsArray() || value.IsAbsent()) return;
    _node->AddChild({}, value._node);
}

void JsonNode::Remove(std::string_view key) {
    if (!IsObject()) return;
    auto& c = _node->children;
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (it->key == key) {
            c.erase(it);
            // Erasing shifts the later members down by one, so the stored positions no longer fit.
            // Returning after one match is enough because keys are unique.
            _node->DropIndex();
            return;
        }
    }
}

void JsonNode::RemoveAt(int index) {
    // Count() is 0 for scalars and missing nodes, so this test also covers a null node.
    if (index < 0 || index >= Count()) return;
    _node->children.erase(_node->children.begin() + index);
    _node->DropIndex();
}

void JsonNode::Clear() {
    if (!IsObject() && !IsArray()) return;
    _node->children.clear();
    // The old positions would point past the end of the emptied list.
    _node->DropIndex();
}

std::string JsonNode::ToString() const {
    std::string out;
    WriteTo(out);
    return out;
}

void JsonNode::WriteTo(std::string& out) const {
    // Appends to what `out` already holds; an absent node adds nothing.
    if (_node) Write(*_node, out);
}

JsonNode JsonNode::Clone() const {
    if (!_node) return JsonNode();
    return JsonNode(CloneData(*_node));
}

}  // namespace engine
