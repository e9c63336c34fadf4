// The turn marker: rests at its default place between rounds and glides to the seat whose turn
// timer runs. The first move after it was hidden puts it there at once; later moves glide in 0.5 s
// at the table's speed.
#pragma once

#include "engine/core/Ref.h"
#include "table/AnimationKiller.h"
#include "table/TableViews.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zavik {

class Hat final : public AnimationKiller, public IHat {
public:
    static const char* ClassName() { return "Hat"; }
    static constexpr float kMoveSeconds = 0.5f;

    // The marker's resting place.
    engine::Ref<engine::Transform> DefaultPos;
    // What is shown and hidden (the marker's picture); the marker's own object when unset.
    engine::Ref<engine::GameObject> Content;

    void PlayMove(engine::Transform* position) override;
    void PlayMoveDefault() override;
    void LocaleDefault() override;
    void Hide() override;
    // The marker stays where it is until the next snapshot moves it.
    void SetDefaultState() override {}

    bool IsHidden() const { return _hidden; }

private:
    void Show(bool shown);
    engine::Vec3 DefaultPosition() const;

    bool _hidden = true;
};

}  // namespace zavik
