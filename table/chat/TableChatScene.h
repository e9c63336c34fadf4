// Builds the table chat into the table side: the bar of chat buttons (phrases, smiles, gifts) in
// the table's front group, the phrases popup (type 7, with its receiver chooser, phrase list and
// send button) and the smiles popup (type 6, with its tag tabs and smile grid) under the scene's
// popup registry, and the GameChat object that fills them; the controller's IGameChat is bound.
#pragma once

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

namespace zavik {

class GameChat;
class ZavikGame;

GameChat* BuildTableChat(engine::Scene& scene, engine::RectTransform* front, ZavikGame& game);

}  // namespace zavik
