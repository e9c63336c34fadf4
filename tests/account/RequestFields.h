// The fields of a recorded request, whatever its body kind: multipart parts (files marked), a JSON
// object or a URL-encoded form.
#pragma once

#include <map>
#include <string>

#include "engine/json/Json.h"
#include "engine/net/HttpTransport.h"

namespace zavik::test {

// The body kinds are tried in order: parts, then a body starting with a brace, then a form. A
// repeated name keeps its last value.
inline std::map<std::string, std::string> Fields(const engine::HttpRequest& r) {
    std::map<std::string, std::string> out;
    if (!r.parts.empty()) {
        // A file shows only that it was sent: a part "photo" becomes "photo (file)" with an empty
        // value.
        for (const auto& p : r.parts) out[p.name + (p.isFile ? " (file)" : "")] = p.isFile ? "" : p.value;
        return out;
    }
    if (!r.body.empty() && r.body.front() == '{') {
        engine::JsonNode node = engine::JsonNode::Parse(r.body);
        // Texts come without quotes, other values in their JSON form, so the number 5 and the text
        // "5" look alike.
        for (int i = 0; i < node.Count(); ++i)
            out[node.KeyAt(i)] = node[i].IsText() ? node[i].AsText() : node[i].ToString();
        return out;
    }
    // URL-encoded form.
    auto decode = [](const std::string& text) {
        std::string decoded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '+') {
                decoded.push_back(' ');
            } else if (text[i] == '%' && i + 2 < text.size()) {
                // "%41" becomes "A"; the step of 2 plus the loop's own skips all three characters.
                // A percent sign without two characters after it is kept as it stands.
                decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else {
                decoded.push_back(text[i]);
            }
        }
        return decoded;
    };
    std::size_t start = 0;
    while (start < r.body.size()) {
        std::size_t amp = r.body.find('&', start);
        if (amp == std::string::npos) amp = r.body.size();
        // Pairs are split before decoding, so an encoded "&" or "=" stays inside its value.
        const std::string pair = r.body.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        out[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        start = amp + 1;
    }
    return out;
}

}  // namespace zavik::test
