/*
 * Builds two rows of promotion markers and shows the one that matches the length of the running
 * series. Build makes both rows up front, keeps them hidden and stores the three sprites on the
 * view. UpdatePromo then picks a row and hands its images to ShowMarkers, which only swaps
 * sprites, so no objects are created after Build.
 */
#include "social/PromoView.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/SceneBuild.h"

namespace zavik {

namespace {

engine::GameObject* Part(const std::string& name, engine::Transform* parent, engine::Vec2 center, engine::Vec2 size) {
    return uikit::MakeRect(name, parent, center, size);
}

engine::GameObject* Row(const std::string& name, engine::Transform* parent, int count, float size,
                        const std::shared_ptr<engine::Sprite>& neutral, std::vector<engine::Ref<engine::Image>>& out) {
    // Markers sit 1.3 sizes apart, centre to centre. With size 40 the step is 52, so three markers
    // stand at -52, 0 and 52 in a row 156 wide.
    const float step = size * 1.3f;
    engine::GameObject* row = Part(name, parent, engine::Vec2(0, 0), engine::Vec2(step * count, size));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* marker = Part("Marker " + std::to_string(i), row->transform(),
                                          engine::Vec2((i - (count - 1) * 0.5f) * step, 0), engine::Vec2(size, size));
        auto* image = marker->AddComponent<engine::Image>();
        image->SetSprite(neutral);
        image->raycastTarget = false;
        out.emplace_back(image);
    }
    return row;
}

}  // namespace

PromoView* PromoView::Build(engine::Transform* parent, float size) {
    engine::GameObject* object = engine::GameObject::CreateUI("PromoView", parent);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    // Anchors at opposite corners with a zero size delta make the view fill its parent and follow
    // its size.
    rect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
    rect->SetSizeDelta(engine::Vec2(0, 0));
    auto* view = object->AddComponent<PromoView>();
    // The art is drawn at two pixels per unit: a size of 40 gives 80.
    const int pixels = static_cast<int>(size * 2);
    view->WinSprite = engine::GeneratedArt::PromoMarker(engine::PromoMark::Win, pixels);
    view->LooseSprite = engine::GeneratedArt::PromoMarker(engine::PromoMark::Loss, pixels);
    view->NeutralSprite = engine::GeneratedArt::PromoMarker(engine::PromoMark::Neutral, pixels);
    view->Promo3Container = Row("Promo3", object->transform(), 3, size, view->NeutralSprite, view->Promo3Images);
    view->Promo5Container = Row("Promo5", object->transform(), 5, size, view->NeutralSprite, view->Promo5Images);
    view->Promo3Container->SetActive(false);
    view->Promo5Container->SetActive(false);
    return view;
}

void PromoView::ShowMarkers(const std::vector<engine::Ref<engine::Image>>& images,
                            const std::vector<bool>& history) const {
    for (std::size_t i = 0; i < images.size(); ++i) {
        engine::Image* image = images[i].Get();
        // A missing image is skipped but its index still counts, so later markers keep their own
        // games.
        if (!image) continue;
        // With five images and a history of {true, false}, the markers become win, loss and three
        // neutral.
        if (i >= history.size())
            image->SetSprite(NeutralSprite);
        else
            image->SetSprite(history[i] ? WinSprite : LooseSprite);
    }
}

void PromoView::UpdatePromo(const PromoParams& promoParams, int division, League league) {
    (void)division, (void)league;  // they only name the goal in the series' caption
    if (promoParams.PromoSize != 3 && promoParams.PromoSize != 5) return;
    const bool three = promoParams.PromoSize == 3;
    // Both rows are set on each update, so a change of series length also hides the row shown
    // before.
    if (engine::GameObject* row = Promo3Container.Get()) row->SetActive(three);
    if (engine::GameObject* row = Promo5Container.Get()) row->SetActive(!three);
    ShowMarkers(three ? Promo3Images : Promo5Images, promoParams.PromoHistory);
}

}  // namespace zavik
