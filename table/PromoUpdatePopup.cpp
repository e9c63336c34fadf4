/*
 * Turns two rating snapshots into one popup. ChooseCase picks the outcome; Show then activates
 * that outcome's content, fills its texts, marks and series view, and starts the animation last.
 * Texts pass through Translate and, where they hold values, Format, before SetLabel applies them
 * with the right direction. Divisions count from 0 in the data and from 1 on screen, which
 * explains the + 1 and + 2 in the labels.
 */
#include "table/PromoUpdatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/text/NumberExteneded.h"
#include "foundation/text/StringExtended.h"

namespace zavik {

namespace {

// The text with every letter upper-cased, one UTF-8 character at a time.
std::string Upper(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character takes: below 0x80 one, 110xxxxx two,
        // 1110xxxx three, anything else four. For example, 0xC3 >> 5 is 6, so two bytes are taken
        // together. Cutting between them would break the character.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        // substr stops at the end of the text, so a character cut short there is passed on with
        // the bytes that remain, and the loop then ends.
        out += NumberExteneded::FirstCharToUpper(text.substr(i, length));
        i += length;
    }
    return out;
}

// Replaces each "{0}", "{1}" and so on with the argument at that position, wherever the mark
// occurs: "{0}/{1}" with "2" and "3" becomes "2/3". The search resumes behind the inserted text,
// so an argument that contains its own mark can't loop forever.
std::string Format(std::string text, std::initializer_list<std::string> args) {
    int index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        for (std::string::size_type at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + arg.size()))
            text.replace(at, mark.size(), arg);
    }
    return text;
}

std::string Translate(std::string_view term) {
    return engine::Localization::Instance().GetTranslation(term);
}

std::string LeagueName(int league) {
    return Translate("Common/Leagues/league_" + std::to_string(league));
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    engine::Text* l = label.Get();
    if (!l) return;
    l->SetText(StringExtended::FixRTLFormat(text));
    // Set together with the text, so a reused label follows the language in force now.
    l->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

}  // namespace

PromoUpdatePopup::Case PromoUpdatePopup::ChooseCase(const UserRating& last, const UserRating& now) {
    // Wins are tested before series, because the old snapshot may still hold the series that was
    // just won. The comparison relies on higher leagues having higher enum values.
    if (static_cast<int>(now.League) > static_cast<int>(last.League)) return Case::WinLeague;
    // A division counts as won only within the same league: after a drop to a lower league the
    // division number starts again and says nothing about a win.
    if (now.League == last.League && now.Division > last.Division) return Case::WinDivision;
    // A series in the new snapshot is still running. A PromoSize of 5 marks a league series; other
    // sizes count as a division series.
    if (now.PromoParams.PromoGame) return now.PromoParams.PromoSize == 5 ? Case::RegularLeague : Case::RegularDivision;
    // Reached only when nothing was won and no series runs now, so a series in the old snapshot
    // has been lost.
    if (last.PromoParams.PromoGame) return last.PromoParams.PromoSize == 5 ? Case::LooseLeague : Case::LooseDivision;
    return Case::None;
}

std::string PromoUpdatePopup::FirstMessage(const PromoParams& promo) {
    // The two messages take different numbers. With 3 wins needed in a series of 5, an empty
    // history passes 3 and 5; a history with 2 wins passes 2 and 3.
    if (!promo.PromoHistory.empty())
        return Format(Translate("Popup/Promo/RegularLeague/MessageNotFirstWin"),
                      {std::to_string(promo.PromoWins()), std::to_string(promo.PromoWinCount)});
    return Format(Translate("Popup/Promo/RegularLeague/MessageFirstWin"),
                  {std::to_string(promo.PromoWinCount), std::to_string(promo.PromoSize)});
}

// Compares addresses, so content must be one of this popup's own six members. A copy of a Ref
// would match none and hide all six.
void PromoUpdatePopup::ShowOnly(const engine::Ref<engine::GameObject>& content) {
    for (const engine::Ref<engine::GameObject>* each :
         {&RegularDivisionContent, &WinDivisionContent, &LooseDivisionContent, &RegularLeagueContent, &WinLeagueContent,
          &LooseLeagueContent})
        if (engine::GameObject* object = each->Get()) object->SetActive(each == &content);
}

void PromoUpdatePopup::SetLeagueMark(engine::Image* image, int league) const {
    if (!image) return;
    const std::string name = "league mark " + std::to_string(league);
    // A missing atlas is handled like a missing sprite.
    std::shared_ptr<engine::Sprite> sprite = LeagueAtlas ? LeagueAtlas->GetSprite(name) : nullptr;
    if (!sprite) {
        // The master league has no league above it: a "next league" mark names nothing.
        engine::Log::Warning("PromoUpdatePopup: no sprite \"" + name + "\"; the mark is hidden");
        image->gameObject()->SetActive(false);
        return;
    }
    // An earlier call may have hidden this image for want of a sprite.
    image->gameObject()->SetActive(true);
    image->SetSprite(std::move(sprite));
}

// Numbers the lines from 1 by their place in the list, so lines[0] gets 1. League and division
// names are the same on each line and are prepared once; all the images get the same league mark.
void PromoUpdatePopup::SetDivisionLines(const std::vector<engine::Ref<engine::Text>>& lines,
                                        const std::vector<engine::Ref<engine::Image>>& leagueImages, int league) const {
    const std::string format = Translate("Popup/Promo/RegularDivision/DivisionLine");
    const std::string leagueName = Upper(LeagueName(league));
    const std::string division = Upper(Translate("Common/Words/Division"));
    for (std::size_t k = 0; k < lines.size(); ++k)
        SetLabel(lines[k], Format(format, {leagueName, division, std::to_string(k + 1)}));
    for (const engine::Ref<engine::Image>& image : leagueImages) SetLeagueMark(image.Get(), league);
}

PromoUpdatePopup::Case PromoUpdatePopup::Show(const UserRating& last, const UserRating& now) {
    const Case chosen = ChooseCase(last, now);
    const int league = static_cast<int>(now.League);
    const int division = now.Division;
    switch (chosen) {
        // Leaves before the content or the animation is touched, so nothing pops up.
        case Case::None: return chosen;
        case Case::WinLeague:
            ShowOnly(WinLeagueContent);
            SetLeagueMark(WinLeagueImage.Get(), league);
            SetLabel(WinLeagueText, Upper(LeagueName(league)));
            break;
        case Case::WinDivision:
            ShowOnly(WinDivisionContent);
            SetLabel(WinDivisionNewValue, std::to_string(division + 1));
            SetDivisionLines(WinDivisionDivisionString, WinDivisionLeagueImages, league);
            // Images up to and including the current division are complete. With division 1,
            // images 0 and 1 are complete and the rest neutral.
            for (std::size_t k = 0; k < WinDivisionCompleteImages.size(); ++k)
                SetSprite(WinDivisionCompleteImages[k],
                          static_cast<int>(k) > division ? DivisionNeutral : DivisionComplete);
            break;
        case Case::RegularLeague:
            ShowOnly(RegularLeagueContent);
            SetLabel(RegularLeagueFirstMessage, FirstMessage(now.PromoParams));
            if (IPromoView* view = RegularLeaguePromoView.Get())
                view->UpdatePromo(now.PromoParams, division, now.League);
            SetLeagueMark(RegularLeagueCurrent.Get(), league);
            SetLeagueMark(RegularLeagueNext.Get(), league + 1);
            break;
        case Case::RegularDivision:
            ShowOnly(RegularDivisionContent);
            SetLabel(RegularDivisionFirstMessage, FirstMessage(now.PromoParams));
            if (IPromoView* view = RegularDivisionPromoView.Get())
                view->UpdatePromo(now.PromoParams, division, now.League);
            // The series is played for the next division, division + 1 counted from 0, which is
            // division + 2 on screen: from division 1 the hint names 3.
            SetLabel(RegularDivisionHint,
                     Format(Translate("Popup/Promo/RegularDivision/Hint"), {std::to_string(division + 2)}));
            SetDivisionLines(RegularDivisionDivisionStrings, RegularDivisionLeagueImages, league);
            for (std::size_t k = 0; k < RegularDivisionCompleteImages.size(); ++k) {
                const int step = static_cast<int>(k);
                // With division 1, images 0 and 1 are complete, image 2 is the one being played
                // for, and those from 3 on are neutral.
                SetSprite(RegularDivisionCompleteImages[k], step == division + 1 ? DivisionNext
                                                            : step <= division   ? DivisionComplete
                                                                                 : DivisionNeutral);
            }
            break;
        case Case::LooseLeague:
            ShowOnly(LooseLeagueContent);
            // The lost series was for the league above, so both the mark and the hint name league
            // + 1, not the league the user is in.
            SetLeagueMark(LooseLeagueImage.Get(), league + 1);
            SetLabel(LooseLeagueHint, Format(Translate("Popup/Promo/LooseLeague/Hint"), {LeagueName(league + 1)}));
            break;
        case Case::LooseDivision: {
            ShowOnly(LooseDivisionContent);
            // The stored history is newest first; the lost game goes at the end of it as stored.
            PromoParams lost = last.PromoParams;
            // The old snapshot was taken before the deciding game, so its loss is added here. It
            // goes into a copy, since last is const.
            lost.PromoHistory.push_back(false);
            if (IPromoView* view = LooseDivisionPromoView.Get()) view->UpdatePromo(lost, division, now.League);
            break;
        }
    }
    // Starts only after the content is filled, so the popup doesn't open with the texts of an
    // earlier case.
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->Show();
    return chosen;
}

void PromoUpdatePopup::Hide() {
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->Hide();
}

void PromoUpdatePopup::HideImmediately() {
    if (WarningPopupAnim* anim = PopupAnim.Get()) anim->HideImmediately();
}

}  // namespace zavik
