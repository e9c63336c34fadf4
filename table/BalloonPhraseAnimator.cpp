/*
 * Runs one balloon by replacing a single tween sequence: Show, Hide and SetDefaultState kill the
 * running one before they go on, so two never fight over the same scale and alpha. Show sets the
 * labels at once but leaves the look of the balloon to the sequence, which starts after the delay.
 * A permanent balloon is tracked by a flag that blocks repeats until Hide or SetDefaultState
 * clears it. The first permanent one goes through a short named call, which both of those cancel.
 */
#include "table/BalloonPhraseAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "table/ZavikGame.h"
#include "table/chat/ChatText.h"

namespace zavik {

// Time is clamped to the tween's range, and a duration of 0 or less gives 1, so there is no
// division by zero and the tween lands on its target. A quarter of the way through gives 0.0625 *
// 2.5 = 0.156.
float BalloonDefaultCurve(float time, float duration, float, float) {
    if (duration <= 0) return 1;
    float t = time / duration;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

// Registered at once: a seat's balloon may be driven while its seat set is hidden.
BalloonPhraseAnimator::BalloonPhraseAnimator() {
    // The string must match the one passed to Invoke and CancelInvoke.
    RegisterInvoke("ShowPremanentWithDelay", &BalloonPhraseAnimator::ShowPremanentWithDelay);
}

void BalloonPhraseAnimator::Awake() {
    if (engine::CanvasGroup* group = AlphaGroup.Get()) group->SetAlpha(0);
    if (engine::Text* name = TextMesh1.Get()) name->SetText("");
    if (engine::Text* phrase = TextMesh2.Get()) phrase->SetText("");
}

void BalloonPhraseAnimator::OnDestroy() {
    _sequence.Kill();
}

void BalloonPhraseAnimator::Show(const std::string& name, const std::string& message, bool permanent, float delay) {
    // An empty message returns before the kill, so a balloon already showing carries on untouched.
    if (message.empty()) {
        engine::Log::Error("Error. Chat phrase not found.");
        return;
    }
    _sequence.Kill();
    engine::Text* nameLabel = TextMesh1.Get();
    engine::Text* phraseLabel = TextMesh2.Get();
    if (name.empty()) {
        SetChatLabel(nameLabel, "");
        SetChatLabel(phraseLabel, message);
    } else {
        SetChatLabel(nameLabel, name + ":");
        SetChatLabel(phraseLabel, " " + message);
    }

    // A right-to-left phrase reads from the right: the name stands at its right end.
    if (nameLabel && phraseLabel && phraseLabel->isRightToLeftText())
        nameLabel->transform()->SetAsLastSibling();
    else if (nameLabel)
        nameLabel->transform()->SetAsFirstSibling();

    engine::RectTransform* rect = BalloonsRect.Get();
    const float height = rect ? rect->sizeDelta().y : 0;
    const float nameWidth = nameLabel ? nameLabel->preferredWidth() : 0;
    const float phraseWidth = phraseLabel ? phraseLabel->preferredWidth() : 0;
    // Measured after the labels have their text. A name 40 wide and a phrase 100 wide give 90 + 40
    // + 100 = 230 with the default margin; the height stays as it was.
    const float width =
        nameWidth <= 0.01f && phraseWidth <= 0.01f ? kEmptyWidth : AdditionalEndRectWidth + nameWidth + phraseWidth;

    _sequence = engine::Tweens::Sequence();
    engine::Ref<engine::RectTransform> rectRef(rect);
    engine::Ref<engine::CanvasGroup> groupRef(AlphaGroup.Get());
    engine::Ref<engine::GameObject> containerRef(Container.Get());
    const float startWidth = StartRectWidth;
    // The reset waits for the delay together with the tweens. The lambda holds refs and checks
    // each one when it runs, since the parts may be gone by then.
    _sequence.InsertCallback(delay, [rectRef, groupRef, containerRef, startWidth, height] {
        if (engine::RectTransform* r = rectRef.Get()) {
            r->SetLocalScale(engine::Vec3(0.01f, 0.01f, 1));
            r->SetSizeDelta(engine::Vec2(startWidth, height));
        }
        if (engine::GameObject* c = containerRef.Get()) c->SetActive(true);
        if (engine::CanvasGroup* g = groupRef.Get()) g->SetAlpha(0);
    });
    if (rect) {
        // The scale steps follow on from each other: up to 1 at 0.166, over to 1.2 at 0.2656 and
        // back to 1 at 0.332 s. A changed length means moving the starts after it.
        _sequence.Insert(delay, engine::Tweens::Scale(rect, 1.0f, 0.166f));
        _sequence.Insert(delay + 0.166f, engine::Tweens::Scale(rect, 1.2f, 0.0996f).SetEase(BalloonDefaultCurve));
        _sequence.Insert(delay + 0.2656f, engine::Tweens::Scale(rect, 1.0f, 0.0664f).SetEase(BalloonDefaultCurve));
        _sequence.Insert(
            delay + 0.06f,
            engine::Tweens::SizeDelta(rect, engine::Vec2(width, height), 0.083f).SetEase(BalloonDefaultCurve));
    }
    if (engine::CanvasGroup* group = AlphaGroup.Get()) {
        _sequence.Insert(delay, engine::Tweens::Fade(group, 1.0f, 0.166f).SetEase(BalloonDefaultCurve));
        // The fade-out ends at 3.166 + 1.66 = 4.826 s, well before the container is switched off
        // at 6 s.
        if (!permanent)
            _sequence.Insert(delay + 0.166f + 3.0f,
                             engine::Tweens::Fade(group, 0.0f, 1.66f).SetEase(BalloonDefaultCurve));
    }
    if (!permanent) {
        _sequence.InsertCallback(delay + kTransientLife, [containerRef] {
            if (engine::GameObject* c = containerRef.Get()) c->SetActive(false);
        });
    }
    _sequence.SetTimeScale(ZavikGame::InverceTimeScale()).SetTarget(this);
}

void BalloonPhraseAnimator::ShowPremanent(const std::string& name, const std::string& message) {
    // While the flag is set further calls are dropped, even with other words; Hide first to change
    // the text.
    if (_showedPermanently) return;
    _showedPermanently = true;
    if (_isFirstShow) {
        _isFirstShow = false;
        // The delayed call takes no arguments, so the words wait in fields.
        _name = name;
        _message = message;
        Invoke("ShowPremanentWithDelay", 0.05f);
        return;
    }
    Show(name, message, true, 0);
}

void BalloonPhraseAnimator::ShowPremanentWithDelay() {
    Show(_name, _message, true, 0);
}

void BalloonPhraseAnimator::Hide(bool ignoreShowedPermanently, bool fast) {
    // Without ignoreShowedPermanently only a permanent balloon is hidden; with it a transient one
    // goes as well.
    if (!ignoreShowedPermanently && !_showedPermanently) return;
    _showedPermanently = false;
    _sequence.Kill();
    CancelInvoke("ShowPremanentWithDelay");
    _sequence = engine::Tweens::Sequence();
    if (engine::CanvasGroup* group = AlphaGroup.Get())
        _sequence.Append(engine::Tweens::Fade(group, 0.0f, fast ? 0.2f : 0.5f).SetEase(BalloonDefaultCurve));
    engine::Ref<engine::GameObject> containerRef(Container.Get());
    _sequence.AppendCallback([containerRef] {
        if (engine::GameObject* c = containerRef.Get()) c->SetActive(false);
    });
    _sequence.SetTimeScale(ZavikGame::InverceTimeScale()).SetTarget(this);
}

void BalloonPhraseAnimator::SetDefaultState() {
    _sequence.Kill();
    CancelInvoke("ShowPremanentWithDelay");
    _showedPermanently = false;
    if (engine::GameObject* container = Container.Get()) container->SetActive(false);
}

}  // namespace zavik
