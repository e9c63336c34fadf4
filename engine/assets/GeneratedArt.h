#pragma once
// The pictures the client ships, drawn by our own code when first asked for and kept for the
// run: nine-sliced panels and buttons, circles, avatars with initials, currency and control icons,
// suit signs, and a built-in card deck atlas whose sprites are named by card code
// ("rank_A suit_S"; "rank_I suit_I" is the back), the same naming downloaded deck packs use.
// Beside it: the currency pictures (coin, chip, gem in three looks, and their turning frames),
// the league atlas, the avatar-frame atlas and the band behind the table's overlays; the table
// slots' glow, the transfer-place marker and its ring.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class SpriteAtlas;

enum class IconKind { Coin, Chip, Gem, Close, Check, Star, Arrow, Lock };
// How a currency picture is lit: plain, over a soft drop shadow, or inside a coloured halo.
enum class IconLook { Original, Shadow, Glow };
// A game of a promotion series: won, lost, or not played yet.
enum class PromoMark { Neutral, Win, Loss };
// The table chat's own pictures: its three open buttons and the last-used tab's clock.
enum class ChatIconKind { Phrases, Smiles, Gifts, LastUsed };
// The plates of a reward badge: money won (dark, gold rim), rating won (gold), a loss (dark, red rim).
enum class RewardPlateKind { MoneyWon, RatingWon, Lost };

class GeneratedArt {
public:
    // A 4 x 4 white square for flat-colour images.
    static std::shared_ptr<Sprite> White();
    // Rounded panel, nine-sliced (borders = radius + 2).
    static std::shared_ptr<Sprite> Panel(float radius, uint32_t fill = 0xffffffff, uint32_t border = 0,
                                         float borderWidth = 0);
    // Button body with a top-lit gradient of `rgba`, nine-sliced.
    static std::shared_ptr<Sprite> ButtonBody(uint32_t rgba, float radius = 24);
    static std::shared_ptr<Sprite> Circle(int diameter, uint32_t rgba = 0xffffffff);
    // A round avatar: a colour chosen from the name and its first letter. The name is only drawn,
    // never interpreted.
    static std::shared_ptr<Sprite> Avatar(const std::string& name, int diameter = 128);
    static std::shared_ptr<Sprite> Icon(IconKind kind, int size = 96);
    // Suit by the card numbering: 1 hearts, 2 diamonds, 3 clubs, 4 spades.
    static std::shared_ptr<Sprite> SuitSign(int suit, int size = 96);
    // Faces of ranks 2..A in four suits and the back, 180 x 265 each.
    static std::shared_ptr<SpriteAtlas> DeckAtlas();

    // A coin, chip or gem (other kinds are drawn as Coin) in one of its looks. Original is
    // `size` square; the shadow and glow looks are larger by their margin, so each picture's native
    // size shows the icon at the same scale.
    static std::shared_ptr<Sprite> CurrencyIcon(IconKind kind, IconLook look, int size = 96);
    // A coin, chip or gem turning round its vertical axis, `frames` frames of `size` square: frame i
    // shows the face squashed horizontally by |cos(2 pi i / frames)| (never below a thin edge), the
    // back (mirrored, darker) while the cosine is negative. Frame i is named nameOf(i).
    static std::shared_ptr<SpriteAtlas> TurnAtlas(IconKind kind, int frames,
                                                  const std::function<std::string(int)>& nameOf, int size = 96);
    // League frames (rings round a round avatar, 160 square with a 114 hole) and marks (64 square
    // badges), "league frame N" and "league mark N" for the seven leagues N = 0..6.
    static std::shared_ptr<SpriteAtlas> LeagueAtlas();
    static constexpr int kLeagueCount = 7;
    // The avatar frames of the shipped catalogue, named by their code names ("frame_gold",
    // "frame_limited"), the same size and hole as the league frames.
    static std::shared_ptr<SpriteAtlas> AvatarFrameAtlas();
    // The band behind the table overlays' texts: dark, translucent, a gold line along each long
    // edge; sliced top and bottom so it stretches to any width and height.
    static std::shared_ptr<Sprite> OverlayBand();

    // The glow of a table slot: a soft warm halo of a card's outline, `width` x `height`.
    static std::shared_ptr<Sprite> SlotGlow(int width, int height);
    // The transfer place: a dim card outline in gold with two arrows passing the attack on.
    static std::shared_ptr<Sprite> PassingPlaceMarker(int width, int height);
    // A white ring filled clockwise from twelve o'clock: frame i ("ring " + i) shows
    // i / (frames - 1) of it, so a world sprite can show a radial fill.
    static std::shared_ptr<SpriteAtlas> RingFillAtlas(int diameter, int frames);

    // A seat's turn-timer ring: a white annulus `thickness` wide, for a radial fill.
    static std::shared_ptr<Sprite> TimerRing(int diameter, int thickness);
    // The warm glow round the avatar of the seat that must act.
    static std::shared_ptr<Sprite> SeatGlow(int diameter);
    // The badge of a seat that a bot plays while its player is away.
    static std::shared_ptr<Sprite> OfflineMark(int size);
    // One marker of a promotion series.
    static std::shared_ptr<Sprite> PromoMarker(PromoMark mark, int size = 32);
    // The table chat (GeneratedArtChat.cpp). The chat atlas holds one 128-square picture per
    // chat item picture of the shipped catalogue, named as the catalogue names it (the smiles'
    // and the table gift's images: "smile_happy" ... "gif_fireworks") and one per profile gift
    // by its code name ("gift_rose", "gift_cake", "gift_crown").
    static std::shared_ptr<SpriteAtlas> ChatAtlas();
    // The chat tags' icons, 64 square, named by the tags' icons ("tag_faces", "tag_moods",
    // "tag_party", "tag_greet").
    static std::shared_ptr<SpriteAtlas> ChatTagIconAtlas();
    static std::shared_ptr<Sprite> ChatIcon(ChatIconKind kind, int size = 64);
    // A speech balloon, nine-sliced, with its tail under the left (or right) bottom corner.
    static std::shared_ptr<Sprite> ChatBalloon(bool tailOnRight, uint32_t fill = 0xfbf7eaff, uint32_t border = 0);
    // The end-of-game rewards: the badge plates (64 high, sliced sideways), the rating sign and
    // the star beside a rating value, the booster atlas by code name ("booster_1", "booster_2";
    // BoosterIcon draws any other name in a colour of its own), and the fly-in clip's light beam
    // (sliced sideways), its two banner halves and its veil (a vignette, sliced).
    static std::shared_ptr<Sprite> RewardPlate(RewardPlateKind kind);
    static std::shared_ptr<Sprite> RewardRatingIcon(int size = 72);
    static std::shared_ptr<Sprite> RewardStar(int size = 96);
    static std::shared_ptr<SpriteAtlas> BoosterAtlas();
    static std::shared_ptr<Sprite> BoosterIcon(const std::string& codename, int size = 48);
    static std::shared_ptr<Sprite> RewardBeam();
    static std::shared_ptr<Sprite> RewardBand(bool upper);
    static std::shared_ptr<Sprite> RewardVeil();
    // The loser's hat: a tall striped paper cone, tilted, with a pompom and a brim, `size` square.
    static std::shared_ptr<Sprite> LoserHat(int size);
    // A friend's row of the invite list: a dark rounded band with a thin gold rim, nine-sliced.
    static std::shared_ptr<Sprite> InviteRow();
    // The person-with-a-plus sign of an invite button, white on transparent, `size` square.
    static std::shared_ptr<Sprite> InviteIcon(int size);

    // Forgets everything drawn (tests).
    static void ClearCache();
};

}  // namespace engine
