// Balances with regeneration, adverts, the catalogue's purchases and gifts, boosters and skins.
#include "server/Backend.h"

#include "server/JsonFields.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>

namespace zavik::server {

namespace json = boost::json;

namespace {

// Returns a reference, never null: a missing key or a value that is no object gives a shared empty
// object. Calls can therefore be nested, as in RegenState, without checks in between. The static
// keeps that object alive after the return.
const json::object& Section(const json::object& config, const char* key) {
    static const json::object empty;
    const json::value* v = config.if_contains(key);
    return v && v->is_object() ? v->as_object() : empty;
}

// Column names cannot be bound as SQL parameters, so RegenState and Charge put the currency into
// the query text. This list keeps anything but the three balance columns out of it.
bool IsCurrencyColumn(const std::string& c) {
    return c == "coins" || c == "chips" || c == "gems";
}

// A catalogue id as text, whether the fixture writes it as a string or a number.
std::string IdText(const json::object& item, const std::string& fallback) {
    // The fallback, the codename in both callers, serves for a missing id and for one that is
    // neither text nor an integer. Numbers become text because the ids are compared and stored as
    // text: 17 is kept as "17".
    const json::value* v = item.if_contains("id");
    if (!v) return fallback;
    if (v->is_string()) return std::string(v->as_string());
    if (v->is_int64()) return std::to_string(v->as_int64());
    return fallback;
}

}  // namespace

// Computes the state at this moment and writes nothing; what has accrued is credited only by
// RechargeCurrency. The caller chooses the connection: one that has just written passes the same
// _db, so that it reads its own change. An unknown currency gives an untouched Regen.
Backend::Regen Backend::RegenState(Database& db, int64_t userId, const std::string& currency) {
    Regen r;
    if (!IsCurrencyColumn(currency)) return r;
    const json::object& cfg = Section(Section(_config, "currencies"), currency.c_str());
    r.max = Num(cfg, "max");
    r.rate = Num(cfg, "refill_rate");
    // Gems do not regenerate, so a literal 0 takes the place of the time stamp and the query keeps
    // its two columns.
    std::string regenColumn = currency == "gems" ? "0" : currency + "_regen_at";
    auto s = db.Prepare("SELECT " + currency + ", " + regenColumn + " FROM users WHERE id = ?1");
    s.Bind(1, userId);
    if (!s.Step()) return r;
    r.amount = s.Int(0);
    // Has to come before the divisions by rate below.
    if (r.rate <= 0 || currency == "gems") return r;
    // A clock that was set back would give a negative span; it counts as no time passed.
    int64_t elapsed = std::max<int64_t>(0, Now() - s.Int(1));
    // What accrued since the last collection waits here, up to the ceiling.
    int64_t accrued = elapsed * r.rate / 3600;
    // The rate is per hour. With rate 60, 150 seconds accrue 2. The refill is also limited by the
    // room left: amount 95 of 100 with 10 accrued gives 5. A balance above the ceiling, say 120 of
    // 100, makes the room negative and the refill 0, never a deduction.
    r.refill = std::clamp<int64_t>(r.max - r.amount, 0, std::max<int64_t>(0, accrued));
    // Seconds per unit, at least 1, because a rate above 3600 would divide to 0 and break the
    // modulo below.
    int64_t period = std::max<int64_t>(1, 3600 / r.rate);
    // Time until the next unit: with a period of 60 and 150 seconds elapsed, 60 - 30 = 30. The
    // result lies between 1 and the period, so a unit just completed shows the full period.
    r.seconds = period - elapsed % period;
    return r;
}

static json::object CurrencyJson(const Backend::Regen& r, int64_t diff) {
    return json::object{{"amount", r.amount}, {"max", r.max},       {"refill_rate", r.rate},
                        {"diff", diff},       {"refill", r.refill}, {"seconds", r.seconds}};
}

ServerResponse Backend::GetCurrency(Call& c, const std::string& currency) {
    return Json(CurrencyJson(RegenState(c.db, c.userId, currency), 0));
}

// Moves the accrued refill into the balance. The amount is taken from the state read before the
// update, and the new stamp starts the count again, so the same span is not paid twice. The reply
// is read afresh and shows the new balance with diff as the amount collected.
ServerResponse Backend::RechargeCurrency(Call& c, const std::string& currency) {
    Regen before = RegenState(_db, c.userId, currency);
    int64_t diff = before.refill;
    _db.Prepare("UPDATE users SET " + currency + " = " + currency + " + ?1, " + currency +
                "_regen_at = ?2 WHERE id = ?3")
        .Bind(1, diff)
        .Bind(2, Now())
        .Bind(3, c.userId)
        .Run();
    return Json(CurrencyJson(RegenState(_db, c.userId, currency), diff));
}

// Sets the balance outright and leaves the regeneration stamp alone, so a refill already accrued
// can still be collected if there is room. The reported diff may be negative: from 500 to 200
// gives -300.
ServerResponse Backend::DebugSetCurrency(Call& c, const std::string& currency) {
    auto amount = RequiredInt(c.body, "amount", 0, 1000000000);
    if (!amount) return Bad("amount must be a JSON number");
    Regen before = RegenState(_db, c.userId, currency);
    _db.Prepare("UPDATE users SET " + currency + " = ?1 WHERE id = ?2").Bind(1, *amount).Bind(2, c.userId).Run();
    return Json(CurrencyJson(RegenState(_db, c.userId, currency), *amount - before.amount));
}

// Builds the reply for both advert calls. The differences come from the caller, since the row
// holds only the new balances. Nothing is recharged here; the callers run RechargeAds first so
// that the counter shown is current.
json::object Backend::AdsState(int64_t userId, int64_t coinsDiff, int64_t chipsDiff) {
    const json::object& ads = Section(_config, "ads");
    auto s = _db.Prepare("SELECT coins, chips, ads_counter, ads_last FROM users WHERE id = ?1");
    s.Bind(1, userId);
    s.Step();
    json::object data{{"coins", s.Int(0)},
                      {"chips", s.Int(1)},
                      {"coins_diff", coinsDiff},
                      {"chips_diff", chipsDiff},
                      {"ads_reward_value_coins", Num(ads, "value_coins")},
                      {"ads_reward_value_chips", Num(ads, "value_chips")},
                      {"ads_reward_recharge", Num(ads, "recharge_hours")},
                      {"ads_reward_last", DateText(s.Int(3))},
                      {"ads_reward_counter", s.Int(2)}};
    return json::object{{"data", std::move(data)}};
}

// The allowance comes back whole once the recharge time has passed since the last reward.
static void RechargeAds(Database& db, const json::object& ads, int64_t userId, int64_t now) {
    // The conditions sit in the update itself, so a counter above 0 is left as it is however long
    // ago the last reward was. With recharge_hours 4 the row changes from 14400 seconds after
    // ads_last on, and the counter is set to per_window, not raised by it.
    db.Prepare("UPDATE users SET ads_counter = ?1 WHERE id = ?2 AND ads_counter <= 0 AND ?3 - ads_last >= ?4")
        .Bind(1, Num(ads, "per_window"))
        .Bind(2, userId)
        .Bind(3, now)
        .Bind(4, Num(ads, "recharge_hours") * 3600)
        .Run();
}

ServerResponse Backend::GetAdsReward(Call& c) {
    RechargeAds(_db, Section(_config, "ads"), c.userId, Now());
    return Json(AdsState(c.userId, 0, 0));
}

// Grants one advert reward: recharge if due, check the counter, then credit and count down in one
// update. The stamp set with each reward means that the recharge time runs from the last advert
// watched, not from the first.
ServerResponse Backend::ObtainAdsReward(Call& c) {
    auto currency = c.body.Text("currency");
    if (!currency || (*currency != "0" && *currency != "1")) return Bad("currency must be 0 (coins) or 1 (chips)");
    const json::object& ads = Section(_config, "ads");
    // Needed before the counter is read, or a player whose waiting time is over would still be
    // refused.
    RechargeAds(_db, ads, c.userId, Now());
    auto s = _db.Prepare("SELECT ads_counter FROM users WHERE id = ?1");
    s.Bind(1, c.userId);
    if (!s.Step() || s.Int(0) <= 0) return Error(422, 0, "no advert rewards left", "limit");
    bool coins = *currency == "0";
    int64_t value = coins ? Num(ads, "value_coins") : Num(ads, "value_chips");
    // The column is one of two literals chosen here, so no request text enters the query.
    std::string column = coins ? "coins" : "chips";
    _db.Prepare("UPDATE users SET " + column + " = " + column +
                " + ?1, ads_counter = ads_counter - 1, ads_last = ?2 WHERE id = ?3")
        .Bind(1, value)
        .Bind(2, Now())
        .Bind(3, c.userId)
        .Run();
    return Json(AdsState(c.userId, coins ? value : 0, coins ? 0 : value));
}

ServerResponse Backend::GetAdsInfo(Call& c) {
    // A copy, so the two user fields added below do not end up in the shared configuration.
    json::object o = Section(_config, "ads_info");
    auto s = c.db.Prepare("SELECT games_count, has_payments FROM users WHERE id = ?1");
    s.Bind(1, c.userId);
    // A user without a row is reported with 0 games and no payments instead of an error.
    const bool found = s.Step();
    o["user_games_count"] = found ? s.Int(0) : 0;
    o["user_has_payments"] = found && s.Int(1) != 0;
    return Json(o);
}

ServerResponse Backend::DebugSetPayments(Call& c) {
    auto value = RequiredInt(c.body, "value", 0, 1);
    if (!value) return Bad("value must be 1 (has payments) or 0");
    _db.Prepare("UPDATE users SET has_payments = ?1 WHERE id = ?2").Bind(1, *value).Bind(2, c.userId).Run();
    return GetAdsInfo(c);
}

// Products hold the price, while the description lists hold what is delivered. The two are joined
// by the codename, which stands in store_specific_id here. The returned pointer leads into
// _catalogue and is valid only as long as that is not replaced; null means not found.
const json::object* Backend::FindStoreProduct(const std::string& codename) const {
    const json::value* products = _catalogue.as_object().if_contains("products");
    if (!products || !products->is_array()) return nullptr;
    for (const auto& p : products->as_array()) {
        const json::value* id = p.is_object() ? p.as_object().if_contains("store_specific_id") : nullptr;
        if (id && id->is_string() && id->as_string() == codename) return &p.as_object();
    }
    return nullptr;
}

// Searches the lists in the order below and returns the first match, so a codename should occur in
// one list only. category is written on success alone; callers that compare it start with an empty
// string. Like FindStoreProduct, it returns a pointer into _catalogue.
const json::object* Backend::FindDescription(const std::string& codename, std::string* category) const {
    // Left the key in the catalogue, right the category reported to callers. They differ for
    // gifts: the list is "gift", the category "profile_gift".
    static const std::pair<const char*, const char*> lists[] = {{"currency_pack", "currency_pack"},
                                                                {"booster", "booster"},
                                                                {"skin", "skin"},
                                                                {"cup", "cup"},
                                                                {"gift", "profile_gift"}};
    for (auto [key, name] : lists) {
        const json::value* list = _catalogue.as_object().if_contains(key);
        if (!list || !list->is_array()) continue;
        for (const auto& item : list->as_array()) {
            const json::value* code = item.is_object() ? item.as_object().if_contains("codename") : nullptr;
            if (code && code->is_string() && code->as_string() == codename) {
                if (category) *category = name;
                return &item.as_object();
            }
        }
    }
    return nullptr;
}

// Takes the amount only if the balance covers it. A false result means that nothing was changed,
// so callers can refuse without undoing anything. Negative amounts are rejected because they would
// add money.
bool Backend::Charge(int64_t userId, const std::string& currency, int64_t amount) {
    if (!IsCurrencyColumn(currency) || amount < 0) return false;
    // Test and deduction are one statement, so the balance cannot drop between them or fall below
    // 0. With 50 coins and a price of 80 no row matches and Changes() is 0. A price of 0 still
    // succeeds for an existing user.
    auto s = _db.Prepare("UPDATE users SET " + currency + " = " + currency + " - ?1 WHERE id = ?2 AND " + currency +
                         " >= ?1");
    s.Bind(1, amount).Bind(2, userId).Run();
    return _db.Changes() == 1;
}

// The currency a product is charged in: gems before chips before coins.
static std::pair<std::string, int64_t> PriceOf(const json::object& product) {
    // Only the first positive price counts; a product with 5 gems and 200 coins costs 5 gems. With
    // no positive price at all it becomes 0 coins, a free product that Charge accepts.
    if (Num(product, "price_gems") > 0) return {"gems", Num(product, "price_gems")};
    if (Num(product, "price_chips") > 0) return {"chips", Num(product, "price_chips")};
    return {"coins", std::max<int64_t>(0, Num(product, "price_coins"))};
}

static bool IsHidden(const json::object& item) {
    const json::value* h = item.if_contains("hidden");
    // An entry without the key counts as hidden, so a product must be opened for sale explicitly.
    // Text other than exactly "false" hides it as well.
    return !h || (h->is_bool() && h->as_bool()) || (h->is_string() && h->as_string() != "false");
}

// Buys a product for the user. All refusals come before or with the charge, and the delivery
// follows it, so a refused purchase has changed nothing. The category found in the catalogue
// decides which table receives the goods.
ServerResponse Backend::PurchaseInternal(Call& c) {
    auto codename = RequiredText(c.body, "product", 128);
    if (!codename) return Bad("product is required");
    const json::object* product = FindStoreProduct(*codename);
    std::string category;
    const json::object* item = FindDescription(*codename, &category);
    // The product needs both a price entry and a visible description. Profile gifts are excluded
    // because they need a receiver and a count, which PurchaseGift takes.
    if (!product || !item || IsHidden(*item) || category == "profile_gift")
        return Error(422, 6, "product not available");
    std::string itemId = IdText(*item, *codename);
    if (category == "skin") {
        auto owned = _db.Prepare("SELECT 1 FROM user_skins WHERE user_id = ?1 AND skin_id = ?2");
        owned.Bind(1, c.userId).Bind(2, itemId);
        if (owned.Step()) return Error(422, 6, "skin already owned");
        // A positive series_max limits the number of copies; 0 or less means no limit. series_sold
        // from the catalogue is added to the rows here: with a maximum of 14, 10 sold there and 3
        // here, one more can be bought, and after it the series is sold out.
        int64_t seriesMax = Num(*item, "series_max");
        if (seriesMax > 0) {
            auto sold = _db.Prepare("SELECT COUNT(*) FROM user_skins WHERE skin_id = ?1");
            sold.Bind(1, itemId);
            if (sold.Step() && sold.Int(0) + Num(*item, "series_sold") >= seriesMax)
                return Error(422, 6, "series sold out");
        }
    }
    auto [currency, price] = PriceOf(*product);
    // The last check and the first write in one. Nothing may be delivered before it succeeds.
    if (!Charge(c.userId, currency, price)) return Error(422, 5, "not enough " + currency);

    if (category == "currency_pack") {
        _db.Prepare("UPDATE users SET coins = coins + ?1, chips = chips + ?2, gems = gems + ?3 WHERE id = ?4")
            .Bind(1, Num(*item, "coins"))
            .Bind(2, Num(*item, "chips"))
            .Bind(3, Num(*item, "gems"))
            .Bind(4, c.userId)
            .Run();
    } else if (category == "skin") {
        auto series = _db.Prepare("SELECT COUNT(*) FROM user_skins WHERE skin_id = ?1");
        series.Bind(1, itemId);
        // The buyer gets the next number in the series: 10 sold in the catalogue and 3 rows give
        // 14. It must be counted before the insert below, or the buyer's own row would be
        // included. A skin without a limit is stored with 0.
        int64_t num = series.Step() ? series.Int(0) + Num(*item, "series_sold") + 1 : 1;
        _db.Prepare("INSERT INTO user_skins (user_id, skin_id, series_num) VALUES (?1, ?2, ?3)")
            .Bind(1, c.userId)
            .Bind(2, itemId)
            .Bind(3, Num(*item, "series_max") > 0 ? num : 0)
            .Run();
    } else if (category == "booster") {
        // The duration is in hours and the end date in seconds: 24 gives now + 86400. A duration
        // of 0 or less stores 0 in place of an end date.
        int64_t duration = Num(*item, "duration");
        _db.Prepare("INSERT INTO user_boosters (user_id, booster_id, size, end_date) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, c.userId)
            .Bind(2, itemId)
            .Bind(3, Num(*item, "size"))
            .Bind(4, duration > 0 ? Now() + duration * 3600 : 0)
            .Run();
    } else if (category == "cup") {
        _db.Prepare("INSERT OR IGNORE INTO user_cups (user_id, cup_id, obtained_at) VALUES (?1, ?2, ?3)")
            .Bind(1, c.userId)
            .Bind(2, itemId)
            .Bind(3, Now())
            .Run();
    }
    return Json(json::object{{"status", "ok"}, {"product", *codename}});
}

// Adds up the hours of count equal gifts. The first counts in full, later ones at a percentage
// that depends on their position, and the sum is cut to whole days. With a single duration of 24,
// border_1 5 and coeff_1 50, three gifts give 24 + 12 + 12 = 48 hours.
int64_t Backend::GiftDurationHours(int64_t count, int64_t singleDuration) const {
    const json::object& p = Section(_config, "profile_gifts");
    // Single precision, as the client computes the duration it shows.
    float total = 0;
    for (int64_t i = 1; i <= count; ++i) {
        // Once the sum is past 90 days, each further gift adds exactly one day, whatever its own
        // duration. The test comes first, so it also overrides the percentages below.
        if (total / 24 > 90) {
            total += 24;
        } else if (i == 1) {
            total += static_cast<float>(singleDuration);
        } else {
            // The borders are exclusive: with border_1 5, gifts 2 to 4 use coeff_1 and the fifth
            // already uses the next one.
            int64_t coeff = i < Num(p, "border_1")   ? Num(p, "coeff_1")
                            : i < Num(p, "border_2") ? Num(p, "coeff_2")
                                                     : Num(p, "coeff_3");
            total += static_cast<float>(coeff) / 100.0f * static_cast<float>(singleDuration);
        }
    }
    // Part days are dropped: 60 hours are 2.5 days and become 48, and a sum below 24 becomes 0.
    return static_cast<int64_t>(std::floor(total / 24)) * 24;
}

// Checks the form of the request and leaves the rules of giving to SendProfileGift, which
// TableGift uses too. The outcome is turned into an error or a reply with the duration.
ServerResponse Backend::PurchaseGift(Call& c) {
    auto codename = RequiredText(c.body, "product", 128);
    auto receiverText = RequiredText(c.body, "receiver_id", 20);
    auto count = RequiredInt(c.body, "count", 1, 100000);
    // Each flag must be sent as "1" or "0". Absent or other text gives nullopt, which the check
    // below treats as a bad request, so a flag is not silently taken as false.
    auto flag = [&](const char* name) -> std::optional<bool> {
        auto v = c.body.Text(name);
        if (!v || (*v != "1" && *v != "0")) return std::nullopt;
        return *v == "1";
    };
    auto priv = flag("private"), anon = flag("anon"), friendRequest = flag("friend_request");
    if (!codename || !receiverText || !count || !priv || !anon || !friendRequest)
        return Bad("product, receiver_id, count, private, anon and friend_request are required");
    auto receiver = ParseId(*receiverText);
    if (!receiver) return Error(404, 0, "receiver not found");
    const GiftOutcome sent = SendProfileGift(c.userId, *receiver, *codename, *count, *priv, *anon, *friendRequest);
    if (sent.status != 200) return Error(sent.status, sent.code, sent.text);
    return Json(json::object{{"status", "ok"}, {"duration_hours", sent.durationHours}});
}

Backend::GiftOutcome Backend::TableGift(int64_t sender, int64_t receiver, const std::string& codename, int64_t count,
                                        bool priv, bool anon, bool friendRequest) {
    // This entry does not come through a REST call, so it takes the lock itself. SendProfileGift
    // does not lock and relies on its caller for that.
    std::lock_guard lock(_mutex);
    // The charge and the gift land together, as for a gift bought over REST.
    if (!BeginWrites()) return GiftOutcome{503, 0, "database unavailable", {}, 0};
    // A refusal is committed as well, which is harmless: SendProfileGift returns its failures
    // before any row has changed. If the commit fails, the 500 replaces a success, so the caller
    // does not report a gift that was not stored.
    GiftOutcome outcome = SendProfileGift(sender, receiver, codename, count, priv, anon, friendRequest);
    if (!CommitWrites()) return GiftOutcome{500, 0, "the gift could not be stored", {}, 0};
    return outcome;
}

// Order matters here: receiver, block and catalogue are checked first, then the count, then the
// sender is charged, and only after that the gift is written and announced. Nothing after the
// charge refuses the gift.
Backend::GiftOutcome Backend::SendProfileGift(int64_t sender, int64_t receiver, const std::string& codename,
                                              int64_t count, bool priv, bool anon, bool friendRequest) {
    // Failures carry a duration of 0. The currency is filled in only when the balance is too low,
    // so that the caller can tell which one is missing.
    auto fail = [](int status, int code, std::string text, std::string currency = {}) {
        return GiftOutcome{status, code, std::move(text), std::move(currency), 0};
    };
    if (!UserExists(_db, receiver)) return fail(404, 0, "receiver not found");
    if (receiver == sender) return fail(422, 0, "gifts go to other players");
    if (IsBlocked(receiver, sender)) return fail(403, 0, "receiver blocked you");
    std::string category;
    const json::object* item = FindDescription(codename, &category);
    const json::object* product = FindStoreProduct(codename);
    if (!item || !product || category != "profile_gift" || IsHidden(*item)) return fail(422, 6, "gift not available");

    auto [currency, unit] = PriceOf(*product);
    const json::object& params = Section(_config, "profile_gifts");
    // The limits depend on the currency of the price: a gift priced in gems is checked against
    // min_count_gems and max_count_gems. Both ends are allowed.
    int64_t minCount = Num(params, ("min_count_" + currency).c_str(), 1);
    int64_t maxCount = Num(params, ("max_count_" + currency).c_str(), 1);
    if (count < minCount || count > maxCount) return fail(400, 0, "count outside the allowed range");
    // The price is for all pieces together: 3 gifts at 20 cost 60, taken at once or not at all.
    if (!Charge(sender, currency, unit * count)) return fail(422, 5, "not enough " + currency, currency);

    int64_t now = Now();
    int64_t hours = GiftDurationHours(count, Num(*item, "duration"));
    _db.Prepare(
           "INSERT INTO profile_gifts (user_id, gift_id, sender_id, count, private, anon, inserted_at, expires_on) "
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .Bind(1, receiver)
        .Bind(2, IdText(*item, codename))
        .Bind(3, sender)
        .Bind(4, count)
        .Bind(5, priv ? 1 : 0)
        .Bind(6, anon ? 1 : 0)
        .Bind(7, now)
        .Bind(8, now + hours * 3600)
        .Run();
    if (friendRequest) {
        // The smaller id goes first, so a pair has one form whoever asks: users 12 and 5 are
        // stored as 5 and 12. The sender is kept in action_user, since the order no longer shows
        // who asked.
        int64_t one = std::min(sender, receiver), two = std::max(sender, receiver);
        _db.Prepare(
               "INSERT OR IGNORE INTO friendships (user_one, user_two, status, action_user) VALUES (?1, ?2, 0, ?3)")
            .Bind(1, one)
            .Bind(2, two)
            .Bind(3, sender)
            .Run();
        // Zero changes mean that the insert was ignored because the pair already has a row. Then
        // no request is announced, and LastInsertId would not belong to this pair.
        if (_db.Changes() > 0)
            Tell({.kind = UserActivity::Kind::FriendRequest,
                  .actor = sender,
                  .target = receiver,
                  .relationshipId = _db.LastInsertId()});
    }
    Tell({.kind = UserActivity::Kind::ProfileGift,
          .actor = sender,
          .target = receiver,
          .giftCodename = codename,
          .count = count,
          .anon = anon,
          .isPrivate = priv});
    return GiftOutcome{200, 0, {}, currency, hours};
}

// Pays out a chat gift to its recipient once. The obtained mark is checked and then set before the
// balances are raised, so a second request is refused.
ServerResponse Backend::ObtainGift(Call& c) {
    auto id = ParseId(c.body.Text("gift_id").value_or(""));
    if (!id) return Bad("gift_id must be an id");
    auto s = _db.Prepare("SELECT codename, recipient_id, obtained FROM chat_gifts WHERE id = ?1");
    s.Bind(1, *id);
    if (!s.Step()) return Error(404, 0, "gift not found");
    if (s.Int(1) != c.userId) return Error(403, 0, "not your gift");
    if (s.Int(2) != 0) return Error(422, 0, "gift already obtained");
    // A codename that the catalogue does not know gives null; the gift is then marked as obtained
    // without any credit.
    const json::object* item = FindDescription(s.Text(0), nullptr);
    _db.Prepare("UPDATE chat_gifts SET obtained = 1 WHERE id = ?1").Bind(1, *id).Run();
    if (item)
        _db.Prepare("UPDATE users SET coins = coins + ?1, chips = chips + ?2, gems = gems + ?3 WHERE id = ?4")
            .Bind(1, Num(*item, "coins"))
            .Bind(2, Num(*item, "chips"))
            .Bind(3, Num(*item, "gems"))
            .Bind(4, c.userId)
            .Run();
    Tell({.kind = UserActivity::Kind::GiftObtained, .actor = c.userId, .giftId = *id});
    return Json(json::object{{"status", "ok"}});
}

ServerResponse Backend::GetUserBoosters(Call& c) {
    json::array data;
    auto s = c.db.Prepare("SELECT active, size, end_date, booster_id, slot, id FROM user_boosters WHERE user_id = ?1");
    s.Bind(1, c.userId);
    while (s.Step())
        data.push_back(json::object{{"active", s.Int(0)},
                                    {"size", s.Int(1)},
                                    {"end_date", DateText(s.Int(2))},
                                    {"booster_id", s.Text(3)},
                                    {"slot", s.Int(4)}});
    return Json(json::object{{"data", std::move(data)}});
}

// Puts an owned booster into one of the slots 0 to 2. Ownership is checked before the slot is
// cleared, so a refused request leaves the installed booster in place.
ServerResponse Backend::InstallBooster(Call& c) {
    auto slot = RequiredInt(c.body, "slot", 0, 2);
    auto booster = RequiredText(c.body, "booster_id", 64);
    if (!slot || !booster) return Bad("slot (0 to 2) and booster_id are required");
    // Several rows can hold the same booster, one per purchase. Only one that is not active is
    // taken, and its row id is kept so that the update below touches that copy alone.
    auto owned =
        _db.Prepare("SELECT id FROM user_boosters WHERE user_id = ?1 AND booster_id = ?2 AND active = 0 LIMIT 1");
    owned.Bind(1, c.userId).Bind(2, *booster);
    if (!owned.Step()) return Error(403, 0, "booster not owned");
    int64_t rowId = owned.Int(0);
    // Frees the slot first, so two boosters are not active in it together. The one removed goes
    // back to slot -1 and can be installed again.
    _db.Prepare("UPDATE user_boosters SET active = 0, slot = -1 WHERE user_id = ?1 AND slot = ?2")
        .Bind(1, c.userId)
        .Bind(2, *slot)
        .Run();
    _db.Prepare("UPDATE user_boosters SET active = 1, slot = ?1 WHERE id = ?2").Bind(1, *slot).Bind(2, rowId).Run();
    return GetUserBoosters(c);
}

ServerResponse Backend::GetUserSkins(Call& c) {
    json::array data;
    auto s = c.db.Prepare("SELECT skin_id, series_num FROM user_skins WHERE user_id = ?1");
    s.Bind(1, c.userId);
    while (s.Step()) data.push_back(json::object{{"skin_id", s.Text(0)}, {"series_num", s.Int(1)}});
    return Json(json::object{{"data", std::move(data)}});
}

ServerResponse Backend::SetAvatarFrame(Call& c) {
    auto skin = RequiredText(c.body, "skin_id", 64);
    if (!skin) return Bad("skin_id is required");
    // "-1" is stored without an ownership check; any other id must be among the user's skins.
    if (*skin != "-1") {
        auto s = _db.Prepare("SELECT 1 FROM user_skins WHERE user_id = ?1 AND skin_id = ?2");
        s.Bind(1, c.userId).Bind(2, *skin);
        if (!s.Step()) return Error(403, 0, "skin not owned");
    }
    _db.Prepare("UPDATE users SET avatar_frame_id = ?1 WHERE id = ?2").Bind(1, *skin).Bind(2, c.userId).Run();
    json::object data{{"user_id", std::to_string(c.userId)}, {"avatar_frame_id", *skin}};
    return Json(json::object{{"data", std::move(data)}});
}

// Without user_id it lists the caller's own gifts. A user_id that is present but unreadable is an
// error and does not fall back to the caller.
ServerResponse Backend::ProfileGiftsList(Call& c) {
    int64_t target = c.userId;
    if (c.query.Has("user_id")) {
        auto id = ParseId(c.query.Text("user_id").value_or(""));
        if (!id) return Bad("user_id must be an id");
        target = *id;
    }
    if (!UserExists(c.db, target, target == c.userId)) return Error(404, 0, "user not found");
    // Takes the list from the full profile, with the caller passed as viewer, so both replies show
    // the same gifts in the same form.
    json::object profile = ProfileJson(c.db, target, c.userId, false);
    return Json(json::object{{"data", profile["user_gifts"]}});
}

// The user_id of a gift row is its receiver, so only the receiver can delete it, not the sender.
// An unknown id gives 404 and another user's gift 403.
ServerResponse Backend::ProfileGiftsDelete(Call& c) {
    auto id = ParseId(c.body.Text("user_gift_id").value_or(""));
    if (!id) return Bad("user_gift_id must be an id");
    auto s = _db.Prepare("SELECT user_id FROM profile_gifts WHERE id = ?1");
    s.Bind(1, *id);
    if (!s.Step()) return Error(404, 0, "gift not found");
    if (s.Int(0) != c.userId) return Error(403, 0, "not your gift");
    _db.Prepare("DELETE FROM profile_gifts WHERE id = ?1").Bind(1, *id).Run();
    return Json(json::object{{"status", "ok"}});
}

// Sends the same section that SendProfileGift and GiftDurationHours read, so a client can work out
// limits and durations from the values used here.
ServerResponse Backend::ProfileGiftsParams(Call&) {
    return Json(Section(_config, "profile_gifts"));
}

}  // namespace zavik::server
