// Flies a gift's picture from one rectangle to another: it pops up at the source, swings out on
// one of three paths (straight above or below the receiver, level with it, or anywhere else),
// waits beside the receiver with a wobble of its picture, settles on the receiver and is blown
// away; the flying message destroys itself after 3.733 s. Every launch owns its own message, so
// flights may overlap. The picture comes from the atlas by the gift's code name, or else is
// fetched from its address into the message's picture box; a fetch that ends after the message
// is gone is dropped by the picture fetcher. Flights run at normal speed.
//
// Every canvas of this client is a screen-space overlay, so source and destination are read as
// points of one space: their world positions, turned into local points of RootTransform, where
// the path's offsets are canvas units.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "table/TableViews.h"

namespace engine {
class RectTransform;
class SpriteAtlas;
}  // namespace engine

namespace zavik {

class GiftMessageAnimator : public engine::Behaviour, public IGiftMessageAnimator {
public:
    static const char* ClassName() { return "GiftMessageAnimator"; }
    static constexpr float kLifetime = 3.733f;
    // Closer than this (canvas units) counts as straight above or level.
    static constexpr float kNear = 66;

    // The message object: a picture box (SpriteNormalizer) whose image is a SkewedImage and
    // whose raw image a SkewedRawImage.
    engine::Prefab MessageTemplate;
    engine::Ref<engine::RectTransform> RootTransform;
    std::shared_ptr<engine::SpriteAtlas> SmilesAtlas;

    // A null `source` starts from this animator's own place.
    void LaunchMessage(const std::string& codename, const std::string& image, engine::RectTransform* source,
                       engine::RectTransform* destination) override;

    // The path's three waypoints for a flight from s to d (local points of RootTransform) and the
    // seconds of the first two moves.
    struct Path {
        std::array<engine::Vec3, 3> Waypoints;
        float FirstDuration = 0;
        float SecondDuration = 0;
    };
    static Path PlanPath(engine::Vec3 s, engine::Vec3 d);

private:
    void BuildCurves();

    // CustomEase1 to CustomEase15 of the flight's timeline at their numbers (the fifth is not
    // used), each built on first use.
    std::array<std::optional<engine::CubicBezier>, 16> _ease;
};

}  // namespace zavik
