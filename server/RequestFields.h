#pragma once
// The fields a request carries, whatever its body kind: URL-encoded form, multipart form (text and
// file parts) or a JSON object, and the query string. The backend reads them by name and checks
// their kinds; a body that cannot be read makes the request a bad one. JSON bodies are valid UTF-8
// by parsing; forms, multipart parts and queries are checked with HasInvalidText.

#include "server/ServerRequest.h"

#include <map>
#include <optional>
#include <string>

namespace zavik::server {

struct RequestField {
    enum class Kind { Text, Number, Boolean, Other, File };
    Kind kind = Kind::Text;
    std::string value;     // text, the number's digits, or the file's bytes
    std::string fileName;  // file parts only
};

class RequestFields {
public:
    // Reads the body by its content type. Returns nullopt when the body is malformed.
    static std::optional<RequestFields> FromBody(const ServerRequest& request);
    static RequestFields FromQuery(const std::string& query);

    const RequestField* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    // A text value (forms: every field; JSON: only strings). nullopt when absent or not text.
    std::optional<std::string> Text(const std::string& name) const;
    bool IsJson() const { return _json; }
    // Whether a field's name, a text value or a file name is not well-formed UTF-8 (the request
    // is then refused before anything is stored; file contents are bytes and are not checked).
    bool HasInvalidText() const;

    std::map<std::string, RequestField> fields;

private:
    bool _json = false;
};

std::string UrlDecode(std::string_view text, bool plusAsSpace);

}  // namespace zavik::server
