/*
 * Builds a card table seen by a world camera and a canvas menu on top of it, in one straight pass.
 * Small helpers create an object, set its rectangle and add one component; callers then adjust
 * anchors, colours and text on what they get back. The event handlers run long after the building
 * function has returned, so they reach their targets through Ref handles, and DemoController on
 * the canvas object holds the subscriptions and the shared references. A single AudioSource on the
 * camera object serves the cards, the slider, the toggle and the Deal button.
 */
#include "DemoScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldRenderers.h"
#include "engine/text/RichText.h"
#include "engine/text/RtlShaper.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace demo {

namespace {

// Gives null for an object whose transform is no RectTransform. The callers here use the result
// unchecked, so pass only objects made with GameObject::CreateUI.
RectTransform* RT(GameObject* o) {
    return dynamic_cast<RectTransform*>(o->transform());
}

// Puts both anchors on the same point, which gives the object a fixed size and a position counted
// from that point of the parent. Callers that want another anchor, or a rectangle that stretches
// with the parent, call SetAnchors again on the result.
GameObject* UI(const char* name, Transform* parent, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* o = GameObject::CreateUI(name, parent);
    RectTransform* rt = RT(o);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return o;
}

// Labels give up being raycast targets, so a press on a caption goes to the control beneath it.
// The text is read as rich text unless the caller turns that off, so text from outside has to be
// escaped first.
Text* Label(Transform* parent, const std::string& text, float size, Vec2 pos, Vec2 box,
            TextAlignment align = TextAlignment::Center) {
    GameObject* o = UI("Label", parent, pos, box);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->raycastTarget = false;
    return t;
}

// Takes the colour packed as 0xRRGGBBAA and splits it into floats from 0 to 1: 0x0c1f18e0 gives
// red 12/255 and alpha 224/255, about 0.88. The sprite itself is drawn white, so the tint alone
// decides the colour.
Image* Panel(Transform* parent, Vec2 pos, Vec2 size, uint32_t rgba, float radius = 24) {
    GameObject* o = UI("Panel", parent, pos, size);
    auto* img = o->AddComponent<Image>();
    img->SetSprite(GeneratedArt::Panel(radius, 0xffffffff));
    img->type = Image::Type::Sliced;
    img->SetColor(Color(((rgba >> 24) & 0xff) / 255.f, ((rgba >> 16) & 0xff) / 255.f, ((rgba >> 8) & 0xff) / 255.f,
                        (rgba & 0xff) / 255.f));
    return img;
}

// Does nothing when the source is gone or no clip is found, so callers need no checks of their
// own. The clip is set on the source at each call, because one source plays different sounds in
// turn.
void PlaySound(AudioSource* source, const char* name) {
    if (!source) return;
    if (auto clip = SoundLibrary::Load(name)) {
        source->SetClip(clip);
        source->Play();
    }
}

// The card fan on the table: tapping a card turns it over.
class DemoCard : public Behaviour, public IColliderPointerHandler {
public:
    Ref<AudioSource> sound;
    // Flips the flag first and turns to an absolute angle, 0 or 180 about Y, so repeated presses
    // never add up to other angles. The current Z goes into the target as well, since it holds the
    // card's tilt in the fan and would be lost with a plain zero.
    void OnColliderPress() override {
        _faceUp = !_faceUp;
        Tweens::LocalRotate(transform(), Vec3(0, _faceUp ? 0 : 180, transform()->localRotation().z), 0.35f);
        PlaySound(sound.Get(), "game_card_pull");
    }

private:
    // Starts as true to match the Y rotation of 0 that BuildDemoScene gives a new card; a card
    // built face down would need false here.
    bool _faceUp = true;
};

// Keeps references the demo's handlers need; lives on the canvas object.
class DemoController : public Behaviour {
public:
    // Holds what each Subscribe call returns, as the local variables of BuildDemoScene are gone by
    // the time the first event arrives.
    std::vector<Connection> connections;
    Ref<ParticleBurst> burst;
    Ref<Text> greeting;
    Ref<Text> volumeLabel;
    Ref<AudioSource> sound;
    // In fan order from left to right, which is also the order in which the Deal handler sends
    // them back.
    std::vector<Ref<GameObject>> cards;
};

// Points the card's first two materials at parts of the atlas texture; material 0 gets the same
// sprite on every card, material 1 the given face. Offset and scale are fractions of the texture:
// a sprite at x 256, 128 wide, in a texture 1024 wide gets offset 0.25 and scale 0.125. A name the
// atlas lacks leaves that material as it was.
void SetCardSprite(CardMesh* mesh, const SpriteAtlas& atlas, const std::string& face) {
    auto assign = [&](Material& m, const std::shared_ptr<Sprite>& s) {
        if (!s) return;
        float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
        m.mainTexture = s->texture;
        m.mainTextureOffset = Vec2(s->rect.x / tw, s->rect.y / th);
        m.mainTextureScale = Vec2(s->rect.width / tw, s->rect.height / th);
    };
    assign(mesh->materials[0], atlas.GetSprite("rank_I suit_I"));
    assign(mesh->materials[1], atlas.GetSprite(face));
}

}  // namespace

void BuildDemoScene() {
    // --- world: camera, felt, a fan of cards ---
    GameObject* camObj = GameObject::Create("Main Camera");
    // World objects are layered by Z: the table at 100, the cards from 50 down to 46 and the burst
    // at 10, each nearer to the camera at -500 than the one before.
    camObj->transform()->SetPosition(Vec3(0, 0, -500));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 667;
    cam->backgroundColor = Color(0.06f, 0.32f, 0.2f, 1);
    auto* sound = camObj->AddComponent<AudioSource>();

    auto felt = Texture::Create(64, 64, "felt");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between pixels 31 and 32, hence 31.5. Brightness falls from about 1
            // there to 0.65 where the squared distance reaches 1; the cap keeps the corners, at
            // about 1.94, from getting darker still. In a corner red is 30 * 0.65, cut to 19, and
            // blue 75 * 0.65, cut to 48.
            float dx = (x - 31.5f) / 32, dy = (y - 31.5f) / 32;
            float v = 1 - 0.35f * std::min(1.0f, dx * dx + dy * dy);
            felt->SetPixel32(x, y,
                             (uint32_t(30 * v) << 24) | (uint32_t(120 * v) << 16) | (uint32_t(75 * v) << 8) | 0xff);
        }
    felt->MarkChanged();
    GameObject* table = GameObject::Create("Table");
    table->transform()->SetPosition(Vec3(0, 0, 100));
    // Dividing by the texture's 64 pixels turns the wanted size of 1200 by 1400 into a scale,
    // 18.75 by 21.875. A change of the texture size has to be repeated here.
    table->transform()->SetLocalScale(Vec3(1200 / 64.f, 1400 / 64.f, 1));
    table->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(felt);

    auto atlas = GeneratedArt::DeckAtlas();
    const char* faces[] = {"rank_6 suit_H", "rank_10 suit_S", "rank_Q suit_D", "rank_K suit_C", "rank_A suit_S"};
    // Created ahead of the cards because the controller sits on it and the loop below fills the
    // controller's card list.
    GameObject* canvasObj = GameObject::CreateUI("Canvas");
    auto* controller = canvasObj->AddComponent<DemoController>();
    controller->sound = sound;
    for (int i = 0; i < 5; ++i) {
        GameObject* card = GameObject::Create("Card");
        // Steps of 12 degrees around the middle card. Card 0 has a = -24, so it is turned by +24
        // and stands at x -190, y -478, z 50; card 2 is upright at x 0, y -450; card 4 mirrors
        // card 0 at x 190. Z drops by one per card, so each overlaps its left neighbour.
        float a = (i - 2) * 12.0f;
        card->transform()->SetPosition(Vec3((i - 2) * 95.0f, -450 - std::abs(i - 2) * 14.0f, 50 - i));
        card->transform()->SetLocalRotation(Vec3(0, 0, -a));
        auto* mesh = card->AddComponent<CardMesh>();
        SetCardSprite(mesh, *atlas, faces[i]);
        card->AddComponent<BoxCollider2D>()->size = Vec2(180, 265);
        card->AddComponent<DemoCard>()->sound = sound;
        controller->cards.push_back(card);
    }
    GameObject* burstObj = GameObject::Create("Burst");
    burstObj->transform()->SetPosition(Vec3(0, -215, 10));
    auto* burst = burstObj->AddComponent<ParticleBurst>();
    burst->texture = GeneratedArt::Icon(IconKind::Star, 32)->texture;
    burst->size = 28;
    controller->burst = burst;

    // --- canvas menu ---
    canvasObj->AddComponent<Canvas>();
    Transform* root = canvasObj->transform();

    // Top bar with balances.
    Image* bar = Panel(root, Vec2(0, -60), Vec2(710, 90), 0x0c1f18e0, 30);
    // Panel anchors to the parent's centre; moved to the top edge, the y of -60 given above counts
    // down from there. The greeting and the name field below are moved in the same way.
    RT(bar->gameObject())->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->padding = Padding{20, 20, 12, 12};
    row->spacing = 12;
    row->childAlignment = ChildAlignment::MiddleLeft;
    // Without forced expansion the icons and amounts keep to their own sizes and gather at the
    // left. The row places its children, so they are created with zero positions.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    const std::pair<IconKind, const char*> balances[] = {
        {IconKind::Coin, "12 500"}, {IconKind::Chip, "3.2K"}, {IconKind::Gem, "48"}};
    for (const auto& [icon, amount] : balances) {
        GameObject* i = UI("Icon", bar->transform(), Vec2(), Vec2(56, 56));
        i->AddComponent<Image>()->SetSprite(GeneratedArt::Icon(icon, 96));
        Text* t = Label(bar->transform(), amount, 34, Vec2(), Vec2(150, 56), TextAlignment::Left);
        t->SetBold(true);
    }

    // Avatar and greeting.
    GameObject* avatar = UI("Avatar", root, Vec2(-280, -180), Vec2(110, 110), Vec2(0.5f, 1));
    avatar->AddComponent<Image>()->SetSprite(GeneratedArt::Avatar("Zavik Player", 128));
    Text* greeting = Label(root, "Hello, <b>guest</b>", 38, Vec2(60, -180), Vec2(520, 60), TextAlignment::Left);
    RT(greeting->gameObject())->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    controller->greeting = greeting;

    // Name field: what is typed is shown literally, escaped where it meets markup.
    Image* fieldBg = Panel(root, Vec2(60, -250), Vec2(520, 64), 0xffffffff, 16);
    RT(fieldBg->gameObject())->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    auto* field = fieldBg->gameObject()->AddComponent<InputField>();
    Text* fieldText = Label(fieldBg->transform(), "", 30, Vec2(), Vec2(490, 50), TextAlignment::Left);
    fieldText->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    Text* placeholder =
        Label(fieldBg->transform(), "Type a name <and press Return>", 28, Vec2(), Vec2(490, 50), TextAlignment::Left);
    // This text contains a literal "<and press Return>", which must not be read as a markup tag.
    placeholder->SetRichText(false);
    placeholder->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    field->textComponent = fieldText;
    field->placeholder = placeholder;
    field->characterLimit = 20;
    Ref<Text> greetRef = greeting;
    // Only the name is escaped, not the whole string, because the bold tags around it have to keep
    // working. The handler holds a Ref and checks it, so a submit after the label is destroyed
    // does nothing.
    controller->connections.push_back(field->onSubmit.Subscribe([greetRef](const std::string& name) {
        if (Text* g = greetRef.Get()) g->SetText("Hello, <b>" + EscapeRichText(name) + "</b>");
    }));

    // Languages list in a scroll view.
    Image* listBg = Panel(root, Vec2(0, 150), Vec2(680, 430), 0x00000090, 24);
    listBg->gameObject()->AddComponent<Mask>();
    auto* scroll = listBg->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = UI("Content", listBg->transform(), Vec2(0, 0), Vec2(0, 0), Vec2(0.5f, 1));
    // Spans the full width of the list and hangs from its top edge. With the pivot at the top too,
    // added height grows downwards and the first cell stays in place.
    RT(content)->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    RT(content)->SetPivot(Vec2(0.5f, 1));
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = Padding{24, 24, 16, 16};
    column->spacing = 8;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    // The height follows from the cells: ten of 64, nine gaps of 8 and 32 of padding make 744,
    // against 430 for the visible panel, so the list can scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RT(content);
    RtlShaper shaper;
    const std::pair<const char*, const char*> languages[] = {
        {"Russian", "Козырь — пики"},          {"English", "Trump is spades"},   {"Polish", "Atut to piki"},
        {"German", "Trumpf ist Pik"},          {"Hebrew", "השליט הוא עלה"},      {"Turkish", "Koz maça"},
        {"Korean", "으뜸패는 스페이드"},       {"Japanese", "切り札はスペード"}, {"Hindi", "तुरुप हुकुम है"},
        {"Arabic", "الورقة الرابحة البستوني"},
    };
    for (const auto& [lang, phrase] : languages) {
        // Wrapped in std::string so that the characters are compared and not the pointers. A
        // further right-to-left language must be named here to get the shaper, the right alignment
        // and the direction flag.
        bool rtl = std::string(lang) == "Arabic" || std::string(lang) == "Hebrew";
        // Created with zero size since the column controls width and height; the LayoutElement
        // supplies the 64.
        Image* cell = Panel(content->transform(), Vec2(), Vec2(0, 0), 0xffffff22, 14);
        cell->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 64;
        Text* name =
            Label(cell->transform(), lang, 24, Vec2(), Vec2(0, 0), rtl ? TextAlignment::Right : TextAlignment::Left);
        // Name and phrase both stretch over the whole cell, one aligned to the top and the other
        // to the bottom, so they share it as two lines. The negative size delta makes them 32
        // narrower than the cell.
        RT(name->gameObject())->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        RT(name->gameObject())->SetSizeDelta(Vec2(-32, 0));
        name->SetColor(Color(0.7f, 0.85f, 0.75f, 1));
        name->SetVerticalAlignment(VerticalAlignment::Top);
        Text* text = Label(cell->transform(), rtl ? shaper.Fix(phrase) : std::string(phrase), 30, Vec2(), Vec2(0, 0),
                           rtl ? TextAlignment::BottomRight : TextAlignment::BottomLeft);
        RT(text->gameObject())->SetAnchors(Vec2(0, 0), Vec2(1, 1));
        RT(text->gameObject())->SetSizeDelta(Vec2(-32, -6));
        text->SetRightToLeft(rtl);
    }

    // Controls: sound toggle, volume slider, a button.
    GameObject* toggleObj = UI("Sound", root, Vec2(-245, -120), Vec2(180, 64));
    auto* toggleBg = toggleObj->AddComponent<Image>();
    toggleBg->SetSprite(GeneratedArt::Panel(30, 0xffffffff));
    toggleBg->type = Image::Type::Sliced;
    toggleBg->SetColor(Color(0.2f, 0.2f, 0.25f, 1));
    auto* toggle = toggleObj->AddComponent<Toggle>();
    GameObject* check = UI("Check", toggleObj->transform(), Vec2(-55, 0), Vec2(48, 48));
    auto* checkImg = check->AddComponent<Image>();
    checkImg->SetSprite(GeneratedArt::Icon(IconKind::Check, 64));
    // Like the label, the check mark lets presses through to the toggle's own background.
    checkImg->raycastTarget = false;
    toggle->graphic = checkImg;
    toggle->targetGraphic = toggleBg;
    Label(toggleObj->transform(), "Sound", 28, Vec2(25, 0), Vec2(110, 50));

    GameObject* sliderObj = UI("Volume", root, Vec2(60, -120), Vec2(300, 24));
    auto* sliderBg = sliderObj->AddComponent<Image>();
    sliderBg->SetSprite(GeneratedArt::Panel(12, 0xffffffff));
    sliderBg->type = Image::Type::Sliced;
    sliderBg->SetColor(Color(0.15f, 0.15f, 0.2f, 1));
    GameObject* fill = UI("Fill", sliderObj->transform(), Vec2(), Vec2());
    RT(fill)->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    auto* fillImg = fill->AddComponent<Image>();
    fillImg->SetSprite(GeneratedArt::Panel(12, 0xffffffff));
    fillImg->type = Image::Type::Sliced;
    fillImg->SetColor(Color(0.95f, 0.75f, 0.2f, 1));
    fillImg->raycastTarget = false;
    GameObject* handle = UI("Handle", sliderObj->transform(), Vec2(), Vec2(44, 44));
    auto* handleImg = handle->AddComponent<Image>();
    handleImg->SetSprite(GeneratedArt::Circle(64));
    handleImg->raycastTarget = false;
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->fillRect = RT(fill);
    slider->handleRect = RT(handle);
    // Comes after the fill and handle are assigned and before the handler is subscribed, so the
    // handler does not see this first value. The label's "70%" below is written by hand and has to
    // be changed along with it.
    slider->SetValue(0.7f);
    Text* volume = Label(root, "70%", 28, Vec2(275, -120), Vec2(100, 40));
    controller->volumeLabel = volume;
    Ref<Text> volRef = volume;
    Ref<AudioSource> soundRef = sound;
    controller->connections.push_back(slider->onValueChanged.Subscribe([volRef, soundRef](float v) {
        // Adding 0.5 before the cut rounds to the nearest percent: 0.706 becomes 71.1 and shows
        // 71%, while 0.704 becomes 70.9 and shows 70%.
        if (Text* t = volRef.Get()) t->SetText(std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%");
        if (AudioSource* s = soundRef.Get()) s->SetVolume(v);
    }));
    Ref<AudioSource> muteRef = sound;
    controller->connections.push_back(toggle->onValueChanged.Subscribe([muteRef](bool on) {
        if (AudioSource* s = muteRef.Get()) s->SetVolume(on ? 0.7f : 0);
    }));
    for (auto* o : {toggleObj, sliderObj, volume->gameObject()}) {
        RT(o)->SetAnchors(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    }

    GameObject* buttonObj = UI("Deal", root, Vec2(0, -215), Vec2(320, 96));
    auto* buttonImg = buttonObj->AddComponent<Image>();
    buttonImg->SetSprite(GeneratedArt::ButtonBody(0xe0922aff));
    buttonImg->type = Image::Type::Sliced;
    auto* button = buttonObj->AddComponent<Button>();
    button->targetGraphic = buttonImg;
    Text* caption = Label(buttonObj->transform(), "DEAL", 40, Vec2(0, 3), Vec2(300, 80));
    caption->SetBold(true);
    Ref<DemoController> ctrl = controller;
    // Captures one Ref to the controller and takes the burst, the sound and the cards from it,
    // checking each, so any of them may be destroyed before a click.
    controller->connections.push_back(button->onClick.Subscribe([ctrl] {
        DemoController* c = ctrl.Get();
        if (!c) return;
        if (ParticleBurst* b = c->burst.Get()) b->Emit(40);
        PlaySound(c->sound.Get(), "game_card_drop");
        int i = 0;
        for (auto& ref : c->cards) {
            GameObject* card = ref.Get();
            if (!card) continue;
            Vec3 home = card->transform()->localPosition();
            // Each card flies to a common point in 0.25 s and then back in 0.35 s, the return
            // delayed by 0.05 s per card: none for the first, 0.2 s for the fifth. The card's own
            // Z is kept on the way, so the overlap order does not change. Destroyed cards are
            // skipped before i is raised and leave no gap in the timing.
            Sequence s = Tweens::Sequence();
            s.Append(Tweens::LocalMove(card->transform(), Vec3(0, 300, home.z), 0.25f));
            s.Append(Tweens::LocalMove(card->transform(), home, 0.35f).SetDelay(0.05f * i));
            ++i;
        }
    }));
}

}  // namespace demo
