/*
 * Builds the start screen, the guest form, the link offer and the log-out warning in code, then
 * wires them to the components that run them. LoadingAnimations receives the pieces that make up
 * each look, RegistrationScreen the button groups and offer fields, and the handlers the clicks;
 * the returned AuthStarterMenu ties these together. Creation order matters twice: later siblings
 * draw over earlier ones, and the road, the registration screen and the handlers must exist before
 * click closures capture them. BuildLogOutButton is a separate step that needs the returned road
 * and a parent supplied by the caller.
 */
#include "account/SignInScreen.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "account/AuthStarterMenu.h"
#include "account/AuthorizationWebGL.h"
#include "account/HandleApple.h"
#include "account/HandleFacebook.h"
#include "account/HandleGPG.h"
#include "account/HandleGameCenter.h"
#include "account/HandleGuestIOS.h"
#include "account/HandleVKontakte.h"
#include "account/HanfleOdnoklassniki.h"
#include "account/HideAuthBlock.h"
#include "account/LoadingAnimations.h"
#include "account/LoadingDotsAnimation.h"
#include "account/RegistrationScreen.h"
#include "account/TermLabel.h"
#include "account/TokenChecker.h"
#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/device/SignInPlatforms.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/time/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/records/GameSettings.h"
#include "foundation/screen/ApplySafeArea.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/PlayClick.h"
#include "foundation/text/AlphaNumSymValidator.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/AlphaPulseText.h"
#include "foundation/uikit/SceneBuild.h"
#include "foundation/uikit/UiKit.h"
#include "menu/MenuAnimations.h"
#include "social/ProfileController.h"
#include "social/ProfileDrag.h"

namespace zavik {

namespace {

using engine::Color;
using engine::Vec2;

// Also the text colour on light surfaces such as the provider buttons, the Ready button and the
// name field, so a change here alters those labels along with the backdrop.
const Color kBackground{0.05f, 0.09f, 0.07f, 1};
const Color kPanel{0.11f, 0.19f, 0.15f, 1};
const Color kTopBar{0.07f, 0.13f, 0.10f, 1};
const Color kAccent{0.93f, 0.72f, 0.25f, 1};
const Color kText{0.95f, 0.95f, 0.92f, 1};
const Color kMuted{0.62f, 0.68f, 0.64f, 1};
const Color kError{0.92f, 0.38f, 0.33f, 1};

using uikit::AddText;
using uikit::MakeRect;
using uikit::MakeStretched;
using uikit::RectOf;
using uikit::Rgba;

// A picture tinted `color` that takes pointers; a sprite with a border is nine-sliced.
engine::Image* AddImage(engine::GameObject* object, Color color, std::shared_ptr<engine::Sprite> sprite = nullptr) {
    // The border is checked before the sprite is moved away, because the pointer is empty
    // afterwards. With no sprite the result is false and the image is drawn unsliced.
    const bool sliced = sprite && sprite->HasBorder();
    return uikit::AddImage(object, std::move(sprite), color, sliced, true);
}

// Creates a localized label. The text starts empty and the TermLabel gets both the key and the
// label it has to fill. The object is named after the term as well, and the label is returned so
// that callers can still make it bold.
engine::Text* MakeTerm(engine::Transform* parent, const std::string& term, float size, Color color, float x, float y,
                       float w, float h) {
    engine::GameObject* object = MakeRect(term, parent, x, y, w, h);
    engine::Text* label = AddText(object, "", size, color);
    auto* localized = object->AddComponent<TermLabel>();
    localized->Term = term;
    localized->Label = label;
    return label;
}

// Looks that must start unseen pass 0: their objects stay active and only the group's alpha hides
// them, so an animation can fade them in together with their children.
engine::CanvasGroup* AddGroup(engine::GameObject* object, float alpha = 1) {
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(alpha);
    return group;
}

// Accepts any callable without arguments. The image tint is white because the body colour is
// already drawn into the generated sprite, and a coloured tint would multiply it. Nothing here
// keeps the subscription handle, so it is released straight away.
template <class F>
engine::GameObject* MakeButton(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                               Color body, F onClick) {
    engine::GameObject* object = MakeRect(name, parent, x, y, w, h);
    AddImage(object, Color(1, 1, 1, 1), engine::GeneratedArt::ButtonBody(Rgba(body), 24));
    object->AddComponent<engine::Button>()->onClick.Subscribe(onClick).Release();
    object->AddComponent<PlayClick>();
    return object;
}

// A provider button: the provider's mark in a circle on the left, its name on the right.
engine::GameObject* MakeProviderButton(const std::string& name, engine::Transform* parent, float y, Color body,
                                       const std::string& mark, const std::string& term,
                                       std::function<void()> onClick) {
    // The button reaches from -270 to 270. The mark is anchored to the left edge with its centre
    // 56 in, so it covers -248 to -180; the label, 420 wide and centred at 36, starts at -174 and
    // so clears the mark by 6. Changing one of these sizes means checking the others.
    engine::GameObject* button = MakeButton(name, parent, 0, y, 540, 96, body, std::move(onClick));
    engine::GameObject* markObject = MakeRect("Mark", button->transform(), Vec2(0, 0.5f), Vec2(56, 0), Vec2(68, 68));
    AddImage(markObject, Color(1, 1, 1, 1), engine::GeneratedArt::Circle(68, 0xffffffff))->raycastTarget = false;
    AddText(MakeStretched("Letter", markObject->transform()), mark, 36, kBackground)->SetBold(true);
    MakeTerm(button->transform(), term, 34, kBackground, 36, 0, 420, 80)->SetBold(true);
    return button;
}

}  // namespace

AuthStarterMenu* BuildSignInScreen(engine::Scene& scene, MenuAnimations* menu) {
    engine::GameObject* root = scene.CreateUIObject("SignInCanvas");
    root->AddComponent<engine::Canvas>()->sortingOrder = 55;
    engine::GameObject* safeObject = MakeStretched("SafeArea", root->transform());
    auto* safeArea = safeObject->AddComponent<ApplySafeArea>();
    safeArea->Canvas = RectOf(root);
    safeArea->SubToScaler = true;

    // Content hangs from the root and not from SafeArea, so the background can cover the whole
    // canvas. The parts that must respect the safe area get the safeArea component by reference
    // instead.
    engine::GameObject* content = MakeStretched("Content", root->transform());
    auto* animations = content->AddComponent<LoadingAnimations>();
    animations->SafeArea = safeArea;
    animations->Content = content;

    // Background, its figure and the panel band.
    engine::GameObject* background = MakeStretched("Background", content->transform());
    AddImage(background, kBackground);
    // The figure, the deck and the band are children of the background, so this one group fades
    // them all.
    animations->BackgroundGroup = AddGroup(background);
    engine::GameObject* figure = MakeRect("Figure", background->transform(), 0, 60, 900, 900);
    engine::Image* figureImage =
        AddImage(figure, Color(0.25f, 0.05f, 0.09f, 0), engine::GeneratedArt::SuitSign(1, 512));
    figureImage->raycastTarget = false;
    animations->Figure = figureImage;
    // The deck picture of the loading look: three cards of the built-in deck fanned out, behind
    // the panel once a look the user acts on is shown.
    engine::GameObject* deck =
        MakeRect("DeckRect", background->transform(), Vec2(0.5f, 1), Vec2(1000, -386.2f), Vec2(320, 280));
    std::shared_ptr<engine::SpriteAtlas> deckAtlas = engine::GeneratedArt::DeckAtlas();
    const char* cards[] = {"rank_I suit_I", "rank_K suit_H", "rank_A suit_S"};
    // Fans the cards: x runs -70, 0, 70 and the tilt 14, 0, -14 degrees, so the outer cards lean
    // away from the middle one. The y factor is nonzero only for i = 1, where -6 times -1 lifts
    // the middle card by 6.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* card =
            MakeRect(cards[i], deck->transform(), -70.0f + 70.0f * i, -6.0f * (i == 1 ? -1 : 0), 150, 221);
        card->transform()->SetLocalRotation(engine::Vec3(0, 0, 14.0f - 14.0f * i));
        AddImage(card, Color(1, 1, 1, 1), deckAtlas ? deckAtlas->GetSprite(cards[i]) : nullptr)->raycastTarget = false;
    }
    // The deck's resting place is 1000 right of the centre line, which puts its left edge at 840,
    // well outside the 750-wide top band. It has to be moved through this reference to come into
    // view.
    animations->DeckRect = RectOf(deck);
    engine::GameObject* band = engine::GameObject::CreateUI("BackgroundRect", background->transform());
    engine::RectTransform* bandRect = RectOf(band);
    // The anchors stretch the band across the parent at mid-height, so in the size delta 0 means
    // full width and 35 is the actual height.
    bandRect->SetAnchors(Vec2(0, 0.5f), Vec2(1, 0.5f));
    bandRect->SetSizeDelta(Vec2(0, 35));
    AddImage(band, kPanel, engine::GeneratedArt::Panel(28));
    animations->BackgroundRect = bandRect;

    // The top band with the game's mark; its bar look shows once the screen has become the
    // menu's top bar.
    engine::GameObject* top = MakeRect("TopRect", content->transform(), Vec2(0.5f, 1), Vec2(0, 0), Vec2(750, 152));
    // With the pivot on the top edge, position 0 hangs the full 152 below the screen's top. A
    // centred pivot would push 76 of it out of view.
    RectOf(top)->SetPivot(Vec2(0.5f, 1));
    AddImage(top, kTopBar);
    animations->TopRect = RectOf(top);
    engine::GameObject* icon = MakeRect("IconRect", top->transform(), Vec2(0, 0.5f), Vec2(32, 0), Vec2(56, 56));
    // The left pivot makes 32 the distance to the icon's left edge, not to its centre, so the icon
    // ends at 88.
    RectOf(icon)->SetPivot(Vec2(0, 0.5f));
    AddImage(icon, Color(1, 1, 1, 1), engine::GeneratedArt::Circle(56, Rgba(kAccent)))->raycastTarget = false;
    AddImage(MakeRect("Suit", icon->transform(), 0, 0, 36, 36), Color(1, 1, 1, 1),
             engine::GeneratedArt::SuitSign(4, 96))
        ->raycastTarget = false;
    animations->IconRect = RectOf(icon);
    engine::GameObject* topPanel = engine::GameObject::CreateUI("TopPanel", top->transform());
    engine::RectTransform* topPanelRect = RectOf(topPanel);
    // Anchored and pivoted at the bottom, the strip is as wide as the top band and covers its
    // lowest 4 units.
    topPanelRect->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    topPanelRect->SetPivot(Vec2(0.5f, 0));
    topPanelRect->SetSizeDelta(Vec2(0, 4));
    AddImage(topPanel, kAccent);
    animations->TopPanel = topPanel;

    engine::GameObject* main = MakeStretched("MainContent", content->transform());
    animations->MainContent = AddGroup(main);

    // The holder fixes the place below the top edge, and the title sits in it at 0, 0. The
    // animations get only the inner rect, so they can move it relative to that place.
    engine::GameObject* titleHolder = MakeRect("Title", main->transform(), Vec2(0.5f, 1), Vec2(0, -250), Vec2(10, 10));
    engine::GameObject* title = MakeRect("TitleRect", titleHolder->transform(), 0, 0, 640, 150);
    engine::Text* titleText = AddText(title, "ZAVIK", 112, kText);
    titleText->SetBold(true);
    animations->TitleRect = RectOf(title);
    animations->TitleText = titleText;

    // Loading look: the message and the dots.
    engine::GameObject* loading = MakeStretched("LoadingContent", main->transform());
    animations->LoadingContent = AddGroup(loading, 0);
    engine::GameObject* messageHolder =
        MakeRect("Message", loading->transform(), Vec2(0.5f, 1), Vec2(0, -250), Vec2(10, 10));
    engine::GameObject* message = MakeRect("MessageRect", messageHolder->transform(), 45.5f, -186.7f, 560, 60);
    animations->MessageRect = RectOf(message);
    // The label's -45.5 cancels the 45.5 of MessageRect, so the text is centred on the screen
    // although its rect is not. Change the two together.
    MakeTerm(message->transform(), "MainMenu/Registration/Loading", 36, kMuted, -45.5f, 0, 560, 60);
    engine::GameObject* dots = MakeRect("LoadingDots", loading->transform(), 0, 80, 300, 40);
    auto* dotsAnimation = dots->AddComponent<LoadingDotsAnimation>();
    dotsAnimation->SafeArea = safeArea;
    // Dots and InPoses are filled in step: the pose at an index belongs to the dot at that index.
    // The poses are -40, 0 and 40, which leaves 18 between dots 22 wide.
    for (int i = 0; i < 3; ++i) {
        const Vec2 rest(-40.0f + 40.0f * i, 0);
        engine::GameObject* dot = MakeRect("Dot " + std::to_string(i), dots->transform(), rest.x, rest.y, 22, 22);
        AddImage(dot, kAccent, engine::GeneratedArt::Circle(22))->raycastTarget = false;
        dotsAnimation->Dots.emplace_back(RectOf(dot));
        dotsAnimation->InPoses.push_back(rest);
    }
    animations->LoadingDotsGO = dots;

    // The looks the user acts on.
    engine::GameObject* controls = MakeStretched("ButtonReady", main->transform());
    animations->ButtonReadyGO = controls;

    // Created this early because the button closures below capture them. Most of the road's own
    // references are set near the end, once the objects they point to exist.
    auto* road = scene.CreateGameObject("AuthStarterMenu")->AddComponent<AuthStarterMenu>();
    auto* registration = scene.CreateGameObject("RegistrationScreen")->AddComponent<RegistrationScreen>();
    registration->LoadingAnimations = animations;
    registration->LeagueAtlas = engine::GeneratedArt::LeagueAtlas();

    // The blocking overlay of the sign-in buttons, over everything of the screen.
    engine::GameObject* block = MakeStretched("Block", content->transform());
    // The image takes pointers, so while the block is active it catches taps meant for the buttons
    // beneath. It follows MainContent among the children of content; the form and the offer are
    // built later but inside MainContent, so they remain under it.
    AddImage(block, Color(0, 0, 0, 0.55f));
    AddText(MakeRect("Wait", block->transform(), 0, 0, 300, 100), "\u2022 \u2022 \u2022", 64, kAccent);
    block->SetActive(false);
    // Placed on content because the block itself starts inactive.
    auto* blockHider = content->AddComponent<HideAuthBlock>();
    blockHider->Block = block;

    auto* guest = scene.CreateGameObject("HandleGuestIOS")->AddComponent<HandleGuestIOS>();
    guest->Block = block;
    guest->LoadingAnimations = animations;

    // Provider choice.
    engine::GameObject* pick = MakeStretched("PickSocialContent", controls->transform());
    animations->PickSocialContent = AddGroup(pick, 0);
    MakeTerm(pick->transform(), "MainMenu/Registration/SignInTitle", 40, kAccent, 0, 250, 620, 70)->SetBold(true);
    // One closure serves the Guest button of all three groups. Like the other click closures here
    // it checks its reference first, so a tap after the handler is gone does nothing.
    auto guestCheck = [guest = engine::Ref<HandleGuestIOS>(guest)] {
        if (guest) guest->Check();
    };
    // The provider handlers, on one object; each signs in from the provider choice and links from
    // the guest link offer.
    engine::GameObject* handlers = scene.CreateGameObject("ProviderHandlers");
    auto* apple = handlers->AddComponent<HandleApple>();
    auto* facebook = handlers->AddComponent<HandleFacebook>();
    auto* gpg = handlers->AddComponent<HandleGPG>();
    auto* vk = handlers->AddComponent<HandleVKontakte>();
    auto* ok = handlers->AddComponent<HanfleOdnoklassniki>();
    auto* gameCenter = handlers->AddComponent<HandleGameCenter>();
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common element type could be deduced. All six handlers share the one overlay that
    // the guest handler uses as well.
    for (ProviderHandler* handler : std::initializer_list<ProviderHandler*>{apple, facebook, gpg, vk, ok, gameCenter})
        handler->Block = block;
    // `run(append)` starts the handler's sign-in, or its link when `append` is set.
    struct Provider {
        // The name becomes the button's object name, with " Link" added for its copy in the offer;
        // the mark is the letter in the circle and the term is the localization key. The three
        // pointers refer to string literals, so copies of a Provider stay valid.
        const char* name;
        const char* mark;
        const char* term;
        Color body;
        std::function<bool()> available;
        std::function<void(bool)> run;
    };
    // Turns a handler and two of its methods into one callable. Removing the pointer from
    // decltype(handler) gives the class that Ref needs. For gpg, run(false) calls Auth and
    // run(true) calls Append. Both method pointers must have a common type, since a single
    // conditional expression picks between them.
    auto bind = [](auto* handler, auto signIn, auto link) {
        return [ref = engine::Ref<std::remove_pointer_t<decltype(handler)>>(handler), signIn, link](bool append) {
            if (auto* h = ref.Get()) (h->*(append ? link : signIn))();
        };
    };
    const Color kGuestBody = kAccent;
    // The availability functions are only stored here; RegistrationScreen::SetButtons calls them
    // when it decides which buttons to show. The list order is the order of the buttons from top
    // to bottom.
    const std::vector<Provider> android = {
        {"Play Games", "G", "MainMenu/Registration/PlayGames", Color(0.55f, 0.82f, 0.6f, 1),
         [] { return engine::PlayGamesPlatform::Current().IsAvailable(); },
         bind(gpg, &HandleGPG::Auth, &HandleGPG::Append)},
        {"Facebook", "f", "MainMenu/Registration/Facebook", Color(0.55f, 0.66f, 0.9f, 1),
         [] { return engine::FacebookPlatform::Current().IsAvailable(); },
         bind(facebook, &HandleFacebook::LogIn, &HandleFacebook::Append)},
    };
    // The plug-ins of these two exist only on Android devices.
    const std::vector<Provider> rustore = {
        {"VK", "V", "MainMenu/Registration/VK", Color(0.55f, 0.7f, 0.92f, 1), [] { return false; },
         bind(vk, &HandleVKontakte::Auth, &HandleVKontakte::Append)},
        {"OK", "O", "MainMenu/Registration/OK", Color(0.98f, 0.7f, 0.4f, 1), [] { return false; },
         bind(ok, &HanfleOdnoklassniki::Auth, &HanfleOdnoklassniki::Append)},
    };
    const std::vector<Provider> ios = {
        {"Apple", "A", "MainMenu/Registration/Apple", Color(0.85f, 0.85f, 0.85f, 1),
         [] { return engine::AppleSignIn::Current().IsAvailable(); },
         bind(apple, &HandleApple::LogIn, &HandleApple::Append)},
        {"Game Center", "C", "MainMenu/Registration/GameCenter", Color(0.7f, 0.85f, 0.7f, 1),
         [] { return engine::GameCenterPlatform::Current().IsAvailable(); },
         bind(gameCenter, &HandleGameCenter::Auth, &HandleGameCenter::Append)},
    };
    // Guest is at 130 and the providers follow from 10 in steps of 120, so the android group has
    // buttons at 130, 10 and -110 with gaps of 24. An empty list would leave Guest alone.
    auto makeGroup = [&](const std::string& name, const std::vector<Provider>& providers) {
        engine::GameObject* group = MakeStretched(name, pick->transform());
        MakeProviderButton("Guest", group->transform(), 130, kGuestBody, "?", "MainMenu/Registration/Guest",
                           guestCheck);
        float y = 10;
        for (const Provider& provider : providers) {
            // The closure copies run, because the provider lists are local and end with this
            // function while the button lives on.
            engine::GameObject* button =
                MakeProviderButton(provider.name, group->transform(), y, provider.body, provider.mark, provider.term,
                                   [run = provider.run] { run(false); });
            // Guest is not registered here, so it has no availability check and shows whenever its
            // group does.
            registration->PlatformButtons.push_back({button, provider.available});
            y -= 120;
        }
        return group;
    };
    // The link buttons of the guest link offer, one per provider of the group.
    auto fillLinks = [&](engine::GameObject* container, const std::vector<Provider>& providers) {
        // Links start at -140 and step by 96, the button height, so they touch. Two of them end at
        // -284, just above the Later button, whose top is at -285. A third would be centred at
        // -332 and cover it, so a longer list needs a new layout.
        float y = -140;
        for (const Provider& provider : providers) {
            engine::GameObject* button =
                MakeProviderButton(std::string(provider.name) + " Link", container->transform(), y, provider.body,
                                   provider.mark, provider.term, [run = provider.run] { run(true); });
            registration->PlatformButtons.push_back({button, provider.available});
            y -= 96;
        }
    };
    // The three groups fill the same area and are all created active. SetButtons, called from
    // RegistrationScreen::Start, turns off those that do not apply.
    registration->ButtonsIOS = makeGroup("ButtonsIOS", ios);
    registration->ButtonsAndroid = makeGroup("ButtonsAndroid", android);
    registration->ButtonsAndroidRustore = makeGroup("ButtonsAndroidRustore", rustore);

    // Guest registration form.
    engine::GameObject* form = MakeStretched("RegistrationContent", controls->transform());
    animations->RegistrationContent = AddGroup(form, 0);
    // Starts empty and without a term: the guest handler holds the label and supplies its text.
    guest->NicknameLabel = AddText(MakeRect("NicknameLabel", form->transform(), 0, 300, 620, 70), "", 40, kAccent);
    guest->NicknameLabel->SetBold(true);
    engine::GameObject* hint = MakeRect("Hint", form->transform(), 0, 250, 620, 50);
    auto* pulse = hint->AddComponent<AlphaPulseText>();
    pulse->Text = MakeTerm(hint->transform(), "MainMenu/Registration/NicknameHint", 26, kMuted, 0, 0, 620, 50);
    pulse->Rect = RectOf(hint);
    // The handler gets the pulsing component and not the bare label, so it can drive the hint's
    // effect.
    guest->AlphaPulseText = pulse;
    engine::GameObject* avatarFrame = MakeRect("AvatarFrame", form->transform(), 0, 110, 180, 180);
    AddImage(avatarFrame, Color(1, 1, 1, 1), engine::GeneratedArt::Avatar("?", 180))->raycastTarget = false;
    engine::GameObject* avatar = MakeRect("AvatarRegistration", avatarFrame->transform(), 0, 0, 180, 180);
    guest->AvatarRegistration = AddImage(avatar, Color(1, 1, 1, 1));
    guest->AvatarRegistration->raycastTarget = false;
    // A sprite that is not square keeps its proportions inside the 180 by 180 frame. The "?"
    // picture belongs to the parent object, behind this image.
    guest->AvatarRegistration->preserveAspect = true;
    guest->Transparent = engine::GeneratedArt::White();
    engine::GameObject* pickAvatar = MakeButton("PickAvatar", form->transform(), 0, -30, 360, 70, kPanel,
                                                [guest = engine::Ref<HandleGuestIOS>(guest)] {
                                                    if (guest) guest->LoadAvatar();
                                                });
    MakeTerm(pickAvatar->transform(), "MainMenu/Registration/PickAvatar", 28, kText, 0, 0, 340, 60);
    engine::GameObject* inputObject = MakeRect("UsernameInput", form->transform(), 0, -145, 540, 90);
    AddImage(inputObject, Color(1, 1, 1, 1), engine::GeneratedArt::Panel(18, 0xffffffff, 0xd9b43fff, 3));
    auto* input = inputObject->AddComponent<engine::InputField>();
    engine::Text* inputText = AddText(MakeRect("Text", inputObject->transform(), 0, 0, 500, 80), "", 36, kBackground);
    // Adding 1000 keeps the number at four digits or more: a draw of 42 gives Guest1042. The name
    // is only the placeholder, so the field itself starts empty; the handler also receives the
    // placeholder label and can read the proposal from it.
    const std::string proposed = "Guest" + std::to_string(1000 + engine::Random::Global().Range(0, 9000));
    engine::Text* placeholder =
        AddText(MakeRect("Placeholder", inputObject->transform(), 0, 0, 500, 80), proposed, 36, kMuted);
    input->textComponent = inputText;
    input->placeholder = placeholder;
    input->characterLimit = 32;
    // Input is checked in two stages: this validator runs on characters as they are entered,
    // within the limit of 32, and ValidateName runs when editing ends. The end-edit text is
    // ignored because the handler holds the field itself.
    input->onValidateInput = AlphaNumSymValidator::ValidateInput;
    input->onEndEdit
        .Subscribe([guest = engine::Ref<HandleGuestIOS>(guest)](const std::string&) {
            if (guest) guest->ValidateName();
        })
        .Release();
    guest->UsernameInput = input;
    guest->NicknamePlaceholder = placeholder;
    engine::GameObject* ready =
        MakeButton("Ready", form->transform(), 0, -290, 420, 96, kAccent, [guest = engine::Ref<HandleGuestIOS>(guest)] {
            if (guest) guest->AuthNew();
        });
    MakeTerm(ready->transform(), "Common/Words/Ready", 38, kBackground, 0, 0, 400, 80)->SetBold(true);

    // Guest link offer: the guest's light profile and the link buttons (filled by the providers
    // that can link on this device).
    engine::GameObject* offer = MakeStretched("AppendGuestContent", controls->transform());
    animations->AppendGuestContent = AddGroup(offer, 0);
    // Holds everything that applies only while linking is on offer, including the link buttons, so
    // ShowSocialAppenError can swap it for the error panel in one step.
    engine::GameObject* offerPanel = MakeStretched("SocialAppendOffer", offer->transform());
    engine::GameObject* guestAvatar = MakeRect("GuestAvatar", offerPanel->transform(), 0, 240, 114, 114);
    // The generated picture stands in until the guest's own avatar is loaded through the
    // normalizer, which takes this object's rect as its bounding box.
    engine::Image* guestAvatarImage =
        AddImage(guestAvatar, Color(1, 1, 1, 1), engine::GeneratedArt::Avatar("Guest", 114));
    auto* normalizer = guestAvatar->AddComponent<SpriteNormalizer>();
    normalizer->Image = guestAvatarImage;
    normalizer->BoundingBox = RectOf(guestAvatar);
    registration->GuestAvatar = normalizer;
    // Created after the avatar so that it draws over it. At 160 against 114 it extends 23 beyond
    // the avatar on each side, and it has no sprite until the profile answer supplies the league.
    registration->GuestAvatarLeagueFrame =
        AddImage(MakeRect("GuestAvatarLeagueFrame", offerPanel->transform(), 0, 240, 160, 160), Color(1, 1, 1, 1));
    registration->GuestUsername =
        AddText(MakeRect("GuestUsername", offerPanel->transform(), 0, 125, 620, 60), "", 40, kText);
    registration->GuestUsername->SetBold(true);
    registration->GuestRating =
        AddText(MakeRect("GuestRating", offerPanel->transform(), 0, 75, 620, 50), "", 32, kAccent);
    // Name, rating and league are plain texts without a TermLabel, because RegistrationScreen
    // writes them from the profile answer and translates the league itself.
    registration->GuestLeague =
        AddText(MakeRect("GuestLeague", offerPanel->transform(), 0, 35, 620, 44), "", 28, kMuted);
    MakeTerm(offerPanel->transform(), "MainMenu/Registration/LinkOffer", 30, kText, 0, -60, 620, 90);
    engine::GameObject* linksIOS = MakeStretched("GuestButtonsIOS", offerPanel->transform());
    engine::GameObject* linksAndroid = MakeStretched("GuestButtonsAndroid", offerPanel->transform());
    engine::GameObject* linksRustore = MakeStretched("GuestButtonsAndroidRustore", offerPanel->transform());
    // Each provider enters PlatformButtons a second time here, with the same availability
    // function, so its sign-in and link buttons show or hide alike.
    fillLinks(linksIOS, ios);
    fillLinks(linksAndroid, android);
    fillLinks(linksRustore, rustore);
    registration->GuestButtonsIOS = linksIOS;
    registration->GuestButtonsAndroid = linksAndroid;
    registration->GuestButtonsAndroidRustore = linksRustore;
    registration->SocialAppendOffer = offerPanel;
    engine::GameObject* error = MakeStretched("SocialAppendError", offer->transform());
    MakeTerm(error->transform(), "MainMenu/Registration/LinkRefused", 32, kError, 0, 60, 620, 120);
    error->SetActive(false);
    registration->SocialAppendError = error;
    // A child of the offer and not of SocialAppendOffer, so it stays on screen when the error
    // replaces that panel and the player can still go on to the game.
    engine::GameObject* later =
        MakeButton("Later", offer->transform(), 0, -330, 420, 90, kPanel, [road = engine::Ref<AuthStarterMenu>(road)] {
            if (road) road->StartGame();
        });
    MakeTerm(later->transform(), "MainMenu/Registration/Later", 32, kText, 0, 0, 400, 80);

    // The road and the objects it calls.
    road->RegistrationScreen = registration;
    road->MenuAnimations = menu;
    road->HandleGuestIOS = guest;
    road->ProfileDrag = scene.CreateGameObject("ProfileDrag")->AddComponent<ProfileDrag>();
    road->TokenChecker = scene.CreateGameObject("TokenChecker")->AddComponent<TokenChecker>();
    scene.CreateGameObject("ProfileController")->AddComponent<ProfileController>();
    // A build embedded in a social network's page signs in through the host page.
    const GameSettings* settings = Managers::Settings();
    // Settings are read once, during the build. If they are missing at this moment, the component
    // is not created at all.
    if (settings != nullptr && settings->SocialPlatform != SocialPlatform::OFF)
        scene.CreateGameObject("AuthorizationWebGL")->AddComponent<AuthorizationWebGL>()->RegistrationScreen =
            registration;

    // The log-out confirmation.
    engine::GameObject* warningRoot = scene.CreateUIObject("LogOutCanvas");
    // The higher order puts the warning above the start screen, whose canvas uses 55.
    warningRoot->AddComponent<engine::Canvas>()->sortingOrder = 90;
    engine::GameObject* warningObject = MakeStretched("LogOutWarning", warningRoot->transform());
    auto* warning = warningObject->AddComponent<WarningPopupAnim>();
    engine::GameObject* blackout = MakeStretched("Blackout", warningObject->transform());
    // Starts fully transparent so that it can be faded in. Once active it also takes pointers,
    // which keeps taps from what lies behind the warning.
    warning->Blackout = AddImage(blackout, Color(0, 0, 0, 0));
    engine::GameObject* panel = MakeRect("Content", warningObject->transform(), 0, 0, 620, 380);
    AddImage(panel, kPanel, engine::GeneratedArt::Panel(28));
    warning->ContentRect = RectOf(panel);
    warning->ContentGroup = AddGroup(panel);
    MakeTerm(panel->transform(), "MainMenu/Registration/LogOutQuestion", 34, kText, 0, 80, 560, 140);
    // Yes covers -260 to -20 and No 20 to 260, which leaves 40 between them and 50 to each side of
    // the 620-wide panel.
    engine::GameObject* yes = MakeButton("Yes", panel->transform(), -140, -110, 240, 90, kAccent,
                                         [road = engine::Ref<AuthStarterMenu>(road)] {
                                             if (road) road->LogOut();
                                         });
    MakeTerm(yes->transform(), "MainMenu/Registration/LogOut", 32, kBackground, 0, 0, 230, 80)->SetBold(true);
    engine::GameObject* no =
        MakeButton("No", panel->transform(), 140, -110, 240, 90, kTopBar, [road = engine::Ref<AuthStarterMenu>(road)] {
            if (road) road->LogOutCancel();
        });
    MakeTerm(no->transform(), "MainMenu/Registration/Cancel", 32, kText, 0, 0, 230, 80);
    // Only the two children are switched off. The parent with WarningPopupAnim stays active, so
    // the component is able to turn them on when the warning opens.
    blackout->SetActive(false);
    panel->SetActive(false);
    road->LogOutWarning = warning;
    return road;
}

void BuildLogOutButton(engine::Transform* parent, AuthStarterMenu* road) {
    // A round button the size of the top bar's store button, marked with an arrow pointing out;
    // the warning it opens names the action.
    engine::GameObject* button = MakeRect("LogOutButton", parent, 0, 0, 84, 84);
    // The 42 is half of the 84-unit side; resize both together to keep the button round.
    AddImage(button, Color(1, 1, 1, 1), engine::GeneratedArt::ButtonBody(Rgba(kTopBar), 42));
    button->AddComponent<engine::Button>()
        ->onClick
        .Subscribe([road = engine::Ref<AuthStarterMenu>(road)] {
            // A tap here only asks. The log-out itself is wired to the warning's Yes button, and
            // No leads to LogOutCancel.
            if (road) road->LogOutTry();
        })
        .Release();
    button->AddComponent<PlayClick>();
    engine::GameObject* mark = MakeRect("Mark", button->transform(), 0, 2, 48, 48);
    // The arrow covers the middle of the button, so it must let taps pass to it.
    AddImage(mark, kText, engine::GeneratedArt::Icon(engine::IconKind::Arrow, 96))->raycastTarget = false;
}

}  // namespace zavik
