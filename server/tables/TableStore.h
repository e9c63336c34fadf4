#pragma once
// What the game tables keep in the server's database: the rules of a room, who may sit at it,
// the players' names and balances, the stakes they pay in and the results they take away. Every
// value reaches SQL through bind parameters only.
//
// A stake lives in the database from the moment it is charged until it is settled: the charge and
// the stake's row are written in one transaction, and so are its refund or its payout and the row's
// removal. So after a crash every coin is either in a balance or held for a room, and the rooms
// whose tables are gone are settled at start-up (their stakes refunded).

#include "rules/records/GameMode.h"
#include "server/tables/LeagueLadder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zavik::server {

class Backend;
class Database;

namespace tables {

// The rules a room was made with (rating join or room creation).
struct TableRules {
    int64_t RoomId = 0;
    int64_t Owner = 0;  // the user who made the room (rooms made by a rating join: the first player)
    zavik::GameMode GameMode = zavik::GameMode::Rating;
    int RoomSize = 2;
    int DeckSize = 36;
    bool Perevodnoy = false;
    int Podkidnoy = 0;
    bool StepByStep = false;
    int CoinsBet = 0;
    int ChipsBet = 0;
    bool HasPasscode = false;
    int Phase = 0;  // the room's game phase as stored; a table opens only on a room still searching
    std::string SkinTable, SkinDeck, SkinCardBack;

    // The stake of one seat in the room's currency.
    int Stake() const { return GameMode == zavik::GameMode::Rating ? CoinsBet : ChipsBet; }
};

// A seated user as the table shows it.
struct PlayerRow {
    std::string UserName, Country, Avatar, AvatarThumb, AvatarFrameId;
    int64_t Coins = 0, Chips = 0;
    int League = 0, Division = 1;
};

// A chat item of the catalogue's chat list, with its price (0: free).
struct ChatItemRow {
    std::string Codename, Type, Image;
    int64_t PriceCoins = 0, PriceChips = 0, PriceGems = 0;
};

// What a finished game did to a rating: the change applied and whether a promotion series is
// under way (the change is then 0 and the podium shows the series).
struct GameResult {
    int RatingDiff = 0;
    bool Promo = false;
};

// A profile gift at the table.
struct GiftOrder {
    int64_t Sender = 0, Receiver = 0;
    std::string Codename;
    int64_t Count = 1;
    bool Private = false, Anon = false, FriendRequest = false;
};

// The outcome of a gift: Ok, or why not; `Currency` names the balance that fell short.
struct GiftAnswer {
    bool Ok = false;
    std::string Currency;
    std::string Reason;
};

class TableStore {
public:
    virtual ~TableStore() = default;

    virtual std::optional<TableRules> Room(int64_t roomId) = 0;
    // The user holds a reservation for the room (made by the rating join or the room's creation).
    virtual bool IsReserved(int64_t roomId, int64_t userId) = 0;
    virtual void Unreserve(int64_t roomId, int64_t userId) = 0;
    virtual bool PasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) = 0;
    virtual std::optional<PlayerRow> Player(int64_t userId) = 0;
    // Takes the user's stake for the room and holds it there; a stake already held for the room is
    // not taken again. False (nothing taken) when the balance does not cover it.
    virtual bool PayStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t amount) = 0;
    // Gives the stake the room holds for the user back (nothing when it holds none).
    virtual void ReturnStake(int64_t roomId, int64_t userId) = 0;
    // The user's game at the room is over: the stake it held is spent, the reward paid and the
    // result recorded (the rating change in rating games, the game counters). What the rating
    // change became once the league rules were applied comes back.
    virtual GameResult SettleStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t reward, int ratingDiff,
                                   bool win) = 0;
    // Ends a room whose table is gone or empty: every stake it holds is given back and its phase
    // becomes GameDone.
    virtual void CloseRoom(int64_t roomId) = 0;
    // Closes every room that holds stakes or whose game had begun (for start-up, when no table is
    // open); the number of rooms closed.
    virtual int CloseAbandonedRooms() = 0;
    // The room's creator removed the user from the room; a kicked user is refused there.
    virtual void Kick(int64_t roomId, int64_t userId) = 0;
    virtual bool IsKicked(int64_t roomId, int64_t userId) = 0;
    // Gives back currency.
    virtual void Credit(int64_t userId, zavik::GameMode mode, int64_t amount) = 0;
    // The phase the rooms list and the rating join see.
    virtual void SetRoomPhase(int64_t roomId, int phase) = 0;
    // The chat item with that code name, if the chat list has one.
    virtual std::optional<ChatItemRow> ChatItem(const std::string& codename) = 0;
    // Takes a price in "coins", "chips" or "gems"; false (nothing taken) when the balance is short.
    virtual bool Pay(int64_t userId, const std::string& currency, int64_t amount) = 0;
    // A profile gift sent at the table, charged and stored as a gift bought in the store is.
    virtual GiftAnswer SendGift(const GiftOrder& order) = 0;
};

// The store over the local backend's SQLite database.
class BackendTableStore final : public TableStore {
public:
    // Creates the tables' own tables (held stakes, kicks) when the database has none yet.
    explicit BackendTableStore(Backend& backend);

    std::optional<TableRules> Room(int64_t roomId) override;
    bool IsReserved(int64_t roomId, int64_t userId) override;
    void Unreserve(int64_t roomId, int64_t userId) override;
    bool PasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) override;
    std::optional<PlayerRow> Player(int64_t userId) override;
    bool PayStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t amount) override;
    void ReturnStake(int64_t roomId, int64_t userId) override;
    GameResult SettleStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t reward, int ratingDiff,
                           bool win) override;
    void CloseRoom(int64_t roomId) override;
    int CloseAbandonedRooms() override;
    void Kick(int64_t roomId, int64_t userId) override;
    bool IsKicked(int64_t roomId, int64_t userId) override;
    void Credit(int64_t userId, zavik::GameMode mode, int64_t amount) override;
    void SetRoomPhase(int64_t roomId, int phase) override;
    std::optional<ChatItemRow> ChatItem(const std::string& codename) override;
    bool Pay(int64_t userId, const std::string& currency, int64_t amount) override;
    GiftAnswer SendGift(const GiftOrder& order) override;

private:
    // The rating change of a finished rating game, under the league rules.
    bool ApplyRating(Database& db, int64_t userId, int ratingDiff, bool win, GameResult& result);

    Backend& _backend;
    LeagueLadder _ladder;
};

}  // namespace tables
}  // namespace zavik::server
