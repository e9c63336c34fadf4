#pragma once
// The lenient JSON document every reply record, channel payload and stored cache is read with.
// A document is a tree of nodes: objects (members in the order read), arrays and scalars. A scalar
// keeps its text and a kind; the accessors read that text leniently (numbers sent as text still
// read as numbers, any non-empty text but "false" reads as true), and a lookup that finds nothing
// yields the absent value, which reads as "", 0, false and count 0.
//
// JsonNode is a handle: copies share the node they refer to, so a record may keep a sub-object
// of a reply and change it in place. Clone() makes a deep, independent copy.
//
// Parsing rules worth knowing when writing a record:
//  - a member or element whose value is "" is dropped: the key reads as absent;
//  - an unquoted scalar is a 32-bit integer, else a decimal number, else true/false in any
//    letter case, else (null included) the integer 0;
//  - a text without an object or array, unpaired quotes, unbalanced or mismatched brackets
//    and nesting deeper than kMaxDepth yield no document (the absent value).
// Writing: texts are quoted and escaped, integers, decimals and booleans set as such are bare,
// members keep their order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class JsonKind { Absent, Object, Array, Text, Integer, Decimal, Boolean };

enum class JsonParseError { None, NoDocument, UnpairedQuotes, UnbalancedBrackets, TooDeep };

class JsonNode {
public:
    // Deepest nesting of objects and arrays a parsed text may have.
    static constexpr int kMaxDepth = 256;

    // The absent value.
    JsonNode() = default;

    static JsonNode MakeObject();
    static JsonNode MakeArray();
    static JsonNode MakeText(std::string_view text);
    static JsonNode MakeInt(std::int64_t value);
    static JsonNode MakeFloat(double value);
    static JsonNode MakeBool(bool value);

    // Parses a document; the absent value when the text holds none or does not parse.
    static JsonNode Parse(std::string_view text, JsonParseError* error = nullptr);
    // As Parse, but an empty object in place of a failure: what record readers start from.
    static JsonNode ParseOrEmpty(std::string_view text, JsonParseError* error = nullptr);
    static const char* ErrorName(JsonParseError error);

    JsonKind Kind() const;
    bool IsAbsent() const { return _node == nullptr; }
    bool IsObject() const { return Kind() == JsonKind::Object; }
    bool IsArray() const { return Kind() == JsonKind::Array; }
    bool IsNumber() const { return Kind() == JsonKind::Integer || Kind() == JsonKind::Decimal; }
    bool IsText() const { return Kind() == JsonKind::Text; }
    bool IsBool() const { return Kind() == JsonKind::Boolean; }

    // A scalar's text (an integer's digits, a decimal's shortest form, "true"/"false");
    // "" for objects, arrays and the absent value.
    const std::string& AsText() const;
    // As AsText, but no text at all for the absent value.
    std::optional<std::string> AsNullableText() const;
    // The text as a 32-bit signed integer (sign, digits, surrounding white space); 0 otherwise.
    int AsInt() const;
    // The text as a decimal number; 0 when it does not parse.
    double AsDouble() const;
    // As AsDouble, as a float: a number beyond the float range reads as the nearest finite float.
    float AsFloat() const;
    // "true"/"false" in any letter case give that value; other non-empty text is true.
    bool AsBool() const;
    // Members of an object or elements of an array; 0 otherwise.
    int Count() const;

    // Member by key; absent when missing or when this is no object. Setting an integer, a
    // decimal or a boolean on a missing member adds it (SetText does not, see below).
    JsonNode operator[](std::string_view key) const;
    // Element of an array (or member of an object by position); absent beyond the end.
    JsonNode operator[](int index) const;
    bool HasKey(std::string_view key) const;
    // Key of the object member at a position; "" beyond the end or for non-objects.
    const std::string& KeyAt(int index) const;
    // The children in order (elements, or member values).
    std::vector<JsonNode> Children() const;

    // Turn a scalar into the given kind and value. On a container they do nothing. On the
    // absent value from a member lookup, SetInt/SetFloat/SetBool add the member; SetText leaves
    // the object unchanged, as the documents we keep rely on. Use Set(key, MakeText(...)) to add
    // a text member.
    void SetText(std::string_view text);
    void SetInt(std::int64_t value);
    void SetFloat(double value);
    void SetBool(bool value);

    // Adds or replaces a member (in place, so the member keeps its position); the absent value
    // removes it. Objects only. The value is shared, not copied: never insert a node into itself.
    void Set(std::string_view key, const JsonNode& value);
    void Set(std::string_view key, std::string_view text) { Set(key, MakeText(text)); }
    void Set(std::string_view key, const char* text) { Set(key, MakeText(text)); }
    void Set(std::string_view key, int value) { Set(key, MakeInt(value)); }
    void Set(std::string_view key, std::int64_t value) { Set(key, MakeInt(value)); }
    void Set(std::string_view key, double value) { Set(key, MakeFloat(value)); }
    void Set(std::string_view key, bool value) { Set(key, MakeBool(value)); }
    // Appends an element. Arrays only.
    void Add(const JsonNode& value);
    void Remove(std::string_view key);
    void RemoveAt(int index);
    void Clear();

    // The document as compact JSON text; "" for the absent value.
    std::string ToString() const;
    void WriteTo(std::string& out) const;

    JsonNode Clone() const;
    // True when both handles refer to the same node (or both are absent).
    bool SameNode(const JsonNode& other) const { return _node == other._node; }

    struct Data;

private:
    explicit JsonNode(std::shared_ptr<Data> node) : _node(std::move(node)) {}
    JsonNode(std::shared_ptr<Data> parent, std::string_view key);
    void SetScalar(JsonKind kind, std::string text);

    std::shared_ptr<Data> _node;
    // Set only on the absent value of a member lookup: where a numeric setter adds the member.
    std::shared_ptr<Data> _parent;
    std::string _key;
};

}  // namespace engine
