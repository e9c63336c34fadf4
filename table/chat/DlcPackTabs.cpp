/*
 * Shows one tab per visible tag plus an optional "last used" tab, and reports the chosen one to
 * the owner. Init builds the sorted _list and the _tabs that show it; a tap goes from
 * DlcPackTab::OnClick through the stored callback to SelectTab, which marks the tabs, notifies the
 * owner and reorders them. A tab's index points into _list, with -1 for "last used", so both must
 * come from the same Init.
 */
#include "table/chat/DlcPackTabs.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/image/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"

namespace zavik {

// --- DlcPackTab ---------------------------------------------------------------------------------

void DlcPackTab::ShowIcon(const std::shared_ptr<engine::Sprite>& sprite) {
    SpriteNormalizer* icon = Icon.Get();
    if (icon == nullptr) return;
    // Without a sprite the icon object is hidden, so a tab used again does not keep its old
    // picture.
    icon->gameObject()->SetActive(static_cast<bool>(sprite));
    if (sprite) icon->SpriteNormalize(sprite);
}

void DlcPackTab::Init(const ChatTag& tag, int index, std::function<void(int)> onSelected) {
    _index = index;
    _onSelected = std::move(onSelected);
    if (tag.Type == "smiles" || tag.Type == "virtual_gifts")
        ShowIcon(IconsAtlas ? IconsAtlas->GetSprite(tag.Icon) : nullptr);
    else
        ShowIcon(nullptr);
}

void DlcPackTab::InitLastSelected(int index, std::function<void(int)> onSelected) {
    _index = index;
    _onSelected = std::move(onSelected);
    ShowIcon(LastIconSprite);
}

void DlcPackTab::SetSelected(bool selected) {
    // The selected tab cannot be tapped again, so a tap always means a change.
    if (engine::Button* button = Button.Get()) button->SetInteractable(!selected);
    if (engine::Image* background = Background.Get()) background->SetSprite(selected ? ActiveSprite : NeutralSprite);
    if (engine::GameObject* blend = BlendEffect.Get()) blend->SetActive(!selected);
    if (engine::CanvasGroup* content = ContentGroup.Get()) content->SetAlpha(selected ? 1.0f : 0.5f);
}

void DlcPackTab::OnClick() {
    if (_onSelected) _onSelected(_index);
}

// --- DlcPackTabs --------------------------------------------------------------------------------

// Registered at once: the tabs may be asked to fade their content while the popup is closed.
DlcPackTabs::DlcPackTabs() {
    RegisterInvoke("ShowTabContent", &DlcPackTabs::ShowTabContent);
}

std::vector<std::string> DlcPackTabs::LastUsedList() const {
    GamePreferences* preferences = Managers::Preferences();
    if (preferences == nullptr) return {};
    if (_tagType == "smiles") return preferences->LastChatSmiles();
    if (_tagType == "virtual_gifts") return preferences->LastChatGifts();
    if (_tagType == "phrases") return preferences->LastChatPhrases();
    return {};
}

void DlcPackTabs::Init(const std::vector<ChatTag>& tags, std::function<void(const ChatTag*)> tabChanged) {
    engine::Log::Info("DlcPackTabs Init tags count: " + std::to_string(tags.size()));
    _tabChanged = std::move(tabChanged);
    _list.clear();
    for (const ChatTag& tag : tags)
        if (!tag.Hidden) _list.push_back(tag);
    std::stable_sort(_list.begin(), _list.end(),
                     [](const ChatTag& a, const ChatTag& b) { return a.Priority < b.Priority; });
    // Taken from the entry with the highest Priority value, since the sort is ascending. It must
    // be set before LastUsedList is called below, which picks the stored list by it; "none" gives
    // an empty list and hides the "last used" tab.
    _tagType = _list.empty() ? "none" : _list.back().Type;

    // The tabs keep this callback, so it holds a Ref and does nothing once the component is gone.
    engine::Ref<DlcPackTabs> self(this);
    const auto onSelected = [self](int index) {
        if (DlcPackTabs* tabs = self.Get()) tabs->SelectTab(index);
    };
    _tabs.clear();
    if (DlcPackTab* last = LastTab.Get()) {
        last->InitLastSelected(-1, onSelected);
        last->gameObject()->SetActive(!LastUsedList().empty());
        _tabs.emplace_back(last);
    }
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        DlcPackTab* tab = Tabs[i].Get();
        // The tag at this position is passed over too, as slot i always belongs to _list[i]. A
        // tab's place in _tabs may therefore differ from its index.
        if (tab == nullptr) continue;
        if (i >= _list.size()) {
            tab->gameObject()->SetActive(false);
            continue;
        }
        tab->gameObject()->SetActive(true);
        _tabs.emplace_back(tab);
        tab->Init(_list[i], static_cast<int>(i), onSelected);
    }
    if (_list.size() > Tabs.size())
        engine::Log::Warning("DlcPackTabs: " + std::to_string(_list.size() - Tabs.size()) +
                             " tags have no tab slot and are not shown");
    // Must come before SelectTab, which returns at once while this is false.
    _initiated = true;
    _selectedTabIndex = -100;
    // Marks the first tag without calling _tabChanged; the owner can read it through
    // SelectedChatTag.
    SelectTab(0, false);
}

void DlcPackTabs::SelectTab(int index, bool invoke) {
    if (!_initiated) return;
    _selectedTabIndex = index;
    if (_list.empty()) return;
    for (const auto& ref : _tabs)
        if (DlcPackTab* tab = ref.Get()) tab->SetSelected(tab->Index() == index);
    if (invoke) {
        if (_tabChanged) {
            // A null tag stands for "last used". Otherwise the pointer leads into _list and holds
            // only until the next Init clears it.
            if (index < 0)
                _tabChanged(nullptr);
            else if (index < static_cast<int>(_list.size()))
                _tabChanged(&_list[static_cast<std::size_t>(index)]);
        }
        // The content is hidden after the owner has reacted and comes back when the delayed
        // ShowTabContent runs.
        if (engine::CanvasGroup* content = TabContentGroup.Get()) content->SetAlpha(0);
        Invoke("ShowTabContent", kContentFadeDelay);
    }
    UpdateSiblingIndex();
}

// "Last" means the current selection here, not the "last used" tab: it is selected again so that
// the owner is notified once more.
void DlcPackTabs::SelectLastTab() {
    SelectTab(_selectedTabIndex, true);
}

void DlcPackTabs::UpdateFirstTab() {
    if (!_initiated || _tabs.empty()) return;
    if (DlcPackTab* last = LastTab.Get()) last->gameObject()->SetActive(!LastUsedList().empty());
}

void DlcPackTabs::UpdateSiblingIndex() {
    DlcPackTab* selected = nullptr;
    for (const auto& ref : _tabs) {
        DlcPackTab* tab = ref.Get();
        if (tab == nullptr) continue;
        // Moving each tab to the front reverses their order: L, 0, 1, 2 becomes 2, 1, 0, L. With
        // tab 1 selected, the move below then gives 2, 0, L, 1.
        tab->transform()->SetAsFirstSibling();
        if (tab->Index() == _selectedTabIndex) selected = tab;
    }
    if (selected) selected->transform()->SetAsLastSibling();

    DlcPackTab* last = LastTab.Get();
    if (last == nullptr) return;
    auto* lastRect = dynamic_cast<engine::RectTransform*>(last->transform());
    if (lastRect == nullptr) return;
    const bool lastShown = last->gameObject()->activeSelf();
    const engine::Vec2 base = lastRect->anchoredPosition();
    const float height = lastRect->sizeDelta().y;
    // Starts at 1 because Init puts the "last used" tab at 0, and that tab is the fixed base for
    // the others.
    for (std::size_t i = 1; i < _tabs.size(); ++i) {
        DlcPackTab* tab = _tabs[i].Get();
        auto* rect = tab ? dynamic_cast<engine::RectTransform*>(tab->transform()) : nullptr;
        if (rect == nullptr) continue;
        // With a base of 0 and a height of 80, the first two tag tabs sit at 80 and 160, or at 0
        // and 80 when the "last used" tab is hidden and its place is taken.
        const float k = lastShown ? static_cast<float>(i) : static_cast<float>(i) - 1;
        rect->SetAnchoredPosition(engine::Vec2(rect->anchoredPosition().x, base.y + height * k));
    }
}

void DlcPackTabs::ShowTabContent() {
    if (engine::CanvasGroup* content = TabContentGroup.Get()) content->SetAlpha(1);
}

std::optional<ChatTag> DlcPackTabs::SelectedChatTag() const {
    // The "last used" tab has a negative index and so gives no tag; the upper bound covers an
    // empty list, where SelectTab still stores index 0.
    if (!_initiated || _selectedTabIndex < 0 || _selectedTabIndex >= static_cast<int>(_list.size()))
        return std::nullopt;
    return _list[static_cast<std::size_t>(_selectedTabIndex)];
}

}  // namespace zavik
