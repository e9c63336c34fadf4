/*
 * Keeps a registry of enabled canvases, fits the root ones to the screen and hands them out in
 * drawing order. OnEnable and OnDisable maintain the registry, ActiveCanvases filters and sorts
 * it, and ForceUpdateCanvases fits each root before rebuilding its layout, which depends on the
 * fitted size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
int g_serial = 0;
}  // namespace

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Disabled ancestors don't count, so disabling an outer canvas turns the nested one into a root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* other = dynamic_cast<Canvas*>(c.get()); other && other->enabled()) return false;
    return true;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;  // a nested canvas is laid out by its parent
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    float s = std::min(w / referenceResolution.x, h / referenceResolution.y);
    // A screen with a zero side would otherwise lead to a division by zero below.
    if (s <= 0) s = 1;
    _scaleFactor = s;
    // On 1125 x 2436 the ratios are 1.5 and about 1.83, so s is 1.5 and the size is 750 x 1624.
    _size = Vec2(w / s, h / s);
    rt->SetAnchors(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    rt->SetPivot(Vec2(0.5f, 0.5f));
    rt->SetSizeDelta(_size);
    rt->SetAnchoredPosition(Vec2(w * 0.5f, h * 0.5f));
    rt->SetLocalScale(Vec3(s, s, 1));
    rt->SetLocalRotation(Vec3());
}

void Canvas::OnEnable() {
    // Enabling again takes a new serial, which moves the canvas above others of equal
    // sortingOrder.
    _enableSerial = ++g_serial;
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    static std::vector<Canvas*> roots;
    // The list is shared between calls: the next call overwrites what an earlier caller received.
    roots.clear();
    for (Canvas* c : Registry())
        if (c->isRootCanvas()) roots.push_back(c);
    // Sorted in place by insertion: a stable sort would take a buffer from the heap every frame.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_enableSerial < b->_enableSerial;
    };
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        for (; j > 0 && before(c, roots[j - 1]); --j) roots[j] = roots[j - 1];
        roots[j] = c;
    }
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : ActiveCanvases()) {
        c->FitToScreen();
        LayoutRebuilder::RebuildTree(c->rectTransform());
    }
}

}  // namespace engine
