/*
 * Looks up an object's canvas components through a process-wide map keyed by instance id. An entry
 * is reused while its fingerprint of the component list still matches, and is otherwise refilled
 * in place by one pass over the components.
 */
#include "engine/ui/UiParts.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {
struct Entry {
    size_t count = 0;
    int lastId = 0;
    const void* data = nullptr;
    UiParts parts;
};
std::unordered_map<int, Entry>& Cache() {
    static std::unordered_map<int, Entry> c;
    return c;
}
}  // namespace

const UiParts& UiPartsOf(const GameObject* o) {
    auto& cache = Cache();
    // Clearing bounds the map, and it ends the life of references returned earlier, so callers
    // should not keep one across calls.
    if (cache.size() > 20000) cache.clear();
    const auto& comps = o->components();
    int lastId = comps.empty() ? 0 : comps.back()->InstanceId();
    Entry& e = cache[o->InstanceId()];
    // Count, last component's id and storage address must all match. Removing one component and
    // appending another leaves the count alone but changes the last id.
    if (e.count == comps.size() && e.lastId == lastId && e.data == comps.data() && (e.count || lastId == 0) &&
        e.lastId != -1)
        return e.parts;
    e = Entry{};
    e.count = comps.size();
    e.lastId = lastId;
    e.data = comps.data();
    for (const auto& c : comps) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            // Graphics past the fourth are left out; for the other kinds the first one found wins.
            if (e.parts.graphicCount < 4) e.parts.graphics[e.parts.graphicCount++] = g;
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
            if (!e.parts.group) e.parts.group = cg;
        } else if (auto* m = dynamic_cast<Mask*>(comp)) {
            if (!e.parts.mask) e.parts.mask = m;
        } else if (auto* l = dynamic_cast<LayoutGroup*>(comp)) {
            if (!e.parts.layout) e.parts.layout = l;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) {
            if (!e.parts.fitter) e.parts.fitter = f;
        }
    }
    return e.parts;
}

void ClearUiPartsCache() {
    Cache().clear();
}

}  // namespace engine
