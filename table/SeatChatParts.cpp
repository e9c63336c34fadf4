/*
 * Assembles one seat's chat objects and hands back the animator components that play them.
 * MakeBalloon makes the frame shared by the three balloons: an inactive container with a sliced,
 * fading body inside. MakePhraseBalloon adds two labels and an animator, while the smile balloon
 * gets an image in their place. Nothing is shown during the build; the animators receive the
 * rectangles, groups and containers they need to do that later. Siblings under the seat are drawn
 * in the order they are created, so the smile balloon lies over the chat balloon.
 */
#include "table/SeatChatParts.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "table/BalloonPhraseAnimator.h"
#include "table/BalloonSmileAnimator.h"
#include "table/GameChatSmile.h"
#include "table/GiftMessageAnimator.h"
#include "table/SkewedImage.h"
#include "table/records/SeatLayouts.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

const Color kBalloonText{0.16f, 0.12f, 0.08f, 1};
const Color kBalloonName{0.62f, 0.38f, 0.05f, 1};
// Other heights derive from this one: 50 for the labels, 54 for the words balloon and 84 for the
// chat balloon; the smile balloon keeps the plain 70. A change here moves them together.
constexpr float kBalloonHeight = 70;
constexpr float kSmileSize = 110;
constexpr float kGiftSize = 110;

using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;

// The width of 10 is only a start value, since the row that holds the label controls its width.
// Wrapping is off so that a phrase stays on one line and the balloon grows sideways instead.
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, float size, Color color, bool bold) {
    engine::GameObject* object = engine::GameObject::CreateUI(name, parent);
    RectOf(object)->SetSizeDelta(Vec2(10, kBalloonHeight - 20));
    engine::Text* label = uikit::AddText(object, size, color, bold);
    label->SetWordWrapping(false);
    return label;
}

// A balloon: the rectangle that grows (pivot at its corner or edge by the seat), its picture, its
// fading group and the object shown while it is up.
struct Balloon {
    engine::GameObject* container;
    engine::RectTransform* rect;
    engine::CanvasGroup* group;
};

// The container sits at the parent's origin and serves as the on/off switch; place, size and
// fading belong to the body inside it. Because the pivot is set to a corner, `position` is where
// that corner stays while the width changes.
Balloon MakeBalloon(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 pivot,
                    std::shared_ptr<engine::Sprite> sprite, float startWidth) {
    engine::GameObject* container = MakeRect(name, parent, Vec2(0, 0), Vec2(10, 10));
    engine::GameObject* body = MakeRect("Balloon", container->transform(), position, Vec2(startWidth, kBalloonHeight));
    RectOf(body)->SetPivot(pivot);
    auto* image = body->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    // Slicing keeps the corners of the picture in shape while the body is stretched from its start
    // width to the width of the text.
    image->type = engine::Image::Type::Sliced;
    image->raycastTarget = false;
    auto* group = body->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    container->SetActive(false);
    return {container, RectOf(body), group};
}

BalloonPhraseAnimator* MakePhraseBalloon(const std::string& name, engine::GameObject* seat, Vec2 position, Vec2 pivot,
                                         std::shared_ptr<engine::Sprite> sprite, float textTop) {
    const Balloon balloon = MakeBalloon(name, seat->transform(), position, pivot, std::move(sprite), 55);
    // The two labels sit side by side in the balloon's body, above its tail.
    engine::GameObject* texts = MakeStretched("Texts", balloon.rect);
    // Lifts the lower edge of the label area by `textTop`; 0 leaves the labels the whole body.
    RectOf(texts)->SetOffsetMin(Vec2(0, textTop));
    auto* row = texts->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::ChildAlignment::MiddleCenter;
    // The row takes each label's width from its text and does not spread spare room between them,
    // so name and phrase stay together in the middle.
    row->childControlWidth = true;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    engine::Text* nameLabel = MakeLabel("Name", texts->transform(), 24, kBalloonName, true);
    engine::Text* phraseLabel = MakeLabel("Phrase", texts->transform(), 24, kBalloonText, false);

    // The animator sits on the seat, not on the container, so switching the container off does not
    // switch off the component that must show it again. A seat ends up with two of these
    // components, so use the returned pointer rather than a lookup by type.
    auto* phrase = seat->AddComponent<BalloonPhraseAnimator>();
    phrase->BalloonsRect = balloon.rect;
    phrase->AlphaGroup = balloon.group;
    phrase->TextMesh1 = nameLabel;
    phrase->TextMesh2 = phraseLabel;
    phrase->Container = balloon.container;
    // The balloon is now both inactive and transparent: activating the container shows nothing
    // until the animator also raises the alpha.
    balloon.group->SetAlpha(0);
    return phrase;
}

// The flying message: a picture box whose image and raw image can both lean sideways.
engine::Prefab GiftMessagePrefab() {
    // The lambda captures nothing and builds a full message under whatever parent it is given, so
    // one prefab can serve repeated gifts.
    return engine::Prefab("GiftMessage", [](engine::Transform* parent) {
        engine::GameObject* message = MakeRect("GiftMessage", parent, Vec2(0, 0), Vec2(kGiftSize, kGiftSize));
        engine::GameObject* glow = MakeStretched("Glow", message->transform());
        auto* halo = glow->AddComponent<engine::Image>();
        halo->SetSprite(engine::GeneratedArt::Circle(128, 0xfff1c060));
        halo->raycastTarget = false;
        engine::GameObject* boxObject =
            MakeRect("Picture", message->transform(), Vec2(0, 0), Vec2(kGiftSize, kGiftSize));
        auto* box = boxObject->AddComponent<SpriteNormalizer>();
        box->BoundingBox = RectOf(boxObject);
        engine::GameObject* imageObject =
            MakeRect("Image", boxObject->transform(), Vec2(0, 0), Vec2(kGiftSize, kGiftSize));
        auto* image = imageObject->AddComponent<SkewedImage>();
        image->raycastTarget = false;
        engine::GameObject* rawObject = MakeRect("Raw", boxObject->transform(), Vec2(0, 0), Vec2(kGiftSize, kGiftSize));
        auto* raw = rawObject->AddComponent<SkewedRawImage>();
        raw->raycastTarget = false;
        // The box gets both picture kinds, but starts on the plain image: CurrentBox points at its
        // rectangle and the raw image's object is switched off. Keep these two in step when
        // changing the start state.
        box->Image = image;
        box->RawImage = raw;
        box->CurrentBox = RectOf(imageObject);
        rawObject->SetActive(false);
        return message;
    });
}

GiftMessageAnimator* MakeGiftAnimator(engine::Transform* parent, Vec2 position, engine::RectTransform* flightRoot) {
    engine::GameObject* object = MakeRect("GiftMessageAnimator", parent, position, Vec2(10, 10));
    auto* gift = object->AddComponent<GiftMessageAnimator>();
    gift->MessageTemplate = GiftMessagePrefab();
    gift->RootTransform = flightRoot;
    gift->SmilesAtlas = engine::GeneratedArt::ChatAtlas();
    return gift;
}

}  // namespace

// With no seat the result holds five null pointers, so callers must be ready for missing parts.
// The components belong to the objects built under the seat; the returned struct only points at
// them.
SeatChatParts BuildSeatChatParts(engine::GameObject* seat, const SeatLayout& layout,
                                 engine::RectTransform* flightRoot) {
    SeatChatParts parts;
    if (seat == nullptr) return parts;
    const bool right = layout.Balloon == BalloonSide::Right;
    // The balloon's corner is tucked into the seat: 14 units in from the side and 24 below the
    // top. For a right-hand balloon on a seat whose right edge is at 100 and top at 200, the
    // corner lies at (86, 176).
    const Vec2 chatPlace(right ? layout.Seat.Right() - 14 : layout.Seat.Left() + 14, layout.Seat.Top() - 24);
    // Pivot x 0 holds the left edge, so a right-hand balloon grows to the right; 1 does the
    // reverse. Pivot y 0 makes it stand upward from the point.
    const Vec2 chatPivot(right ? 0.0f : 1.0f, 0.0f);

    BalloonPhraseAnimator* chat =
        MakePhraseBalloon("ChatBalloon", seat, chatPlace, chatPivot, engine::GeneratedArt::ChatBalloon(!right), 0);
    // The body of the tailed balloon is its upper part: the labels keep off the tail.
    if (engine::GameObject* texts = chat->BalloonsRect->transform()->GetChild(0)->gameObject())
        RectOf(texts)->SetOffsetMin(Vec2(0, 14));
    // The extra 14 makes up for the strip just taken from the labels: 84 high less 14 leaves them
    // the usual 70.
    chat->BalloonsRect->SetSizeDelta(Vec2(55, kBalloonHeight + 14));
    parts.ChatBalloon = chat;

    // Under the seat, growing towards the table's middle from the seat's outer edge.
    BalloonPhraseAnimator* words = MakePhraseBalloon(
        "WordsBalloon", seat, Vec2(right ? layout.Seat.Left() : layout.Seat.Right(), layout.Seat.Bottom() - 40),
        Vec2(right ? 0.0f : 1.0f, 1.0f), engine::GeneratedArt::Panel(22, 0xfbf7eaff, 0xd8a43cff, 3), 0);
    // The pivot is at the top here, so the lower height is taken off the bottom. The 54 units
    // still hold the labels' 50.
    words->BalloonsRect->SetSizeDelta(Vec2(55, kBalloonHeight - 16));
    parts.WordsBalloon = words;

    // The smile balloon shares the chat balloon's place.
    const Balloon smileBalloon = MakeBalloon("SmileBalloon", seat->transform(), chatPlace, chatPivot,
                                             engine::GeneratedArt::ChatBalloon(!right), 55);
    engine::GameObject* smileImageObject = MakeStretched("Smile", smileBalloon.rect);
    // The margins keep the smile off the tail and the rim. At the start size of 55 by 70 they
    // leave 27 by 36 for it, and being stretched it grows with the balloon.
    RectOf(smileImageObject)->SetOffsetMin(Vec2(14, 24));
    RectOf(smileImageObject)->SetOffsetMax(Vec2(-14, -10));
    auto* smileImage = smileImageObject->AddComponent<engine::Image>();
    smileImage->raycastTarget = false;
    auto* smileAnimator = seat->AddComponent<BalloonSmileAnimator>();
    smileAnimator->BalloonsRect = smileBalloon.rect;
    smileAnimator->AlphaGroup = smileBalloon.group;
    smileAnimator->Smile = smileImage;
    smileAnimator->Container = smileBalloon.container;
    smileAnimator->SmilesAtlas = engine::GeneratedArt::ChatAtlas();
    parts.SmileBalloon = smileAnimator;

    // The pop-up smile over the seat.
    engine::GameObject* popHolder = MakeRect("ChatSmile", seat->transform(), layout.Seat.Center, Vec2(10, 10));
    // The component goes on the holder while this inner rectangle is the part switched off below,
    // so the holder stays active between smiles.
    engine::GameObject* popRect = MakeRect("Rect", popHolder->transform(), Vec2(0, 0), Vec2(kSmileSize, kSmileSize));
    auto* popBox = popRect->AddComponent<SpriteNormalizer>();
    popBox->BoundingBox = RectOf(popRect);
    engine::GameObject* popImageObject =
        MakeRect("Image", popRect->transform(), Vec2(0, 0), Vec2(kSmileSize, kSmileSize));
    auto* popImage = popImageObject->AddComponent<engine::Image>();
    popImage->raycastTarget = false;
    popBox->Image = popImage;
    popBox->CurrentBox = RectOf(popImageObject);
    auto* pop = popHolder->AddComponent<GameChatSmile>();
    pop->Atlas = engine::GeneratedArt::ChatAtlas();
    pop->Normalizer = popBox;
    pop->Image = popImage;
    pop->Rect = RectOf(popRect);
    popRect->SetActive(false);
    parts.ChatSmile = pop;

    // Created last, so it comes after the balloons and the pop-up smile among the seat's children.
    parts.GiftAnimator = MakeGiftAnimator(seat->transform(), layout.GiftDestination.Center, flightRoot);
    return parts;
}

// Goes through the same builder as the seats' animators and differs in parent and place; the new
// name tells it apart from theirs in the scene tree. Returns null when there is no parent.
GiftMessageAnimator* BuildMiddleGiftAnimator(engine::RectTransform* parent, engine::Vec2 center,
                                             engine::RectTransform* flightRoot) {
    if (parent == nullptr) return nullptr;
    GiftMessageAnimator* gift = MakeGiftAnimator(parent, center, flightRoot);
    gift->gameObject()->SetName("GiftMessageAnimatorMid");
    return gift;
}

}  // namespace zavik
