/*
 * Fills a recycled cell from a type-erased row and answers taps through the callback the row
 * carries. ScrollCellContent copies the row into _info and sets the cell's parts both on and off,
 * since the cell may still show another room. OnClick later reads the same copy, so a tap concerns
 * the room on display.
 */
#include "menu/LoopRoomElement.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/text/RichText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// The code point at `i` of UTF-8 text, advancing `i`; a broken sequence yields its first byte.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow.
    const std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A plain byte, a stray continuation byte or a sequence cut off by the end of the text counts
    // as one byte, so the caller's loop moves on each time.
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return lead;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For D7 90 the lead leaves 0x17, and shifting by 6 and adding 0x10 gives 0x5D0, a
    // Hebrew letter.
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // Only the lead is skipped, because the byte that broke the sequence may itself start a
        // character.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

// Stops at the first match. Broken bytes come back as values up to 0xFF, below all three ranges,
// so they do not count.
bool LoopRoomElement::NeedsRightToLeft(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        // Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
        if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return true;
    }
    return false;
}

std::string LoopRoomElement::NamesText(const GameData& game, const std::string& viewerId, bool* rightToLeft) {
    std::string names;
    bool anyRightToLeft = false;
    for (const auto& [seat, player] : game.PositionPlayer) {
        if (!names.empty()) names += ", ";
        // Each name is put in visual order on its own, before any markup exists: the shaper
        // re-emits tags, and an escaped "<" must stay escaped.
        std::string shown = player.UserName;
        if (NeedsRightToLeft(shown)) {
            anyRightToLeft = true;
            shown = StringExtended::GetFixedText(shown);
        }
        const std::string name = engine::EscapeRichText(shown);
        // The highlight tags are added after escaping, so they remain markup. An empty viewer id
        // highlights nobody, even a player whose id is empty.
        if (!viewerId.empty() && player.Id == viewerId)
            names += std::string(kOwnNameOpen) + name + kOwnNameClose;
        else
            names += name;
    }
    if (rightToLeft != nullptr) *rightToLeft = anyRightToLeft;
    return names;
}

const char* LoopRoomElement::PodkidnoyTerm(int mode) {
    switch (mode) {
        case 2: return "MainMenu/Room/Podkidnoy/All";
        case 1: return "MainMenu/Room/Podkidnoy/Kraynie";
        default: return "MainMenu/Room/Podkidnoy/No";
    }
}

void LoopRoomElement::ScrollCellContent(const std::any& info) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing; the cell then
    // keeps its former content.
    const auto* row = std::any_cast<LoopRoomElementInfo>(&info);
    if (row == nullptr) {
        engine::Log::Warning("LoopRoomElement: a row that is not a room was given to a room cell");
        return;
    }
    _info = *row;
    const GameData& game = _info.GameData;
    const int seated = static_cast<int>(game.PositionPlayer.size());
    SetActive(IconArrow, !game.Private && !_info.Locked);
    SetActive(IconLocked, game.Private || _info.Locked);
    if (engine::Text* size = RoomSize.Get())
        size->SetText(std::to_string(game.RoomSize) + " \\ " + std::to_string(seated));
    // A room of 4 switches on entry 4 alone; a size outside the list leaves all of them off.
    for (std::size_t i = 0; i < PlayersSetsGOs.size(); ++i)
        SetActive(PlayersSetsGOs[i], static_cast<int>(i) == game.RoomSize);
    if (game.RoomSize >= 0 && game.RoomSize < static_cast<int>(PlayersSets.size())) {
        const PlayersSet& set = PlayersSets[static_cast<std::size_t>(game.RoomSize)];
        // Seats fill from the first picture by head count, not by the players' positions: 2
        // players in a room of 4 give two active and two empty pictures.
        for (std::size_t i = 0; i < set.Players.size(); ++i)
            if (engine::Image* seat = set.Players[i].Get())
                seat->SetSprite(static_cast<int>(i) < seated ? PlayerActive : PlayerEmpty);
    }
    if (engine::Text* bet = Bet.Get()) bet->SetText(NumberExteneded::ToNamedString(game.ChipsBet));
    if (engine::Text* names = Names.Get()) {
        names->SetRichText(true);
        bool rightToLeft = false;
        const std::string text = NamesText(game, _info.UserId, &rightToLeft);
        // One right-to-left name turns the whole label.
        names->SetRightToLeft(rightToLeft);
        names->SetText(text);
    }
    if (engine::Text* label = PodkidnoyLabel.Get()) {
        engine::Localization& localization = engine::Localization::Instance();
        label->SetText(StringExtended::FixRTLFormat(localization.GetTranslation(PodkidnoyTerm(game.Podkidnoy))));
        label->SetRightToLeft(localization.IsRight2Left());
    }
    SetActive(PerevodnoyGO, game.Perevodnoy);
    // A private room shows the lock icon but can still be tapped, since the passcode is asked for
    // after the tap.
    if (engine::Button* button = Button.Get()) button->SetInteractable(!_info.Locked);
    if (engine::CanvasGroup* group = CanvasGroup.Get()) group->alpha = _info.Locked ? 0.5f : 1.0f;
}

void LoopRoomElement::OnClick() {
    // Also covers calls that do not come through the button, and a cell not yet filled, whose
    // callback is empty.
    if (_info.Locked || !_info.OnClick) return;
    _info.OnClick(_info.GameData);
}

}  // namespace zavik
