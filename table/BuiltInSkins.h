// The skins that ship with the client: five decks and one table, drawn by our code the first
// time each is asked for and read through the same pack reader as downloaded packs. They are
// found by resource path; the asset-pack service never sees them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PackSkin.h"

namespace zavik {

class BuiltInSkins {
public:
    static constexpr const char* kTablePath = "Zavik/Tables/Standard/Table Standard";

    // The resource paths of the built-in decks.
    static const std::vector<std::string>& DeckPaths();
    // The skin at a built-in path, drawn on first use and kept for the run; nullptr for any
    // other path.
    static std::shared_ptr<const engine::PackSkin> Load(std::string_view resourcePath);
    // The pack bytes of a built-in path (empty for any other path).
    static std::string PackBytes(std::string_view resourcePath);
};

}  // namespace zavik
