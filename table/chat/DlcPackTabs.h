// The column of chat-tag tabs beside the smile grid: a "last used" tab (shown once its stored
// list holds something) and one tab per visible tag, by priority. Choosing a tab refilters the
// grid through the callback (the tag, or none for "last used") and fades the content in again;
// the chosen tab is drawn on top of the others, earlier tabs over later ones, and the tag tabs
// stand one tab height apart from the "last used" tab's place, moving into it while it is hidden.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ChatItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class SpriteAtlas;
struct Sprite;
}  // namespace engine

namespace zavik {

class SpriteNormalizer;

class DlcPackTab : public engine::Behaviour {
public:
    static const char* ClassName() { return "DlcPackTab"; }

    engine::Ref<engine::Image> Background;
    std::shared_ptr<engine::Sprite> ActiveSprite;
    std::shared_ptr<engine::Sprite> NeutralSprite;
    engine::Ref<engine::Button> Button;
    std::shared_ptr<engine::SpriteAtlas> IconsAtlas;
    engine::Ref<SpriteNormalizer> Icon;
    std::shared_ptr<engine::Sprite> LastIconSprite;
    // A dimming layer over the tab, on while it is not chosen.
    engine::Ref<engine::GameObject> BlendEffect;
    engine::Ref<engine::CanvasGroup> ContentGroup;

    void Init(const ChatTag& tag, int index, std::function<void(int)> onSelected);
    void InitLastSelected(int index, std::function<void(int)> onSelected);
    int Index() const { return _index; }
    void SetSelected(bool selected);
    void OnClick();

private:
    void ShowIcon(const std::shared_ptr<engine::Sprite>& sprite);

    int _index = -1;
    std::function<void(int)> _onSelected;
};

class DlcPackTabs : public engine::Behaviour {
public:
    static const char* ClassName() { return "DlcPackTabs"; }
    static constexpr float kContentFadeDelay = 0.1f;

    engine::Ref<engine::CanvasGroup> TabContentGroup;
    engine::Ref<DlcPackTab> LastTab;
    std::vector<engine::Ref<DlcPackTab>> Tabs;

    void Init(const std::vector<ChatTag>& tags, std::function<void(const ChatTag*)> tabChanged);
    void SelectTab(int index, bool invoke);
    void SelectTab(int index) { SelectTab(index, true); }
    void SelectLastTab();
    void UpdateFirstTab();
    void UpdateSiblingIndex();
    void ShowTabContent();
    // The chosen tag; none before Init or while "last used" is chosen.
    std::optional<ChatTag> SelectedChatTag() const;

    int SelectedTabIndex() const { return _selectedTabIndex; }
    const std::vector<ChatTag>& List() const { return _list; }
    const std::string& TagType() const { return _tagType; }

    DlcPackTabs();

private:
    std::vector<std::string> LastUsedList() const;

    int _selectedTabIndex = -1;
    std::vector<ChatTag> _list;
    std::vector<engine::Ref<DlcPackTab>> _tabs;
    std::function<void(const ChatTag*)> _tabChanged;
    bool _initiated = false;
    std::string _tagType = "none";
};

}  // namespace zavik
