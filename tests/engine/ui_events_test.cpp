// Pointer and key routing: the topmost interactable graphic gets the tap, canvas groups and
// blockers stop it, a drag past the threshold becomes a drag, colliders get press/drag/release,
// and Escape cancels a focused field before it is the back key.

#include <string>
#include <vector>

#include "engine/device/QualitySettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui_TestScene.h"

using namespace engine;

namespace {

class Events : public uitest::UiScene {
protected:
    Button* MakeButton(const char* name, float x, float y, float w, float h, int* clicks,
                       GameObject* parent = nullptr) {
        GameObject* o = Make(name, x, y, w, h, parent);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        connections.push_back(b->onClick.Subscribe([clicks] { ++*clicks; }));
        return b;
    }
    EventSystem& es = EventSystem::Current();
    std::vector<Connection> connections;
};

TEST_F(Events, TapReachesOnlyTheTopmostButtonAndLabelsPassItToTheirButton) {
    int lower = 0, upper = 0;
    MakeButton("lower", 0, 0, 200, 200, &lower);
    Button* top = MakeButton("upper", 50, 0, 200, 100, &upper);
    // The label is a child graphic of the upper button: a tap on it is the button's.
    GameObject* label = Make("label", 0, 0, 100, 40, top->gameObject());
    label->AddComponent<Text>()->SetText("OK");

    es.Tap(Screen(60, 0));   // inside both, on the label
    es.Tap(Screen(-80, 0));  // only the lower one
    es.Tap(Screen(0, 300));  // neither
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);

    // A release away from the pressed button is no click.
    es.PointerDown(Screen(60, 0));
    es.PointerUp(Screen(-80, -90));
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);
}

TEST_F(Events, WithMultiTouchOffASecondFingerIsNotRouted) {
    int left = 0, right = 0;
    MakeButton("left", -200, 0, 200, 200, &left);
    MakeButton("right", 200, 0, 200, 200, &right);
    QualitySettings::SetMultiTouchEnabled(false);
    es.PointerDown(Screen(-200, 0), 0);
    es.PointerDown(Screen(200, 0), 1);  // ignored while finger 0 is down
    es.PointerUp(Screen(200, 0), 1);
    es.PointerUp(Screen(-200, 0), 0);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    QualitySettings::SetMultiTouchEnabled(true);
    es.PointerDown(Screen(-200, 0), 0);
    es.PointerDown(Screen(200, 0), 1);
    es.PointerUp(Screen(200, 0), 1);
    es.PointerUp(Screen(-200, 0), 0);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 1);
}

TEST_F(Events, CanvasGroupsAndBlockersDecideWhatATapReaches) {
    struct Case {
        const char* what;
        bool blocksRaycasts;
        bool interactable;
        bool blocker;
        int lower, upper;
    } cases[] = {
        {"plain", true, true, false, 0, 1},
        {"group lets taps through", false, true, false, 1, 0},
        {"group not interactable still blocks", true, false, false, 0, 0},
        {"transparent blocker swallows", true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        int lower = 0, upper = 0;
        MakeButton("lower", 0, 0, 300, 300, &lower);
        GameObject* popup = Make("popup", 0, 0, 300, 300);
        auto* group = popup->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.blocksRaycasts;
        group->interactable = c.interactable;
        MakeButton("upper", 0, 0, 100, 100, &upper, popup);
        if (c.blocker) {
            GameObject* blocker = Make("blocker", 0, 0, 750, 1334);
            blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
        }
        es.Tap(Screen(0, 0));
        EXPECT_EQ(lower, c.lower) << c.what;
        EXPECT_EQ(upper, c.upper) << c.what;
    }
}

TEST_F(Events, InactiveDisabledAndMaskedGraphicsAreNotHit) {
    int clicks = 0;
    Button* b = MakeButton("b", 0, 0, 100, 100, &clicks);
    b->gameObject()->SetActive(false);
    es.Tap(Screen(0, 0));
    b->gameObject()->SetActive(true);
    b->GetComponent<Image>()->raycastTarget = false;
    es.Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 0);

    // Outside its mask a child is not hit, inside it is.
    GameObject* view = Make("view", 0, 0, 100, 100);
    view->AddComponent<Mask>();
    int inner = 0;
    MakeButton("wide", 0, 0, 400, 50, &inner, view);
    es.Tap(Screen(150, 0));
    EXPECT_EQ(inner, 0);
    es.Tap(Screen(20, 0));
    EXPECT_EQ(inner, 1);
}

// Records the drag events it gets.
class DragProbe : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { log += "begin "; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { log += "end "; }
    std::string log;
    int drags = 0;
};

TEST_F(Events, MovementPastTheThresholdTurnsAPressIntoADragAndCancelsTheClick) {
    GameObject* area = Make("area", 0, 0, 400, 400);
    area->AddComponent<Image>();
    auto* probe = area->AddComponent<DragProbe>();
    auto* second = area->AddComponent<DragProbe>();  // every handler on the object hears it
    int clicks = 0;
    MakeButton("button", 0, 0, 200, 200, &clicks, area);

    es.PointerDown(Screen(0, 0));
    es.PointerMove(Screen(5, 0));  // below 10 px: still a tap
    es.PointerUp(Screen(5, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(probe->log, "");

    es.Drag(Screen(0, 0), Screen(0, 60), 6);
    EXPECT_EQ(clicks, 1);  // the press became a drag of the area
    EXPECT_EQ(probe->log, "begin end ");
    EXPECT_GE(probe->drags, 5);
    EXPECT_EQ(second->log, "begin end ");
    EXPECT_EQ(second->drags, probe->drags);
}

TEST_F(Events, ScrollViewFollowsADragAndStopsAtItsEdges) {
    GameObject* view = Make("view", 0, 0, 300, 400);
    view->AddComponent<Image>();
    view->AddComponent<Mask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Make("content", 0, 0, 300, 1000, view);
    auto* crt = RT(content);
    crt->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    crt->SetPivot(Vec2(0.5f, 1));
    crt->SetSizeDelta(Vec2(0, 1000));
    crt->SetAnchoredPosition(Vec2(0, 0));
    scroll->content = crt;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);

    es.Drag(Screen(0, -100), Screen(0, 100), 10);  // finger moves up: content moves up
    EXPECT_NEAR(crt->anchoredPosition().y, 200, 0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600, 1e-3);

    es.Drag(Screen(0, -150), Screen(0, 150), 10);
    es.Drag(Screen(0, -150), Screen(0, 150), 10);
    EXPECT_NEAR(crt->anchoredPosition().y, 600, 0.5);  // clamped at the bottom edge

    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5);
}

class ColliderProbe : public Behaviour, public IColliderPointerHandler {
public:
    void OnColliderPress() override { log += "press "; }
    void OnColliderDrag() override { ++drags; }
    void OnColliderRelease() override { log += "release "; }
    std::string log;
    int drags = 0;
};

TEST_F(Events, CollidersGetPressDragEveryFrameAndReleaseUnlessTheCanvasIsOnTop) {
    GameObject* camObj = GameObject::Create("camera");
    camObj->transform()->SetPosition(Vec3(0, 0, -10));
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 667;
    GameObject* card = GameObject::Create("card");
    card->transform()->SetPosition(Vec3(100, -200, 5));
    auto* box = card->AddComponent<BoxCollider2D>();
    box->size = Vec2(180, 265);
    auto* probe = card->AddComponent<ColliderProbe>();

    Vec3 screen = cam->WorldToScreenPoint(Vec3(100, -200, 5));
    es.PointerDown(Vec2(screen.x, screen.y));
    Engine::Instance().Step(0.016f);  // the frame loop sends the drag of a held press
    es.PointerMove(Vec2(screen.x, screen.y + 40));
    Engine::Instance().Step(0.016f);
    Engine::Instance().Step(0.016f);
    es.PointerUp(Vec2(screen.x + 500, screen.y + 40));  // released anywhere
    EXPECT_EQ(probe->log, "press release ");
    EXPECT_EQ(probe->drags, 3);

    // A canvas graphic over the card takes the press instead.
    Make("cover", 100, -200, 300, 300)->AddComponent<Image>();
    es.Tap(Vec2(screen.x, screen.y));
    EXPECT_EQ(probe->log, "press release ");
    // Outside the box nothing is pressed.
    es.Tap(Vec2(screen.x + 200, screen.y));
    EXPECT_EQ(probe->log, "press release ");
}

TEST_F(Events, InputFieldValidatesSubmitsAndEscapeCancelsBeforeTheBackKey) {
    GameObject* o = Make("field", 0, 0, 400, 80);
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    GameObject* label = Make("text", 0, 0, 380, 60, o);
    auto* text = label->AddComponent<Text>();
    text->raycastTarget = false;
    field->textComponent = text;
    field->characterLimit = 5;
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        return c == '!' ? 0 : c;  // refuse one sign
    };
    std::vector<std::string> submitted, ended;
    auto s1 = field->onSubmit.Subscribe([&](const std::string& t) { submitted.push_back(t); });
    auto s2 = field->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });

    es.TextInput("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    es.Tap(Screen(0, 0));
    ASSERT_TRUE(field->isFocused());
    es.TextInput("a!<b>z");  // '!' refused, then the limit of 5 code points
    EXPECT_EQ(field->text(), "a<b>z");
    EXPECT_EQ(text->text(), "a<b>z");
    EXPECT_FALSE(text->richText());  // typed text is never markup
    es.KeyDown(KeyCode::Backspace);
    es.KeyDown(KeyCode::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"a<b>"});
    EXPECT_FALSE(field->isFocused());

    es.Tap(Screen(0, 0));
    es.TextInput("q");
    es.KeyDown(KeyCode::Escape);
    EXPECT_TRUE(field->wasCanceled());
    EXPECT_EQ(field->text(), "a<b>");  // back to the text editing began with
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    es.KeyDown(KeyCode::Escape);  // nothing focused: the back key
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Engine::Instance().Step(0.016f);  // down for one frame only
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(Events, TogglesInAGroupAndSliderFollowThePointer) {
    GameObject* g = Make("group", 0, 400, 10, 10);
    auto* group = g->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = Make("t", -200 + i * 200, 300, 100, 100);
        o->AddComponent<Image>();
        auto* t = o->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    std::vector<std::pair<int, bool>> changes;
    std::vector<Connection> conns;
    for (int i = 0; i < 3; ++i)
        conns.push_back(toggles[i]->onValueChanged.Subscribe([&, i](bool on) { changes.push_back({i, on}); }));
    es.Tap(Screen(200, 300));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    es.Tap(Screen(200, 300));  // the active one stays on
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));

    GameObject* s = Make("slider", 0, -300, 400, 40);
    s->AddComponent<Image>();
    auto* slider = s->AddComponent<Slider>();
    GameObject* fill = Make("fill", 0, 0, 0, 0, s);
    RT(fill)->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    slider->fillRect = RT(fill);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    es.PointerDown(Screen(0, -300));  // the middle
    EXPECT_EQ(slider->value(), 5);
    es.PointerMove(Screen(100, -300));
    es.PointerUp(Screen(100, -300));
    EXPECT_EQ(slider->value(), 8);  // 300 / 400 of the way, rounded
    EXPECT_NEAR(RT(fill)->anchorMax().x, 0.8f, 1e-5);
}

}  // namespace

namespace {

TEST_F(Events, ScrollBarAndWheelDriveTheScrollView) {
    GameObject* view = Make("view", 0, 0, 300, 400);
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Make("content", 0, 0, 300, 1000, view);
    auto* crt = RT(content);
    crt->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    crt->SetPivot(Vec2(0.5f, 1));
    crt->SetSizeDelta(Vec2(0, 1000));
    scroll->content = crt;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    // A vertical bar to the right of the view: handle in a 20 x 400 track.
    GameObject* track = Make("track", 170, 0, 20, 400);
    track->AddComponent<Image>();
    auto* bar = track->AddComponent<Scrollbar>();
    GameObject* handle = Make("handle", 0, 0, 0, 0, track);
    RT(handle)->SetSizeDelta(Vec2(0, 0));
    bar->handleRect = RT(handle);
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->SetVerticalScrollbar(bar);
    std::vector<Vec2> changes;
    auto conn = scroll->onValueChanged.Subscribe([&](Vec2 v) { changes.push_back(v); });
    Engine::Instance().Step(0.016f);  // the view sets the bar's size and value
    EXPECT_TRUE(changes.empty());     // nothing moved yet
    EXPECT_NEAR(bar->size(), 0.4f, 1e-3);
    EXPECT_NEAR(bar->value(), 1, 1e-3);

    // Dragging the handle to the track's bottom scrolls to the end of the list.
    es.Drag(Screen(170, 100), Screen(170, -250), 8);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
    EXPECT_NEAR(crt->anchoredPosition().y, 600, 0.5);
    Engine::Instance().Step(0.016f);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0, 1e-3);

    // The wheel moves the content by scrollSensitivity per notch (up shows what is above).
    es.Scroll(Screen(0, 0), Vec2(0, 2));
    EXPECT_NEAR(crt->anchoredPosition().y, 600 - 2 * scroll->scrollSensitivity, 0.5);
}

TEST_F(Events, PasswordFieldsShowStarsAndMultiLineFieldsTakeReturn) {
    GameObject* o = Make("field", 0, 0, 400, 80);
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    auto* text = Make("text", 0, 0, 380, 60, o)->AddComponent<Text>();
    text->raycastTarget = false;
    field->textComponent = text;
    field->contentType = InputField::ContentType::Password;
    es.Tap(Screen(0, 0));
    es.TextInput("sécret");
    EXPECT_EQ(field->text(), "sécret");
    EXPECT_EQ(text->text(), "******");  // one star per character, not per byte

    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("");
    es.TextInput("-12a3-");
    EXPECT_EQ(field->text(), "-123");

    field->contentType = InputField::ContentType::Standard;
    field->lineType = InputField::LineType::MultiLineNewline;
    field->SetText("a");
    int submits = 0;
    auto c = field->onSubmit.Subscribe([&](const std::string&) { ++submits; });
    es.KeyDown(KeyCode::Return);
    es.TextInput("b");
    EXPECT_EQ(field->text(), "a\nb");
    EXPECT_EQ(submits, 0);
    EXPECT_TRUE(field->isFocused());
}

}  // namespace

namespace {

TEST_F(Events, ButtonsTintTheirGraphicWhilePressedAndWhenDisabled) {
    int clicks = 0;
    Button* b = MakeButton("b", 0, 0, 100, 100, &clicks);
    Image* img = b->GetComponent<Image>();
    Engine::Instance().Step(0.016f);
    EXPECT_EQ(img->tint(), b->normalColor);
    es.PointerDown(Screen(0, 0));
    Engine::Instance().Step(0.016f);
    EXPECT_EQ(img->tint(), b->pressedColor);
    es.PointerUp(Screen(0, 0));
    b->SetInteractable(false);
    Engine::Instance().Step(0.016f);
    EXPECT_EQ(img->tint(), b->disabledColor);
    es.Tap(Screen(0, 0));
    EXPECT_EQ(clicks, 1);                     // the click before it was disabled only
    EXPECT_EQ(img->color(), Color::white());  // the tint never overwrites the colour the game set
}

}  // namespace
