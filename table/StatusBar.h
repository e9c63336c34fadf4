// The status line over the table: a short stack of one-line messages, each of which rises in,
// stays two seconds and fades out by itself (StatusBarItem). The table controller spawns the
// trump and "your move" lines; the hint arrow spawns the pass, beaten and grab ones.
//
// Every "go" line uses the one term "GamePlay/StatusBar/GoHit0" with the main player's name as
// {0}; SpawnGoHit also passes the defender's name as {1}, so the term's texts are written to read
// right with {0} alone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/text/StringFormat.h"
#include "table/TableViews.h"

namespace zavik {

class StatusBar : public engine::Behaviour, public IStatusBar {
public:
    static const char* ClassName() { return "StatusBar"; }

    static StatusBar* Instance() { return _instance.Get(); }

    // The line as the table shows it: a container under `parent` centred at `center` whose items
    // stack downwards, each `width` wide.
    static StatusBar* Build(engine::Transform* parent, engine::Vec2 center, float width);

    void SpawnGoHit(const std::string& otherName) override;
    void SpawnGoCover() override;
    void SpawnGoPass();
    void SpawnGoBeaten();
    void SpawnGoGrab();
    void SpawnGoReady();
    void SpawnJoin(int position, int bet);
    void SpawnTrump(CardSuit trumpSuit) override;

    void Spawn(const std::string& message);

    engine::Ref<engine::RectTransform> Root;
    engine::Prefab ItemPrefab;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SpawnTerm(const std::string& term, const std::vector<FormatArg>& args);
    // The players' user names, or "Player" while the controller has no seat data.
    static std::string MainPlayerName();
    static std::string PlayerName(int position);

    static inline engine::Ref<StatusBar> _instance;
};

}  // namespace zavik
