#pragma once
// What the game tables keep in the server's database: the rules of a room, who may sit at it,
// the players' names and balances, the stakes they pay in and the results they take away. Every
// value reaches SQL through bind parameters only.

#include "rules/records/GameMode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zavik::server {

class Backend;

namespace tables {

// The rules a room was made with (rating join or room creation).
struct TableRules {
    int64_t RoomId = 0;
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

class TableStore {
public:
    virtual ~TableStore() = default;

    virtual std::optional<TableRules> Room(int64_t roomId) = 0;
    // The user holds a reservation for the room (made by the rating join or the room's creation).
    virtual bool IsReserved(int64_t roomId, int64_t userId) = 0;
    virtual void Unreserve(int64_t roomId, int64_t userId) = 0;
    virtual bool PasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) = 0;
    virtual std::optional<PlayerRow> Player(int64_t userId) = 0;
    // Takes the stake from the user's balance; false (nothing taken) when it does not cover it.
    virtual bool Charge(int64_t userId, zavik::GameMode mode, int64_t amount) = 0;
    // Gives back or pays out currency.
    virtual void Credit(int64_t userId, zavik::GameMode mode, int64_t amount) = 0;
    // One finished game of the user: the rating change (rating games) and the game counters.
    virtual void RecordResult(int64_t userId, zavik::GameMode mode, int ratingDiff, bool win) = 0;
    // The phase the rooms list and the rating join see.
    virtual void SetRoomPhase(int64_t roomId, int phase) = 0;
    // The chat item with that code name, if the chat list has one.
    virtual std::optional<ChatItemRow> ChatItem(const std::string& codename) = 0;
    // Takes a price in "coins", "chips" or "gems"; false (nothing taken) when the balance is short.
    virtual bool Pay(int64_t userId, const std::string& currency, int64_t amount) = 0;
};

// The store over the local backend's SQLite database.
class BackendTableStore final : public TableStore {
public:
    explicit BackendTableStore(Backend& backend) : _backend(backend) {}

    std::optional<TableRules> Room(int64_t roomId) override;
    bool IsReserved(int64_t roomId, int64_t userId) override;
    void Unreserve(int64_t roomId, int64_t userId) override;
    bool PasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) override;
    std::optional<PlayerRow> Player(int64_t userId) override;
    bool Charge(int64_t userId, zavik::GameMode mode, int64_t amount) override;
    void Credit(int64_t userId, zavik::GameMode mode, int64_t amount) override;
    void RecordResult(int64_t userId, zavik::GameMode mode, int ratingDiff, bool win) override;
    void SetRoomPhase(int64_t roomId, int phase) override;
    std::optional<ChatItemRow> ChatItem(const std::string& codename) override;
    bool Pay(int64_t userId, const std::string& currency, int64_t amount) override;

private:
    Backend& _backend;
};

}  // namespace tables
}  // namespace zavik::server
