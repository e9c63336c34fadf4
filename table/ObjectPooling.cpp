/*
 * Fills, scans and grows a list of copies made from one sample. Initialize fills it through
 * AddObject, and GetObject calls AddObject again when nothing is free. An object counts as free
 * while it is inactive, so the caller must activate what it takes: a second GetObject before that
 * returns the same object.
 */
#include "table/ObjectPooling.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "table/PoolObject.h"

namespace zavik {

void ObjectPooling::Initialize(int count, PoolObject* sample, engine::Transform* parent, bool deepCopy) {
    objectsParent = parent;
    _deepCopy = deepCopy;
    // One failed copy ends the loop, so the pool may hold fewer than `count` objects.
    for (int i = 0; i < count; ++i)
        if (!AddObject(sample, parent)) break;
}

PoolObject* ObjectPooling::AddObject(PoolObject* sample, engine::Transform* parent) {
    if (!sample || !sample->Model) {
        engine::Log::Error("ObjectPooling.AddObject: the sample cannot be copied");
        return nullptr;
    }
    engine::GameObject* copy = sample->Model.Instantiate(parent);
    if (!copy) return nullptr;
    copy->SetName(sample->gameObject()->Name());
    auto* pooled = copy->GetComponent<PoolObject>();
    if (!pooled) pooled = copy->AddComponent<PoolObject>(sample->Model);
    // The copy needs a Model of its own because GetObject may later use it as the sample.
    if (!pooled->Model) pooled->Model = sample->Model;
    objects.emplace_back(pooled);
    copy->SetActive(false);
    return pooled;
}

PoolObject* ObjectPooling::GetObject() {
    PoolObject* first = nullptr;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        PoolObject* object = objects[i].Get();
        // An object marked for destruction may still be reachable through its Ref, so the mark is
        // tested as well.
        if (!object || object->gameObject()->IsDestroyPending()) {
            engine::Log::Error("ObjectPooling.GetObject: the object at index " + std::to_string(i) + " is missing");
            continue;
        }
        if (!first) first = object;
        if (!object->gameObject()->activeSelf()) return object;
    }
    engine::Log::Info("pool add object");
    return first ? AddObject(first, objectsParent.Get()) : nullptr;
}

std::vector<PoolObject*> ObjectPooling::GetAllObjects() const {
    std::vector<PoolObject*> all;
    for (const auto& ref : objects)
        if (PoolObject* object = ref.Get()) all.push_back(object);
    return all;
}

void ObjectPooling::DestroyAll() {
    for (auto& ref : objects)
        if (PoolObject* object = ref.Get()) engine::Object::Destroy(object->gameObject());
    objects.clear();
}

}  // namespace zavik
