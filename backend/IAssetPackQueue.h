#pragma once
// Where the catalogue cache queues the asset packs of the skins a user owns. The asset-pack
// service implements it; the catalogue cache finds it on the service holder's object.

#include <string>

namespace zavik {

class IAssetPackQueue {
public:
    virtual ~IAssetPackQueue() = default;
    // Queues a pack for download, with no completion.
    virtual void AddToQueue(const std::string& packId) = 0;
};

}  // namespace zavik
