/*
 * Answers what the enabled groups on an object and its ancestors add up to, through one upward
 * walk shared by the three queries.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
template <class F>
void WalkGroups(const GameObject* object, F&& f) {
    // The walk ends when f returns false, or after an object whose group ignores its parents;
    // other groups on that same object still count. A null object visits nothing, giving 1 or
    // true.
    for (const GameObject* o = object; o; o = o->ParentObject()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Groups of 0.5 and 0.8 give 0.4.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        if (!g.interactable) ok = false;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) ok = false;
        return ok;
    });
    return ok;
}

}  // namespace engine
