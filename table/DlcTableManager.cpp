/*
 * Turns loaded asset packs into skins and queues the pack of a catalogue skin. GetSkin answers
 * from the skin cache or the refused set first and otherwise asks the DlcManager on the same
 * object; the callback then builds the skin and either stores it or marks the pack as refused.
 * AddToQueue finds the pack id in the product catalogue and queues the download without building a
 * skin.
 */
#include "table/DlcTableManager.h"

#include "backend/ProductsStorage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "table/DlcManager.h"

namespace zavik {

void DlcTableManager::GetSkin(const std::string& packId, std::function<void(DlcSkinRef)> onLoaded) {
    engine::Log::Info("DlcManager GetSkin >" + packId + "<");
    if (auto cached = _skinObjects.find(packId); cached != _skinObjects.end()) {
        if (onLoaded) onLoaded(cached->second);
        return;
    }
    DlcManager* dlc = gameObject()->GetComponent<DlcManager>();
    if (_refused.count(packId) || !dlc) {
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    // The pack may arrive after this component is gone. The weak pointer expires with _alive, so
    // the callback returns before it touches a member, and onLoaded is not called.
    std::weak_ptr<bool> alive = _alive;
    dlc->LoadAssetBundle(packId, [this, alive, packId, onLoaded](DlcAssetBundleRef bundle) {
        if (alive.expired()) return;
        DlcSkinRef skin;
        // Several requests for one pack can wait together: the first answer builds the skin or
        // refuses the pack, and later ones reuse that result.
        if (auto cached = _skinObjects.find(packId); cached != _skinObjects.end()) {
            skin = cached->second;
        } else if (bundle && !_refused.count(packId)) {
            std::string why;
            skin = engine::PackSkin::Load(bundle->Archive, &why);
            if (skin)
                _skinObjects[packId] = skin;
            else {
                _refused.insert(packId);
                if (DlcManager* dlc = gameObject()->GetComponent<DlcManager>()) dlc->Forget(packId);
                engine::Log::Info("DlcManager GetSkin Error: pack " + packId + " holds no valid skin: " + why);
            }
        }
        if (onLoaded) onLoaded(skin);
    });
}

void DlcTableManager::AddToQueue(const std::string& codename) {
    ProductsStorage* products = gameObject()->GetComponent<ProductsStorage>();
    DlcManager* dlc = gameObject()->GetComponent<DlcManager>();
    if (!products || !dlc) return;
    const auto skins = products->Skins();
    if (!skins) return;
    for (const ProductDescription& skin : *skins) {
        if (skin.Codename != codename) continue;
        if (skin.DlcPackId != "0") dlc->AddToQueue(skin.DlcPackId, nullptr);
        return;
    }
}

}  // namespace zavik
