/*
 * Turns a request body or a query string into one map from field name to value and kind, so
 * callers read forms, multipart bodies and JSON the same way. FromBody picks a parser by the
 * content type, and FromQuery goes straight to the URL-encoded one. A body its parser rejects
 * gives nullopt, never a partly filled result. Parsing a form checks no encoding, so
 * HasInvalidText has to be called separately.
 */
#include "server/RequestFields.h"

#include "server/TextChecks.h"

#include <boost/json.hpp>

#include <cctype>

namespace zavik::server {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// std::tolower is undefined for negative values, so each byte goes through unsigned char first.
// The result is as long as the input, which lets HeaderParam use an offset found in it on the
// original header.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits first and decodes afterwards, so an encoded %26 or %3D stays part of its name or value.
// Empty pairs are skipped and a name without '=' gets an empty value: "a=1&&b" gives a = "1" and b
// = "".
void ParseUrlEncoded(std::string_view text, std::map<std::string, RequestField>& out) {
    size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        size_t amp = text.find('&', pos);
        std::string_view pair = text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name = UrlDecode(pair.substr(0, eq), true);
            std::string value = eq == std::string_view::npos ? "" : UrlDecode(pair.substr(eq + 1), true);
            // emplace leaves an existing entry alone, so the first of several fields with one name
            // wins: "a=1&a=2" keeps "1".
            out.emplace(std::move(name), RequestField{RequestField::Kind::Text, std::move(value), {}});
        }
        if (amp == std::string_view::npos) break;
        pos = amp + 1;
    }
}

// The value of a parameter such as boundary=... or name="..." inside a header value.
std::optional<std::string> HeaderParam(std::string_view header, std::string_view key) {
    // Only the search runs in lower case, so the key must be given in lower case. The value is cut
    // from the original header, since a boundary has to match the body byte for byte.
    std::string lower = Lower(header);
    std::string needle = std::string(key) + "=";
    size_t at = 0;
    while ((at = lower.find(needle, at)) != std::string::npos) {
        // A match counts only at the start of a parameter: "name=" is also found inside
        // filename="x", but there the character before it is an 'e', so the search moves on.
        if (at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ') break;
        at += needle.size();
    }
    if (at == std::string::npos) return std::nullopt;
    size_t start = at + needle.size();
    if (start < header.size() && header[start] == '"') {
        size_t end = header.find('"', start + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return std::string(header.substr(start + 1, end - start - 1));
    }
    size_t end = header.find(';', start);
    std::string_view v = header.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return std::string(v);
}

bool ParseMultipart(std::string_view body, const std::string& boundary, std::map<std::string, RequestField>& out) {
    if (boundary.empty() || boundary.size() > 200) return false;
    const std::string delimiter = "--" + boundary;
    size_t pos = body.find(delimiter);
    if (pos == std::string_view::npos) return false;
    for (;;) {
        // Each round begins with pos on a delimiter. After it, "--" ends the body, a line break
        // opens another part, and anything else makes the body malformed.
        pos += delimiter.size();
        if (body.substr(pos, 2) == "--") return true;  // closing delimiter
        if (body.substr(pos, 2) != "\r\n") return false;
        pos += 2;
        size_t headersEnd = body.find("\r\n\r\n", pos);
        if (headersEnd == std::string_view::npos) return false;
        std::string_view headers = body.substr(pos, headersEnd - pos);
        size_t dataStart = headersEnd + 4;
        // The line break before the next delimiter belongs to that delimiter, so it is left out of
        // the data. A file that ends in a line break of its own keeps that one.
        size_t next = body.find("\r\n" + delimiter, dataStart);
        if (next == std::string_view::npos) return false;
        std::string_view data = body.substr(dataStart, next - dataStart);

        std::optional<std::string> name, fileName;
        size_t lineStart = 0;
        while (lineStart <= headers.size()) {
            size_t lineEnd = headers.find("\r\n", lineStart);
            std::string_view line = headers.substr(
                lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
            if (Lower(line.substr(0, 20)).rfind("content-disposition:", 0) == 0) {
                name = HeaderParam(line, "name");
                fileName = HeaderParam(line, "filename");
            }
            if (lineEnd == std::string_view::npos) break;
            lineStart = lineEnd + 2;
        }
        if (!name) return false;
        RequestField f;
        f.value = std::string(data);
        if (fileName) {
            f.kind = RequestField::Kind::File;
            f.fileName = *fileName;
        }
        out.emplace(*name, std::move(f));
        // Skips the line break so that pos lands on the "--" of the delimiter just found.
        pos = next + 2;
    }
}

}  // namespace

// A percent sign without two hex digits after it is kept as text: "100%" and "%zz" come back
// unchanged, while "%41" becomes "A".
std::string UrlDecode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusAsSpace) {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) {
                out.push_back(c);
            } else {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::optional<RequestFields> RequestFields::FromBody(const ServerRequest& request) {
    RequestFields result;
    std::string contentType = request.Header("content-type").value_or("");
    std::string lower = Lower(contentType);
    // An empty body has no fields and is no error, whatever its content type, so this has to come
    // before unknown types are refused.
    if (request.body.empty()) return result;
    if (lower.rfind("application/json", 0) == 0) {
        boost::system::error_code ec;
        boost::json::value v = boost::json::parse(request.body, ec);
        if (ec || !v.is_object()) return std::nullopt;
        result._json = true;
        for (const auto& [key, value] : v.as_object()) {
            RequestField f;
            if (value.is_string()) {
                f.kind = RequestField::Kind::Text;
                f.value = std::string(value.as_string());
            } else if (value.is_int64() || value.is_uint64()) {
                f.kind = RequestField::Kind::Number;
                f.value = boost::json::serialize(value);
            } else if (value.is_bool()) {
                f.kind = RequestField::Kind::Boolean;
                f.value = value.as_bool() ? "true" : "false";
            } else {
                // Numbers with a fraction or exponent, null, arrays and nested objects end up here
                // as their JSON text, and Text does not return them.
                f.kind = RequestField::Kind::Other;
                f.value = boost::json::serialize(value);
            }
            result.fields.emplace(std::string(key), std::move(f));
        }
        return result;
    }
    if (lower.rfind("multipart/form-data", 0) == 0) {
        auto boundary = HeaderParam(contentType, "boundary");
        if (!boundary || !ParseMultipart(request.body, *boundary, result.fields)) return std::nullopt;
        return result;
    }
    if (lower.rfind("application/x-www-form-urlencoded", 0) == 0) {
        ParseUrlEncoded(request.body, result.fields);
        return result;
    }
    return std::nullopt;
}

RequestFields RequestFields::FromQuery(const std::string& query) {
    RequestFields result;
    ParseUrlEncoded(query, result.fields);
    return result;
}

const RequestField* RequestFields::Find(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

bool RequestFields::HasInvalidText() const {
    for (const auto& [name, field] : fields) {
        if (!IsValidUtf8(name) || !IsValidUtf8(field.fileName)) return true;
        if (field.kind != RequestField::Kind::File && !IsValidUtf8(field.value)) return true;
    }
    return false;
}

std::optional<std::string> RequestFields::Text(const std::string& name) const {
    const RequestField* f = Find(name);
    if (!f || f->kind != RequestField::Kind::Text) return std::nullopt;
    return f->value;
}

}  // namespace zavik::server
