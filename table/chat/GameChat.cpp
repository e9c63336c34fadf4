/*
 * Polls the products storage until both the phrases and the smiles are there, then hands each list
 * to its tab once. Start makes the first check, and CheckChatList schedules either itself or Init
 * by name, so Awake has to register both names first. The successful check also takes the stored
 * chat list, which the static LocalizedPhrase reads through _current. The button methods only
 * forward to the button bar, and do nothing while it is not set.
 */
#include "table/chat/GameChat.h"

#include "backend/ProductsStorage.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "foundation/text/StringExtended.h"
#include "table/chat/GameChatAnimations.h"
#include "table/chat/PhrasesChatTab.h"
#include "table/chat/SmilesChatTab.h"

namespace zavik {

void GameChat::Awake() {
    RegisterInvoke("CheckChatList", &GameChat::CheckChatList);
    RegisterInvoke("Init", &GameChat::Init);
    _current = this;
}

void GameChat::Start() {
    CheckChatList();
}

void GameChat::CheckChatList() {
    ProductsStorage* products = Managers::Products();
    const auto phrases = products ? products->ChatPhrases() : nullptr;
    const auto smiles = products ? products->ChatSmiles() : nullptr;
    if (phrases && !phrases->empty() && smiles && !smiles->empty()) {
        GamePreferences* preferences = Managers::Preferences();
        // Nothing else assigns _chatList, so a list stored in the preferences later is not seen
        // here unless this check runs again.
        _chatList = preferences ? preferences->ChatList() : std::nullopt;
        Invoke("Init", kInitDelay);
        return;
    }
    Invoke("CheckChatList", kCheckInterval);
}

void GameChat::Init() {
    if (_initiated) return;
    ProductsStorage* products = Managers::Products();
    if (products == nullptr) return;
    // Set only once the storage is at hand, so a call that finds none leaves a later Init free to
    // fill the tabs.
    _initiated = true;
    if (zavik::PhrasesChatTab* phrases = PhrasesChatTab.Get())
        if (const auto list = products->ChatPhrases()) phrases->Init(*list);
    if (zavik::SmilesChatTab* smiles = SmilesChatTab.Get())
        if (const auto list = products->ChatSmiles()) smiles->Init(*list);
}

std::string GameChat::LocalizedPhrase(const std::string& codename) {
    // With no live chat, or one that has read no stored list, the text comes from the catalogue,
    // and is "?" when there is no products storage either.
    GameChat* chat = _current.Get();
    if (chat && chat->_chatList) return chat->_chatList->GetLocalizedPhrase(codename);
    ProductsStorage* products = Managers::Products();
    return StringExtended::FixRTLFormat(products ? products->GetLocalizedChatPhrase(codename) : std::string("?"));
}

void GameChat::LocateButtonsToBot() {
    if (zavik::GameChatAnimations* bar = GameChatAnimations.Get()) bar->LocateButtonsToBot();
}

void GameChat::LocateButtonsToTop() {
    if (zavik::GameChatAnimations* bar = GameChatAnimations.Get()) bar->LocateButtonsToTop();
}

void GameChat::MoveButtonsToTop() {
    if (zavik::GameChatAnimations* bar = GameChatAnimations.Get()) bar->MoveButtonsToTop();
}

void GameChat::MoveButtonsToBot() {
    if (zavik::GameChatAnimations* bar = GameChatAnimations.Get()) bar->MoveButtonsToBot();
}

}  // namespace zavik
