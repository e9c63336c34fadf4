/*
 * Turns a match message from JSON into a record and back, and answers small questions about its
 * seats, hands and rewards. Parse fills the fields in an order that matters: the room size comes
 * before the objects keyed by seat, and the table cards before the card id that is looked up among
 * them. ToJson writes the same keys and leaves the array of cards to WriteCards, which merges the
 * separate card lists into an order that Parse can split again.
 */
#include "rules/records/CommandDTO.h"

#include <algorithm>
#include <string>

namespace zavik {

namespace {

using engine::JsonNode;

// Puts the name of the message part in front of the card's own reason, as in "min_trump: card rank
// names no member: ...", since the same card check serves several keys.
bool ReadCard(const JsonNode& node, CardValue& out, const char* where, std::string* error) {
    std::string reason;
    if (CardValue::FromJson(node, out, &reason)) return true;
    if (error) *error = std::string(where) + ": " + reason;
    return false;
}

// The list is emptied first, so a missing key or a value that is not an array gives an empty list
// and not an error.
void ReadIntArray(const JsonNode& node, std::vector<int>& out) {
    out.clear();
    if (!node.IsArray()) return;
    const int n = node.Count();
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(node[i].AsInt());
}

// The members of an object keyed by a seat number from 1 to roomSize written as decimal text,
// by rising seat.
struct SeatKey {
    int seat;
    // The place of the member within its object, so that the value can be fetched without a second
    // search by key.
    int index;
};
std::vector<SeatKey> SeatKeys(const JsonNode& object, int roomSize) {
    std::vector<SeatKey> keys;
    if (!object.IsObject()) return keys;
    const int n = object.Count();
    for (int i = 0; i < n; ++i) {
        const std::string& key = object.KeyAt(i);
        // A leading zero is refused so that one seat has one spelling: "3" counts and "03" does
        // not. The limit of ten characters keeps the sum below far inside a long long, however
        // long the key is.
        if (key.empty() || key.size() > 10 || key.front() == '0') continue;
        long long seat = 0;
        bool digits = true;
        for (char c : key) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            seat = seat * 10 + (c - '0');
        }
        // Keys that are no seat of this room are passed over silently; with a room size of 0 no
        // key is accepted.
        if (!digits || seat < 1 || seat > roomSize) continue;
        keys.push_back({static_cast<int>(seat), i});
    }
    // A key given twice counts once, as a lookup by key finds its first member.
    std::stable_sort(keys.begin(), keys.end(), [](const SeatKey& a, const SeatKey& b) { return a.seat < b.seat; });
    // The sort is stable, so among equal seats the member that came first in the object stands
    // first, and that is the one unique keeps.
    keys.erase(
        std::unique(keys.begin(), keys.end(), [](const SeatKey& a, const SeatKey& b) { return a.seat == b.seat; }),
        keys.end());
    return keys;
}

JsonNode IntArray(const std::vector<int>& values) {
    JsonNode a = JsonNode::MakeArray();
    for (int v : values) a.Add(JsonNode::MakeInt(v));
    return a;
}

// Writes no key at all for an absent text, which keeps it distinct from an empty one.
void SetOptionalText(JsonNode& o, std::string_view key, const std::optional<std::string>& text) {
    if (text) SetTextMember(o, key, *text);
}

// The cards of a message in one order that keeps the order of every position list and of the
// filled cards, so that reading the array back rebuilds the same lists. On the wire a card travels
// once: a filled card goes out as its position list holds it, so a card hidden there (another
// seat's refilled card in an offline snapshot) never shows its face in the written message.
void WriteCards(const CommandDTO& m, JsonNode& cards) {
    // The single trump is wrapped in a list of none or one, so the merge below can treat it like
    // the others. A default card means that there is no trump.
    std::vector<CardValue> trump;
    if (!(m.Trump == CardValue{})) trump.push_back(m.Trump);
    // The order is part of the logic: index 1 has to stay the trump, because the loop holds that
    // list back by number.
    const std::vector<CardValue>* lists[] = {&m.Deck, &trump, &m.Table, &m.Muck, &m.Hands};
    // One read position per list, and one more for the filled cards; the merge moves them forward
    // only, and the lists themselves are not changed.
    std::size_t heads[5] = {0, 0, 0, 0, 0};
    std::size_t filled = 0;
    auto atEnd = [&](int l) { return heads[l] >= lists[l]->size(); };
    // Only the last card at the trump position is the trump: filled cards there before it travel
    // alone, and ahead of it.
    auto isTrump = [&](const CardValue& c) {
        return !trump.empty() && c.Id == m.Trump.Id && c.Position == m.Trump.Position;
    };
    auto earlierTrumpPending = [&] {
        // Looks only at filled cards not yet sent. Parse keeps the last card it meets at the trump
        // position, so the real trump must follow these.
        for (std::size_t i = filled; i < m.FilledCards.size(); ++i)
            if (m.FilledCards[i].Position == kPositionTrump && !isTrump(m.FilledCards[i])) return true;
        return false;
    };
    // Each pass sends one card and starts again from the first list. With table A, B, hand C and
    // filled cards C, B, where A is not filled, the passes send A, then C, then B: the table still
    // reads A, B and the filled cards C, B.
    for (;;) {
        bool emitted = false;
        // A card that is not filled can go as soon as it heads its list.
        for (int l = 0; l < 5 && !emitted; ++l) {
            if (atEnd(l) || (l == 1 && earlierTrumpPending())) continue;
            const CardValue& c = (*lists[l])[heads[l]];
            // Cards that are not filled have no place in the filled order, so sending them early
            // cannot disturb it and brings the filled ones to the head of their lists.
            if (!c.Filled) {
                cards.Add(c.ToJson());
                ++heads[l];
                emitted = true;
            }
        }
        if (emitted) continue;
        // A filled card goes when it heads both its list and the filled cards.
        for (int l = 0; l < 5 && !emitted; ++l) {
            if (atEnd(l) || filled >= m.FilledCards.size()) continue;
            const CardValue& c = (*lists[l])[heads[l]];
            const CardValue& f = m.FilledCards[filled];
            // The match is by id and position, not by the whole card, because the two copies may
            // differ in their face.
            if (c.Id == f.Id && c.Position == f.Position) {
                cards.Add(c.ToJson());
                ++heads[l];
                ++filled;
                emitted = true;
            }
        }
        if (emitted) continue;
        // A filled card at a position no list keeps, or at the trump position before the trump,
        // travels only in the filled cards.
        if (filled < m.FilledCards.size()) {
            const CardValue& f = m.FilledCards[filled];
            const int p = f.Position;
            // The positions without a list are the negative ones and 4 to 10; hands begin at 11,
            // since seats count from 1.
            if (!(p == kPositionDeck || p == kPositionTrump || p == kPositionTable || p == kPositionMuck ||
                  p > kPositionHandBase) ||
                (p == kPositionTrump && !isTrump(f))) {
                cards.Add(f.ToJson());
                ++filled;
                continue;
            }
        }
        // Lists that disagree with the filled cards: the rest in list order.
        bool any = false;
        for (int l = 0; l < 5; ++l)
            while (!atEnd(l)) {
                // Reached only when the heads of the lists and the filled order block each other.
                // Sending all that is left ensures that no listed card is lost and that the loop
                // comes to an end.
                cards.Add((*lists[l])[heads[l]++].ToJson());
                any = true;
            }
        if (!any) break;
    }
}

}  // namespace

// The result of Parse is reported through the optional flag; after a failure the object holds
// whatever was read up to that point.
CommandDTO::CommandDTO(const engine::JsonNode& node, bool* ok, std::string* error) {
    const bool parsed = Parse(node, error);
    if (ok) *ok = parsed;
}

bool CommandDTO::Parse(const engine::JsonNode& node, std::string* error) {
    *this = CommandDTO{};
    // Taken before any check that can fail, so the source is kept for a rejected message too.
    Source = SourceJson(node);

    Command = CommandFromName(node["command"].AsText());
    GameId = node["game_id"].AsText();
    GamePhase =
        engine::EnumFromText(std::to_string(node["game_phase"].AsInt()), kGamePhaseNames, zavik::GamePhase::Search);
    RoomSize = node["room_size"].AsInt();
    DeckSize = node["deck_size"].AsInt();
    Perevodnoy = node["perevodnoy"].AsBool();
    Podkidnoy = node["podkidnoy"].AsInt();
    StepByStep = node["stepbystep"].AsBool();
    TimeForSearch = node["time_for_search"].AsInt();
    TimeForConfirmation = node["time_for_confirmation"].AsInt();
    TimeForTurn = node["time_for_turn"].AsInt();
    // Without the key the mode stays as a fresh CommandDTO has it, whereas a missing phase is
    // still read through AsInt.
    if (node.HasKey("gamemode"))
        GameMode =
            engine::EnumFromText(std::to_string(node["gamemode"].AsInt()), kGameModeNames, zavik::GameMode::Rating);
    CoinsBet = node["coins_bet"].AsInt();
    ChipsBet = node["chips_bet"].AsInt();
    if (node.HasKey("bank_history")) BankHistory = zavik::BankHistory(node["bank_history"]);
    Position = node["position"].AsInt();

    const JsonNode players = node["players"];
    if (players.IsArray()) {
        const int n = players.Count();
        for (int i = 0; i < n; ++i) {
            PlayerData player(players[i]);
            // The seat is copied out first because the player is moved into the map on the next
            // line, and the error text needs the number afterwards.
            const int seat = player.Position;
            if (!PositionPlayer.TryAdd(seat, std::move(player))) {
                if (error) *error = "two players at position " + std::to_string(seat);
                return false;
            }
        }
    }

    // A missing suit is accepted and leaves the default, but a suit that is present and unknown
    // rejects the whole message.
    if (node.HasKey("trump_suit")) {
        const std::string& text = node["trump_suit"].AsText();
        if (!TryParseCardSuit(text, TrumpSuit)) {
            if (error) *error = "trump_suit names no member: \"" + text + "\"";
            return false;
        }
    }
    // This card goes to SavedTrump and is separate from Trump, which is filled only from the array
    // of cards below.
    if (node.HasKey("trump") && !ReadCard(node["trump"], SavedTrump, "trump", error)) return false;
    if (node.HasKey("min_trump") && !ReadCard(node["min_trump"], MinTrump, "min_trump", error)) return false;

    const JsonNode cards = node["cards"];
    if (cards.IsArray()) {
        const int n = cards.Count();
        for (int i = 0; i < n; ++i) {
            zavik::CardValue card;
            if (!ReadCard(cards[i], card, "cards", error)) return false;
            // A filled card is kept twice, here and in the list of its position. The copy has to
            // be made before the card is moved into that list.
            if (card.Filled) FilledCards.push_back(card);
            // A later card at the trump position replaces an earlier one. A card at a position
            // outside these branches, such as 7, is dropped unless it is filled.
            const int p = card.Position;
            if (p == kPositionDeck)
                Deck.push_back(std::move(card));
            else if (p == kPositionTrump)
                Trump = std::move(card);
            else if (p == kPositionTable)
                Table.push_back(std::move(card));
            else if (p == kPositionMuck)
                Muck.push_back(std::move(card));
            else if (p > kPositionHandBase)
                Hands.push_back(std::move(card));
        }
    }

    CurrentAttacker = node["current_attacker"].AsInt();
    Attacker = node["attacker"].AsInt();
    SecondAttacker = node["second_attacker"].AsInt();
    Defender = node["defender"].AsInt();
    CardsGrabbed = node["cards_grabbed"].AsBool();
    ReadIntArray(node["pass"], Pass);
    FirstAttack = node["first_attack"].AsBool();
    FirstDraw = node["first_draw"].AsBool();
    GameDone = node["game_done"].AsBool();
    if (node.HasKey("timer_for")) {
        const std::string& text = node["timer_for"].AsText();
        // Unlike an unknown command, which is read as unknown, a timer name that matches nothing
        // makes the message fail.
        bool found = false;
        for (const auto& e : kTimerForNames)
            if (e.name == text) {
                GameTimerFor = e.value;
                found = true;
            }
        if (!found) {
            if (error) *error = "timer_for names no member: \"" + text + "\"";
            return false;
        }
    }
    TimeLeft = node["time_left"].AsInt();
    ReadIntArray(node["players_out"], PlayersOut);
    SenderId = ScalarText(node["sender_id"]);
    ReceiverId = ScalarText(node["receiver_id"]);
    Codename = ScalarText(node["codename"]);
    ChatImage = ScalarText(node["chat_image"]);
    ChatType = ScalarText(node["chat_type"]);

    // Seats 1 to RoomSize, by rising seat. The walk goes over the object's own keys, so a huge
    // "room_size" costs nothing.
    for (const SeatKey& k : SeatKeys(node["podium"], RoomSize))
        Podium.Set(k.seat, PodiumElement(node["podium"][k.index], k.seat));
    for (const SeatKey& k : SeatKeys(node["confirmation_time_left"], RoomSize))
        ConfirmationTimeLeft.Set(k.seat, node["confirmation_time_left"][k.index].AsInt());

    Sender = node["sender"].AsInt();
    // The message names the card by id only, so the full card is copied from Table, which must
    // already be filled. If the id is not on the table, CardValue keeps its default.
    if (node.HasKey("card_id")) {
        const std::string& id = node["card_id"].AsText();
        for (const zavik::CardValue& c : Table)
            if (c.Id == id) {
                CardValue = c;
                break;
            }
    }
    RecoverPlayerPosition = node["recover_player"].AsInt();
    ErrorCommand = CommandFromName(node["error_command"].AsText());
    ErrorReason = ScalarText(node["error_reason"]);
    ErrorType = ScalarText(node["error_type"]);
    ErrorCode = node["error_code"].AsInt();
    // Set to a constant and not read from the message.
    TimeScale = 1;
    // The flag is a number on the wire: values above 0 mean true, and 0 or a negative number
    // false. ToJson writes 1 or 0.
    Priv = node.HasKey("private") && node["private"].AsInt() > 0;
    Anon = node.HasKey("anon") && node["anon"].AsInt() > 0;
    SkinTable = node["skin_table"].AsText();
    SkinDeck = node["skin_deck"].AsText();
    SkinCardBack = node["skin_card_back"].AsText();
    return true;
}

engine::JsonNode CommandDTO::ToJson() const {
    JsonNode o = JsonNode::MakeObject();
    o.Set("command", JsonNode::MakeText(CommandName(Command)));
    SetTextMember(o, "game_id", GameId);
    o.Set("game_phase", static_cast<int>(GamePhase));
    o.Set("room_size", RoomSize);
    o.Set("deck_size", DeckSize);
    o.Set("perevodnoy", Perevodnoy);
    o.Set("podkidnoy", Podkidnoy);
    o.Set("stepbystep", StepByStep);
    o.Set("time_for_search", TimeForSearch);
    o.Set("time_for_confirmation", TimeForConfirmation);
    o.Set("time_for_turn", TimeForTurn);
    o.Set("gamemode", static_cast<int>(GameMode));
    o.Set("coins_bet", CoinsBet);
    o.Set("chips_bet", ChipsBet);
    if (BankHistory) o.Set("bank_history", BankHistory->ToJson());
    o.Set("position", Position);
    JsonNode players = JsonNode::MakeArray();
    for (const auto& [seat, player] : PositionPlayer) players.Add(player.ToJson());
    o.Set("players", players);
    o.Set("trump_suit", JsonNode::MakeText(CardSuitName(TrumpSuit)));
    // An unset trump is left out and not written as a hidden card; on reading, the missing key
    // gives the default card again.
    if (!(SavedTrump == zavik::CardValue{})) o.Set("trump", SavedTrump.ToJson());
    if (!(MinTrump == zavik::CardValue{})) o.Set("min_trump", MinTrump.ToJson());
    JsonNode cards = JsonNode::MakeArray();
    WriteCards(*this, cards);
    o.Set("cards", cards);
    o.Set("current_attacker", CurrentAttacker);
    o.Set("attacker", Attacker);
    o.Set("second_attacker", SecondAttacker);
    o.Set("defender", Defender);
    o.Set("cards_grabbed", CardsGrabbed);
    o.Set("pass", IntArray(Pass));
    o.Set("first_attack", FirstAttack);
    o.Set("first_draw", FirstDraw);
    o.Set("game_done", GameDone);
    // The key is written only if the value has a name in the table, because Parse would reject a
    // name it does not know.
    for (const auto& e : kTimerForNames)
        if (e.value == GameTimerFor) o.Set("timer_for", JsonNode::MakeText(e.name));
    o.Set("time_left", TimeLeft);
    o.Set("players_out", IntArray(PlayersOut));
    SetOptionalText(o, "sender_id", SenderId);
    SetOptionalText(o, "receiver_id", ReceiverId);
    SetOptionalText(o, "codename", Codename);
    SetOptionalText(o, "chat_image", ChatImage);
    SetOptionalText(o, "chat_type", ChatType);
    // Seats become decimal keys such as "2", the one form SeatKeys accepts. On reading, seats
    // above the room size are ignored.
    JsonNode podium = JsonNode::MakeObject();
    for (const auto& [seat, element] : Podium) podium.Set(std::to_string(seat), element.ToJson());
    o.Set("podium", podium);
    JsonNode timers = JsonNode::MakeObject();
    for (const auto& [seat, left] : ConfirmationTimeLeft) timers.Set(std::to_string(seat), JsonNode::MakeInt(left));
    o.Set("confirmation_time_left", timers);
    o.Set("sender", Sender);
    if (!CardValue.Id.empty()) o.Set("card_id", JsonNode::MakeText(CardValue.Id));
    o.Set("recover_player", RecoverPlayerPosition);
    o.Set("error_command", JsonNode::MakeText(CommandName(ErrorCommand)));
    SetOptionalText(o, "error_reason", ErrorReason);
    SetOptionalText(o, "error_type", ErrorType);
    o.Set("error_code", ErrorCode);
    o.Set("private", Priv ? 1 : 0);
    o.Set("anon", Anon ? 1 : 0);
    SetOptionalText(o, "skin_table", SkinTable);
    SetOptionalText(o, "skin_deck", SkinDeck);
    SetOptionalText(o, "skin_card_back", SkinCardBack);
    return o;
}

// Takes the bare seat number as it stands in Pass, without the base that card positions add for
// hands.
bool CommandDTO::IsContainPassForPlayer(int position) const {
    for (int p : Pass)
        if (p == position) return true;
    return false;
}

bool CommandDTO::HasPlayer(std::string_view playerId) const {
    for (const auto& [seat, player] : PositionPlayer)
        if (player.Id == playerId) return true;
    return false;
}

// Returns 0 if no player has this id.
int CommandDTO::GetPlayerPosition(std::string_view playerId) const {
    for (const auto& [seat, player] : PositionPlayer)
        if (player.Id == playerId) return player.Position;
    return 0;
}

std::vector<zavik::CardValue> CommandDTO::GetHand(int position) const {
    std::vector<zavik::CardValue> hand;
    // Hands mixes the cards of all seats, so the seat is picked by position: seat 3 owns the cards
    // at 13. Their order in the message is kept.
    for (const zavik::CardValue& c : Hands)
        if (c.Position == position + kPositionHandBase) hand.push_back(c);
    return hand;
}

bool CommandDTO::IsPlayerOut(int position) const {
    for (int p : PlayersOut)
        if (p == position) return true;
    return false;
}

// Adds up the coins of the seats on the podium; an empty podium gives 0.
int CommandDTO::GetTotalCoinsReward() const {
    int sum = 0;
    for (const auto& [seat, element] : Podium) sum += element.RewardCoins;
    return sum;
}

int CommandDTO::GetTotalChipsReward() const {
    int sum = 0;
    for (const auto& [seat, element] : Podium) sum += element.RewardChips;
    return sum;
}

// Finds the seat that took the last place, the one whose number equals the room size: in a room of
// 4, the seat with place 4. While the podium has no such entry, the result is -1.
int CommandDTO::GetZavik() const {
    for (const auto& [seat, element] : Podium)
        if (element.Place == RoomSize) return seat;
    return -1;
}

}  // namespace zavik
