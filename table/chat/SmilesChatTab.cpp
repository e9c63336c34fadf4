/*
 * Feeds the smile grid and the tag tabs, and turns a tap into a sent smile. InitList passes the
 * filtered entries to the grid and the tags to the tabs; a chosen tab comes back through
 * TabChanged, which hands its tag on to the grid. The tapped smile is remembered as a reference to
 * its cell, not as a copy of the item, and SendChatMessage reads the item from that cell within
 * the same tap.
 */
#include "table/chat/SmilesChatTab.h"

#include "backend/ProductsStorage.h"
#include "engine/image/Sprite.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "table/ZavikGame.h"
#include "table/chat/ButtonCooldown.h"
#include "table/chat/ChatDropDown.h"
#include "table/chat/DlcPackTabs.h"
#include "table/chat/GameChatPopup.h"
#include "table/chat/LoopChatGridPanel.h"

namespace zavik {

bool SmilesChatTab::CheckItem(const ChatItem& item) const {
    // Items of other types pass unchecked; a smile needs an atlas sprite under its Image name, so
    // without an atlas no smile gets in.
    if (item.Type != "smile") return true;
    return SmilesAtlas && SmilesAtlas->GetSprite(item.Image) != nullptr;
}

void SmilesChatTab::InitList(const std::vector<ChatItem>& items) {
    engine::Ref<SmilesChatTab> self(this);
    std::vector<LoopChatElementInfo> entries;
    for (const ChatItem& item : items) {
        if (!CheckItem(item)) continue;
        LoopChatElementInfo info;
        info.ChatItem = item;
        info.Callback = [self](LoopChatItem* cell) {
            if (SmilesChatTab* tab = self.Get()) tab->OnClick(cell);
        };
        entries.push_back(std::move(info));
    }
    if (LoopChatGridPanel* grid = LoopChatPanel.Get()) grid->Init(std::move(entries));
    if (zavik::DlcPackTabs* tabs = DlcPackTabs.Get()) {
        ProductsStorage* products = Managers::Products();
        // A missing storage and missing tags both end as an empty list, so the tabs are
        // initialised either way.
        const auto tags = products ? products->ChatSmilesTags() : std::nullopt;
        tabs->Init(tags.value_or(std::vector<ChatTag>{}), [self](const ChatTag* tag) {
            if (SmilesChatTab* tab = self.Get()) tab->TabChanged(tag);
        });
    }
}

void SmilesChatTab::Init(const std::vector<ChatItem>& items) {
    InitList(items);
    // Raised only here: InitList on its own leaves taps ignored.
    _initiated = true;
}

void SmilesChatTab::TabChanged(const ChatTag* tag) {
    if (LoopChatGridPanel* grid = LoopChatPanel.Get()) grid->UpdateList(tag);
}

void SmilesChatTab::UpdateItems() {
    if (zavik::DlcPackTabs* tabs = DlcPackTabs.Get()) {
        tabs->UpdateFirstTab();
        tabs->SelectTab(tabs->SelectedTabIndex(), true);
    }
    if (_initiated && _isUpdateRequired) {
        if (LoopChatGridPanel* grid = LoopChatPanel.Get()) grid->Rebuild();
        // Nothing in this class raises the flag again, so the rebuild runs once, on the first call
        // after Init.
        _isUpdateRequired = false;
    }
}

void SmilesChatTab::OnClick(LoopChatItem* cell) {
    if (!_initiated || cell == nullptr) return;
    _currentItemView = cell;
    SendChatMessage();
    if (zavik::GameChatPopup* popup = GameChatPopup.Get()) popup->Hide();
}

void SmilesChatTab::SendChatMessage() {
    if (!_initiated) return;
    LoopChatItem* cell = _currentItemView.Get();
    if (cell == nullptr) return;
    const std::string codename = cell->ChatItem.Codename;
    if (zavik::ButtonCooldown* cooldown = ButtonCooldown.Get()) cooldown->Run();
    if (GamePreferences* preferences = Managers::Preferences()) preferences->AddLastChatSmile(codename);
    if (ZavikGame* game = ZavikGame::Instance()) game->SendChatMessage(ChatDropDown::kToAll, codename);
}

std::optional<ChatItem> SmilesChatTab::GetCurrentChatItem() const {
    if (LoopChatItem* cell = _currentItemView.Get()) return cell->ChatItem;
    return std::nullopt;
}

}  // namespace zavik
