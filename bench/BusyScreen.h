// The busy screen of the frame benchmarks: about 430 scene objects (a backdrop, a top bar, a
// scroll list of 60 rows with avatars, names, ratings and buttons, a grid of 24 cells, a fan of 8
// cards in the world), over 100 text labels and 50 running tweens. bench_frame measures it;
// bench_table measures the dealt table next to it in the same run.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/image/Sprite.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/WorldRenderers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GameWindow.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace busy_screen {

using namespace engine;

// Gives null when the transform is not a RectTransform. The helpers below dereference the result,
// so pass objects made with CreateUI.
inline RectTransform* RT(GameObject* o) {
    return dynamic_cast<RectTransform*>(o->transform());
}

inline GameObject* UI(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::CreateUI(name, parent);
    RT(o)->SetAnchoredPosition(pos);
    RT(o)->SetSizeDelta(size);
    return o;
}

// Returns the component rather than the object, so callers can set more on it or use its transform
// as the parent of further elements.
inline Image* Img(Transform* parent, Vec2 pos, Vec2 size, std::shared_ptr<Sprite> sprite, bool sliced, Color c) {
    GameObject* o = UI("Image", parent, pos, size);
    auto* i = o->AddComponent<Image>();
    i->SetSprite(std::move(sprite));
    if (sliced) i->type = Image::Type::Sliced;
    i->SetColor(c);
    return i;
}

// Does not touch the labels counter; a caller that wants the label counted adds to it itself.
inline Text* Lbl(Transform* parent, const std::string& s, float size, Vec2 pos, Vec2 box) {
    auto* t = UI("Text", parent, pos, box)->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetAlignment(TextAlignment::Left);
    return t;
}

// BuildBusyScreen only adds to this, so set it to 0 before each build to get that screen's own
// number. Being inline, it is one variable shared by all sources that include the header.
inline int labels = 0;

// Adds to whatever the engine already holds, so reset the engine first. The camera and cards are
// made as world objects outside the canvas; everything after them hangs below the canvas root.
inline void BuildBusyScreen(bool opaqueBackdrop) {
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition(Vec3(0, 0, -100));
    camObj->AddComponent<Camera>();
    auto atlas = GeneratedArt::DeckAtlas();
    for (int i = 0; i < 8; ++i) {
        GameObject* card = GameObject::Create("Card");
        // Subtracting 3.5 centres the fan: card 0 sits at x -210 with rotation 21, card 7 at x 210
        // with rotation -21. Depth falls from 10 to 3, so later cards are nearer to the camera at
        // -100.
        card->transform()->SetPosition(Vec3((i - 3.5f) * 60, -500, 10 - i));
        card->transform()->SetLocalRotation(Vec3(0, 0, (i - 3.5f) * -6));
        auto* sr = card->AddComponent<SpriteRenderer>();
        // Takes every fifth sprite, from index 0 to 35, so the atlas must hold at least 36.
        sr->sprite = atlas->sprites()[static_cast<size_t>(i * 5)];
        card->transform()->SetLocalScale(Vec3(0.7f, 0.7f, 1));
    }

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform();
    Image* bg = Img(root, Vec2(), Vec2(750, 1334), GeneratedArt::White(), false,
                    Color(0.1f, 0.2f, 0.16f, opaqueBackdrop ? 1.0f : 0.85f));
    bg->raycastTarget = false;
    Image* bar = Img(root, Vec2(0, 610), Vec2(730, 96), GeneratedArt::Panel(28), true, Color(0, 0, 0, 0.6f));
    for (int i = 0; i < 3; ++i) {
        // Slots are 220 apart: icons at x -300, -80 and 140, each label centred 120 to the right
        // of its icon.
        Img(bar->transform(), Vec2(-300 + i * 220, 0), Vec2(56, 56), GeneratedArt::Icon(IconKind::Coin), false,
            Color::white());
        Lbl(bar->transform(), "12 345", 32, Vec2(-180 + i * 220, 0), Vec2(150, 50));
        labels++;
    }
    // Scroll list.
    Image* view = Img(root, Vec2(0, 150), Vec2(700, 700), GeneratedArt::Panel(20), true, Color(0, 0, 0, 0.4f));
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = UI("Content", view->transform(), Vec2(), Vec2(0, 0));
    // Anchored along the view's top edge with the pivot at the top, so the content spans the
    // view's width and grows downward.
    RT(content)->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    RT(content)->SetPivot(Vec2(0.5f, 1));
    auto* vg = content->AddComponent<VerticalLayoutGroup>();
    vg->spacing = 6;
    // Rows are created with zero size, so the group has to set both dimensions. With forced
    // expansion off, a row keeps its preferred height of 90.
    vg->childControlWidth = vg->childControlHeight = true;
    vg->childForceExpandHeight = false;
    // The height follows from the rows: 60 of 90 plus 59 gaps of 6 make 5754, far more than the
    // view's 700, so there is something to scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RT(content);
    for (int r = 0; r < 60; ++r) {
        Image* row = Img(content->transform(), Vec2(), Vec2(), GeneratedArt::Panel(16), true, Color(1, 1, 1, 0.12f));
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
        Img(row->transform(), Vec2(-290, 0), Vec2(70, 70), GeneratedArt::Avatar("Player " + std::to_string(r), 96),
            false, Color::white());
        Lbl(row->transform(), "Player " + std::to_string(r), 30, Vec2(-120, 12), Vec2(260, 40));
        Lbl(row->transform(), "Rating " + std::to_string(1000 + r * 7), 22, Vec2(-120, -20), Vec2(260, 30));
        labels += 2;
        Image* btn = Img(row->transform(), Vec2(250, 0), Vec2(140, 64), GeneratedArt::ButtonBody(0xe0922aff), true,
                         Color::white());
        btn->gameObject()->AddComponent<Button>()->targetGraphic = btn;
    }
    // Grid of cells below (24 cells, each an icon and a price).
    GameObject* grid = UI("Grid", root, Vec2(0, -330), Vec2(700, 240));
    auto* gl = grid->AddComponent<GridLayoutGroup>();
    gl->cellSize = Vec2(110, 76);
    gl->spacing = Vec2(8, 6);
    gl->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Six columns of 110 with five gaps of 8 make 700, exactly the grid's width; 24 cells fill
    // four rows.
    gl->constraintCount = 6;
    for (int i = 0; i < 24; ++i) {
        Image* cell = Img(grid->transform(), Vec2(), Vec2(), GeneratedArt::Panel(12), true, Color(1, 1, 1, 0.2f));
        Img(cell->transform(), Vec2(-30, 0), Vec2(40, 40), GeneratedArt::Icon(IconKind::Gem, 64), false,
            Color::white());
        if (labels < 100) {
            Lbl(cell->transform(), std::to_string(i * 10), 24, Vec2(20, 0), Vec2(60, 30));
            labels++;
        }
    }
    // 50 running tweens: pulsing buttons and moving icons.
    for (int i = 0; i < 50; ++i) {
        GameObject* o = UI("Tweened", root, Vec2(-350 + i * 14, -620), Vec2(12, 12));
        auto* img = o->AddComponent<Image>();
        img->SetSprite(GeneratedArt::Circle(16));
        // Endless back-and-forth loops keep all 50 tweens alive however long the benchmark runs.
        // Durations go from 1.0 to 1.49, so the icons drift out of step.
        Tweens::AnchorPosY(RT(o), -560, 1.0f + i * 0.01f).SetLoops(-1, LoopType::Yoyo);
    }
}

// Counts t itself too, so a transform without children gives 1. Objects outside the canvas are not
// reached from its transform, which is why bench_frame adds 9, for the camera and eight cards.
inline int CountObjects(Transform* t) {
    int n = 1;
    for (Transform* c : t->children()) n += CountObjects(c);
    return n;
}

}  // namespace busy_screen
