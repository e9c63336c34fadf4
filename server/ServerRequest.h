#pragma once
// One HTTP exchange of the local server as the backend sees it: no Beast types, so the backend's
// files stay quick to compile.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zavik::server {

struct ServerRequest {
    std::string method;
    std::string path;                            // without the leading "/" and without the query
    std::string query;                           // raw, without "?"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::optional<std::string> Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        if (it == headers.end()) return std::nullopt;
        return it->second;
    }
};

struct ServerResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

}  // namespace zavik::server
