/*
 * Builds a throwaway set of random cards and lays them out at once through the shared fan
 * calculation. UpdateCards drives it: it keeps, discards or creates the cards to suit the
 * container and the wanted count, then calls RebuildCards. Cards are held as references, so ones
 * destroyed elsewhere drop out.
 */
#include "table/HandLocator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Random.h"
#include "rules/records/CardRank.h"
#include "rules/records/CardSuit.h"
#include "table/BuiltInSkins.h"
#include "table/Card.h"
#include "table/CardAnimation.h"

namespace zavik {

std::vector<Card*> HandLocator::Cards() const {
    std::vector<Card*> out;
    for (const auto& ref : _cards)
        if (Card* card = ref.Get()) out.push_back(card);
    return out;
}

void HandLocator::CardRebuilded(Card* card) {
    zavik::CardAnimation* animation = card ? card->CardAnimation.Get() : nullptr;
    if (!animation) return;
    if (IsMainHand)
        animation->ShowShadowNormal();
    else
        animation->ShowShadowSmall();
}

// An empty list does nothing here; it does not stand for all cards.
void HandLocator::RebuildCards(bool animated, float duartion, const std::vector<Card*>& cards) {
    if (cards.empty()) return;
    const int n = static_cast<int>(cards.size());
    // The 2 makes the offsets start at two cards: with the default LadderOffset of -10, the second
    // of two moves 5 units inward. No card is raised for hovering.
    const std::vector<HandFan::Place> places = Places(n, IsMainHand, 2, -1);
    const engine::Vec3 scale(CardsScale, CardsScale, CardsScale);
    // An animation that ends after the locator is gone finds an empty reference and does nothing.
    const engine::Ref<HandLocator> self(this);
    for (int i = 0; i < n; ++i) {
        Card* card = cards[static_cast<std::size_t>(i)];
        const HandFan::Place& place = places[static_cast<std::size_t>(i)];
        zavik::CardAnimation* animation = card->CardAnimation.Get();
        if (!animated) {
            engine::Transform* t = card->transform();
            t->SetLocalPosition(place.Position);
            t->SetLocalRotation(place.Rotation);
            t->SetLocalScale(scale);
            if (animation) {
                CardRebuilded(card);
                animation->SetCurrentMeshState(IsMainHand ? MeshState::DoubleSided : MeshState::OneSided);
            }
            continue;
        }
        if (!animation) continue;
        animation->SetCurrentMeshState(IsMainHand ? MeshState::DoubleSided : MeshState::OneSided);
        CardAnimationParams params;
        params.Name = CardAnimationName::rebuild_hand;
        params.IsLocal = true;
        params.DestinationPosition = place.Position;
        params.DestinationRotation = place.Rotation;
        params.DestinationScale = scale;
        params.Duration = duartion;
        params.OnComplete = [self](Card* done) {
            if (self) self->CardRebuilded(done);
        };
        animation->PlayAnimation(params);
    }
}

void HandLocator::UpdateCards() {
    // Dead references must go first, or the count check below would include cards that no longer
    // exist.
    std::erase_if(_cards, [](const engine::Ref<Card>& ref) { return !ref; });
    engine::Transform* container = CardsContainer.Get();
    // Going from six cards to eight takes two calls: this one removes the six and returns, and the
    // next finds no container and builds eight.
    if (container && static_cast<int>(_cards.size()) != TestCardsCount) {
        engine::Object::DestroyImmediate(container->gameObject());
        CardsContainer.Reset();
        _cards.clear();
        return;
    }
    if (!container) {
        engine::GameObject* made = engine::GameObject::Create("Cards Container", transform());
        made->transform()->SetPosition(transform()->position());
        container = made->transform();
        CardsContainer = container;
        // The template is made once and instantiated for each card.
        const engine::Prefab model = Card::MakeTemplate(BuiltInSkins::Load(kPreviewDeck), "Preview Card");
        engine::Random& random = RandomSource ? *RandomSource : engine::Random::Global();
        for (int i = 0; i < TestCardsCount; ++i) {
            engine::GameObject* object = model.Instantiate(container);
            Card* card = object ? object->GetComponent<Card>() : nullptr;
            if (!card) {
                engine::Log::Error("HandLocator.UpdateCards: the preview deck builds no card");
                // Stopping early leaves fewer cards than wanted, so the next call discards this
                // container and the one after tries again.
                break;
            }
            object->SetActive(true);
            if (zavik::CardAnimation* animation = card->CardAnimation.Get())
                animation->SetCurrentMeshState(MeshState::OneSided);
            CardValue value;
            // The index keeps ids distinct within the preview, even when two cards draw the same
            // rank and suit.
            value.Id = "preview_" + std::to_string(i);
            value.Rank = static_cast<CardRank>(random.Range(6, 15));
            value.Suit = static_cast<CardSuit>(random.Range(1, 5));
            card->SetValue(value);
            card->SetIsOpened(TestIsOpen);
            _cards.emplace_back(card);
        }
    }
    // Runs for kept cards as well, so changed fan values show on the next call without a rebuild.
    RebuildCards(false, 0);
}

}  // namespace zavik
