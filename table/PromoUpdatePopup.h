// The popup that tells the user, after a rating game, that a league or a division was won, that a
// promotion series goes on or that a series was lost. It compares the profile from before the
// game with the one just fetched, picks the first case that matches and shows only that case's
// content.
#pragma once

#include <string>
#include <vector>

#include "backend/records/League.h"
#include "backend/records/PromoParams.h"
#include "backend/records/UserRating.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"
#include "table/ViewRef.h"

namespace engine {
class GameObject;
class Image;
class Text;
class SpriteAtlas;
struct Sprite;
}  // namespace engine

namespace zavik {

class WarningPopupAnim;

// The series markers of a promotion series.
class IPromoView {
public:
    virtual ~IPromoView() = default;

    virtual void UpdatePromo(const PromoParams& promoParams, int division, League league) = 0;
};

class PromoUpdatePopup : public engine::Behaviour, public IPromoUpdatePopup {
public:
    static const char* ClassName() { return "PromoUpdatePopup"; }

    enum class Case { None, WinLeague, WinDivision, RegularLeague, RegularDivision, LooseLeague, LooseDivision };

    engine::Ref<zavik::WarningPopupAnim> PopupAnim;
    engine::Ref<engine::GameObject> RegularDivisionContent;
    engine::Ref<engine::GameObject> WinDivisionContent;
    engine::Ref<engine::GameObject> LooseDivisionContent;
    engine::Ref<engine::GameObject> RegularLeagueContent;
    engine::Ref<engine::GameObject> WinLeagueContent;
    engine::Ref<engine::GameObject> LooseLeagueContent;
    std::shared_ptr<engine::SpriteAtlas> LeagueAtlas;

    ViewRef<IPromoView> RegularDivisionPromoView;
    engine::Ref<engine::Text> RegularDivisionHint;
    engine::Ref<engine::Text> RegularDivisionFirstMessage;
    std::vector<engine::Ref<engine::Image>> RegularDivisionLeagueImages;
    std::vector<engine::Ref<engine::Image>> RegularDivisionCompleteImages;
    std::vector<engine::Ref<engine::Text>> RegularDivisionDivisionStrings;

    engine::Ref<engine::Text> WinDivisionNewValue;
    std::vector<engine::Ref<engine::Image>> WinDivisionLeagueImages;
    std::vector<engine::Ref<engine::Text>> WinDivisionDivisionString;
    std::vector<engine::Ref<engine::Image>> WinDivisionCompleteImages;

    ViewRef<IPromoView> LooseDivisionPromoView;

    engine::Ref<engine::Text> RegularLeagueFirstMessage;
    ViewRef<IPromoView> RegularLeaguePromoView;
    engine::Ref<engine::Image> RegularLeagueCurrent;
    engine::Ref<engine::Image> RegularLeagueNext;

    engine::Ref<engine::Image> WinLeagueImage;
    engine::Ref<engine::Text> WinLeagueText;
    engine::Ref<engine::Image> LooseLeagueImage;
    engine::Ref<engine::Text> LooseLeagueHint;

    std::shared_ptr<engine::Sprite> DivisionComplete;
    std::shared_ptr<engine::Sprite> DivisionNeutral;
    std::shared_ptr<engine::Sprite> DivisionNext;

    // The first case that matches, newest profile against the one from before the game.
    static Case ChooseCase(const UserRating& lastUserRating, const UserRating& userRating);
    // The first message of a running series.
    static std::string FirstMessage(const PromoParams& promoParams);

    Case Show(const UserRating& lastUserRating, const UserRating& userRating);
    void Hide();
    void HideImmediately() override;

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& content);
    // Shows the league's mark, or hides the image (one log line) when the atlas has none.
    void SetLeagueMark(engine::Image* image, int league) const;
    void SetDivisionLines(const std::vector<engine::Ref<engine::Text>>& lines,
                          const std::vector<engine::Ref<engine::Image>>& leagueImages, int league) const;
};

}  // namespace zavik
