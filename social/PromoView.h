// The markers of a running promotion series: a row of three (a series for the next division) or
// five (for the next league), one per game, each won, lost or not played yet. The history
// (newest game first) fills the row from its first marker; a longer history is cut to the row and
// a shorter one leaves the rest neutral. A series of any other size changes nothing. The series'
// caption belongs to the profile screen and is not drawn here.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/PromoUpdatePopup.h"

namespace engine {
class GameObject;
class Image;
class Transform;
struct Sprite;
}  // namespace engine

namespace zavik {

class PromoView : public engine::Behaviour, public IPromoView {
public:
    static const char* ClassName() { return "PromoView"; }

    // The two rows of markers, `size` units each, centred in `parent`.
    static PromoView* Build(engine::Transform* parent, float size);

    void UpdatePromo(const PromoParams& promoParams, int division, League league) override;

    engine::Ref<engine::GameObject> Promo3Container;
    engine::Ref<engine::GameObject> Promo5Container;
    std::vector<engine::Ref<engine::Image>> Promo3Images;
    std::vector<engine::Ref<engine::Image>> Promo5Images;
    std::shared_ptr<engine::Sprite> WinSprite;
    std::shared_ptr<engine::Sprite> LooseSprite;
    std::shared_ptr<engine::Sprite> NeutralSprite;

private:
    void ShowMarkers(const std::vector<engine::Ref<engine::Image>>& images, const std::vector<bool>& history) const;
};

}  // namespace zavik
