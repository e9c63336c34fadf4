// The card pools: growth past the initial size, the first registration of a name winning, a
// destroyed setup leaving no destroyed object behind, the deck_standard fallback, and the
// built-in pools of the table's initiator.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Prefab.h"
#include "support/EngineFixture.h"
#include "table/DeckPool.h"
#include "table/GameInitiator.h"
#include "table/ObjectPooling.h"
#include "table/PoolManager.h"
#include "table/PoolObject.h"
#include "table/PoolSetup.h"
#include "table/RecycleAfterTime.h"

namespace zavik::test {
namespace {

// Checks how cards are handed out, returned and replaced by pools kept in PoolManager's static
// registry. SetUp empties that registry and creates a PoolSetup, through which Register adds
// pools. A test then requests cards from PoolManager or DeckPool and looks at their active state,
// their layer and the captured log. The layer holds the tag given to Register, which shows which
// registration a card came from.
class CardPoolsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The registry is shared by all tests in the process. A pool left from an earlier one
        // would win over a new registration of the same name.
        PoolManager::ResetForTests();
        setup = engine::GameObject::Create("PoolSetup")->AddComponent<PoolSetup>();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order, emptying the registry before the engine fixture is torn
        // down.
        PoolManager::ResetForTests();
        EngineFixture::TearDown();
    }

    // A sample whose copies carry `tag` in their layer.
    PoolObject* Sample(int tag) {
        // The factory runs for each instantiation, so each copy gets the same layer. It captures
        // the tag by value because it can run after Sample has returned.
        engine::Prefab model("Card", [tag](engine::Transform* parent) {
            engine::GameObject* object = engine::GameObject::Create("Card", parent);
            object->layer = tag;
            return object;
        });
        engine::GameObject* sample = model.Instantiate(nullptr);
        sample->SetActive(false);
        return sample->AddComponent<PoolObject>(model);
    }

    // Works through the current setup, so a test that destroys it must assign a new one before
    // registering again.
    void Register(const std::string& name, int tag, int count) {
        PoolManager::PoolPart part;
        part.name = name;
        part.sample = Sample(tag);
        part.count = count;
        part.deepCopy = true;
        setup->AddPoolPart(part);
    }

    PoolSetup* setup = nullptr;
};

TEST_F(CardPoolsTest, AFullPoolGrowsByOneCopyPerRequest) {
    Register("deck_standard", 1, 36);
    engine::test::LogCapture capture;
    std::set<engine::GameObject*> taken;
    // The first 36 requests use up the pool and the 37th has to create a card, which explains the
    // single log message and the final size of 37.
    for (int i = 0; i < 37; ++i) {
        engine::GameObject* card = PoolManager::GetObject("deck_standard");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->activeSelf());
        taken.insert(card);
    }
    // A set drops duplicates, so 37 entries prove that no card was handed out twice.
    EXPECT_EQ(taken.size(), 37u);
    EXPECT_EQ(capture.Count("pool add object"), 1u);
    EXPECT_EQ(PoolManager::GetPoolParts().front().ferula->GetAllObjects().size(), 37u);

    // A card given back is the next one handed out.
    engine::GameObject* back = *taken.begin();
    // The other 36 cards are still in use, so this one is the only free card and the next request
    // has to return it.
    back->GetComponent<PoolObject>()->ReturnToPool();
    EXPECT_FALSE(back->activeSelf());
    EXPECT_EQ(PoolManager::GetObject("deck_standard"), back);
}

TEST_F(CardPoolsTest, TheFirstRegistrationOfANameWins) {
    Register("deck_standard", 1, 3);
    // Differs in both tag and count, so the checks for 3 objects and layer 1 would each notice if
    // it replaced or extended the first.
    Register("deck_standard", 2, 5);
    ASSERT_EQ(PoolManager::GetPoolParts().size(), 1u);
    EXPECT_EQ(PoolManager::GetPoolParts().front().ferula->GetAllObjects().size(), 3u);
    EXPECT_EQ(PoolManager::GetObject("deck_standard")->layer, 1);
    // PoolManager answers null for an unknown name; the fallback to another deck belongs to
    // DeckPool.
    EXPECT_EQ(PoolManager::GetObject("deck_jumbo"), nullptr);
}

TEST_F(CardPoolsTest, ADestroyedSetupTakesItsPoolsOutOfTheRegistry) {
    Register("deck_standard", 1, 2);
    engine::Object::DestroyImmediate(setup->gameObject());
    StepFrames(1);
    EXPECT_EQ(PoolManager::GetObject("deck_standard"), nullptr);
    EXPECT_TRUE(PoolManager::GetPoolParts().empty());

    // The next table registers the name again and gets live objects.
    setup = engine::GameObject::Create("PoolSetup")->AddComponent<PoolSetup>();
    // Tag 7 instead of 1 shows that the card comes from this registration and not from the
    // destroyed one.
    Register("deck_standard", 7, 2);
    engine::GameObject* card = PoolManager::GetObject("deck_standard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->layer, 7);
}

TEST_F(CardPoolsTest, AnObjectDestroyedBehindThePoolsBackIsSkipped) {
    Register("deck_standard", 1, 2);
    // A local copy of the list, so objects[1] can still be compared later. objects[0] must not be
    // used once its game object is destroyed.
    std::vector<PoolObject*> objects = PoolManager::GetPoolParts().front().ferula->GetAllObjects();
    engine::Object::DestroyImmediate(objects[0]->gameObject());
    engine::test::LogCapture capture;
    engine::GameObject* card = PoolManager::GetObject("deck_standard");
    EXPECT_EQ(card, objects[1]->gameObject());
    EXPECT_TRUE(capture.Contains("index 0 is missing"));
}

TEST_F(CardPoolsTest, ACardOfAnUnregisteredDeckComesFromDeckStandard) {
    Register("deck_standard", 1, 2);
    engine::test::LogCapture capture;
    engine::GameObject* card = DeckPool::TakeCard("deck_from_a_failed_download");
    ASSERT_NE(card, nullptr);
    // Layer 1 is the tag of deck_standard, so the card came from there although another deck was
    // requested.
    EXPECT_EQ(card->layer, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "deck_from_a_failed_download"));
    // No table controller: the current deck is the default one.
    EXPECT_NE(DeckPool::TakeCard(), nullptr);
}

TEST_F(CardPoolsTest, TheInitiatorPoolsTheFiveBuiltInDecks) {
    auto* initiator = setup->gameObject()->AddComponent<GameInitiator>();
    // Assigned before InitPool, which takes no arguments and registers the pools checked below.
    initiator->PoolSetup = setup;
    initiator->InitPool();
    std::vector<std::string> names;
    for (const PoolManager::PoolPart& part : PoolManager::GetPoolParts()) {
        names.push_back(part.name);
        EXPECT_EQ(part.count, 36);
        EXPECT_TRUE(part.deepCopy);
        EXPECT_EQ(part.ferula->GetAllObjects().size(), 36u) << part.name;
    }
    // Compares whole lists, so the order of registration matters as well as the names. The next
    // check relies on it: index 1 is deck_standard.
    EXPECT_EQ(names,
              (std::vector<std::string>{"deck_atlas", "deck_standard", "deck_russia", "deck_jumbo", "deck_jumbo_2"}));
    for (PoolObject* card : PoolManager::GetPoolParts()[1].ferula->GetAllObjects())
        EXPECT_FALSE(card->gameObject()->activeSelf());
}

TEST_F(CardPoolsTest, RecycledObjectsGoBackAfterTheirTimeout) {
    Register("deck_standard", 1, 1);
    engine::GameObject* card = PoolManager::GetObject("deck_standard");
    // The card is off while the component is added and configured, so Timeout is already 0.5 when
    // the card becomes active again.
    card->SetActive(false);
    auto* recycle = card->AddComponent<RecycleAfterTime>();
    recycle->Timeout = 0.5f;
    card->SetActive(true);
    // 0.4 seconds is short of the 0.5 timeout, so the card is still active; the next step brings
    // the total to 0.6 and the card must be off.
    StepSeconds(0.4f);
    EXPECT_TRUE(card->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(card->activeSelf());
}

}  // namespace
}  // namespace zavik::test
