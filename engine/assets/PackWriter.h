#pragma once
// Writes our asset-pack archives: named JSON and PNG entries, deflated, into a zip held in
// memory. The built-in decks, the local server's packs and the tests' fixtures are made with it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Texture;

class PackWriter {
public:
    void Add(std::string name, std::string bytes) { _entries.emplace_back(std::move(name), std::move(bytes)); }
    // The archive's bytes; nothing when libzip refused (an entry name it cannot store).
    std::optional<std::string> Finish() const;

    // A PNG of the texture (RGBA, 8 bits a channel). The image data is stored without compression;
    // the archive deflates the whole file.
    static std::string EncodePng(const Texture& texture);

private:
    std::vector<std::pair<std::string, std::string>> _entries;
};

}  // namespace engine
