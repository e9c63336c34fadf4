#pragma once
// The property shapes through which the tween layer drives widgets it does not know. Tweens::Fade,
// Tweens::ToColor and Tweens::FillAmount accept any scene component that has the pair (as member
// functions of its own, or by implementing the small interfaces below), so the tween layer needs
// nothing from the UI. Values are the widget's own (alpha 0..1, fill 0..1); a tween reads the
// start value through the getter when it starts and writes through the setter every frame.

#include <concepts>

#include "engine/core/Math.h"

namespace engine {

class ITweenAlpha {
public:
    virtual ~ITweenAlpha() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

class ITweenColor {
public:
    virtual ~ITweenColor() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

class ITweenFill {
public:
    virtual ~ITweenFill() = default;
    virtual float GetFillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

template <class W>
concept AlphaProperty = requires(W& w, float a) {
    w.SetAlpha(a);
}
&&(
    requires(const W& w) {
        { w.GetAlpha() } -> std::convertible_to<float>;
    } ||
    requires(const W& w) {
        { w.alpha() } -> std::convertible_to<float>;
    });
template <class W>
concept ColorProperty = requires(W& w, Color c) {
    w.SetColor(c);
}
&&(
    requires(const W& w) {
        { w.GetColor() } -> std::convertible_to<Color>;
    } ||
    requires(const W& w) {
        { w.color() } -> std::convertible_to<Color>;
    });
template <class W>
concept FillProperty = requires(W& w, float f) {
    w.SetFillAmount(f);
}
&&(
    requires(const W& w) {
        { w.GetFillAmount() } -> std::convertible_to<float>;
    } ||
    requires(const W& w) {
        { w.fillAmount() } -> std::convertible_to<float>;
    });

template <class W>
float ReadAlpha(const W& w) {
    if constexpr (requires {
                      { w.GetAlpha() } -> std::convertible_to<float>;
                  })
        return w.GetAlpha();
    else
        return w.alpha();
}
template <class W>
Color ReadColor(const W& w) {
    if constexpr (requires {
                      { w.GetColor() } -> std::convertible_to<Color>;
                  })
        return w.GetColor();
    else
        return w.color();
}
template <class W>
float ReadFill(const W& w) {
    if constexpr (requires {
                      { w.GetFillAmount() } -> std::convertible_to<float>;
                  })
        return w.GetFillAmount();
    else
        return w.fillAmount();
}

}  // namespace engine
