// The skin loader: takes the object named "skin" out of an asset pack (its manifest and images,
// engine/assets/PackSkin.h) and keeps it by pack id for the rest of the run. The table's skin
// applier asks it for table and deck skins; the store queues the pack of a skin just bought.
//
// A pack whose skin is missing or invalid delivers nothing and is remembered as refused: it is
// logged once and never read again in this run (a second download would bring the same bytes).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/PackSkin.h"
#include "engine/core/Component.h"

namespace zavik {

using DlcSkinRef = std::shared_ptr<const engine::PackSkin>;

class DlcTableManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "DlcTableManager"; }

    // Delivers the skin of a pack: at once when it is cached, otherwise when the pack has been
    // loaded; nothing when the pack cannot be had or holds no valid skin.
    void GetSkin(const std::string& packId, std::function<void(DlcSkinRef)> onLoaded);
    // Queues the pack of the catalogue skin with this code name, unless it needs none ("0").
    void AddToQueue(const std::string& codename);

    std::map<std::string, DlcSkinRef> _skinObjects;

private:
    std::set<std::string> _refused;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The component without fields or behaviour that the avatar-frame packs would be loaded by.
class DlcPlayerFrameManager : public engine::Behaviour {
public:
    static const char* ClassName() { return "DlcPlayerFrameManager"; }
};

}  // namespace zavik
