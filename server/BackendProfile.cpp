// Profiles, ratings, hall of fame, tops, search and profile edits of the local backend.
#include "server/Backend.h"

#include "server/Crypto.h"
#include "server/JsonFields.h"

#include <boost/json.hpp>

namespace zavik::server {

namespace json = boost::json;

// A missing row gives false, and so does a nonzero delete_status unless includeDeleted is set. The
// profile handlers pass target == c.userId there, so a user marked deleted can still read their
// own data while everyone else gets a 404.
bool Backend::UserExists(Database& db, int64_t userId, bool includeDeleted) {
    auto s = db.Prepare("SELECT delete_status FROM users WHERE id = ?1");
    s.Bind(1, userId);
    return s.Step() && (includeDeleted || s.Int(0) == 0);
}

// Walks the ladder in order and returns the zero-based position of the first league whose min and
// max, both inclusive, hold the rating. Without a ladder array the answer is 0.
int Backend::LeagueOf(int rating) const {
    const json::value* ladder = _config.if_contains("ladder");
    if (!ladder || !ladder->is_array()) return 0;
    int index = 0;
    for (const auto& league : ladder->as_array()) {
        if (league.is_object() && rating >= league.as_object().at("min").to_number<int>() &&
            rating <= league.as_object().at("max").to_number<int>())
            return index;
        // Counted for entries that are not objects too, so the result stays a real array position.
        // DivisionOf uses it directly as a subscript.
        ++index;
    }
    // A rating that no range holds lands in the last league. With seven leagues the loop ends at
    // index 7 and the answer is 6; an empty ladder gives 0.
    return index > 0 ? index - 1 : 0;
}

// Finds the league first, then looks for the rating among that league's divisions. The result is
// the division's own "index" field, not its position in the array, and 0 when nothing matches.
int Backend::DivisionOf(int rating) const {
    const json::value* ladder = _config.if_contains("ladder");
    int league = LeagueOf(rating);
    // The size check also covers an empty ladder, for which LeagueOf returns 0 although there is
    // no element 0 to read.
    if (!ladder || !ladder->is_array() || league >= static_cast<int>(ladder->as_array().size())) return 0;
    const json::value* divisions = ladder->as_array()[league].as_object().if_contains("divisions");
    if (!divisions || !divisions->is_array()) return 0;
    for (const auto& d : divisions->as_array())
        if (rating >= d.as_object().at("min").to_number<int>() && rating <= d.as_object().at("max").to_number<int>())
            return d.as_object().at("index").to_number<int>();
    return 0;
}

// Builds the user object that nearly all handlers here answer with. An unknown id gives an empty
// object, and delete_status is not looked at, so callers filter deleted users first. viewerId
// decides which fields are private; light stops before the queries for rank, cups, boosters, gifts
// and friendship.
json::object Backend::ProfileJson(Database& db, int64_t userId, int64_t viewerId, bool light) {
    json::object o;
    auto s = db.Prepare(
        "SELECT username, country, payed_group, rating, rating_diff, games_count, wins_count, league, division, "
        "selected_cup_id, avatar, avatar_thumb, coins, chips, gems, avatar_frame_id, username_changes, "
        "invite_allowed, friends_allowed, messages_allowed, email, uuid FROM users WHERE id = ?1");
    s.Bind(1, userId);
    if (!s.Step()) return o;
    bool own = userId == viewerId;
    int rating = static_cast<int>(s.Int(3));
    o["id"] = std::to_string(userId);
    o["username"] = s.Text(0);
    o["country"] = s.Text(1);
    o["payed_group"] = s.Int(2);
    o["rating"] = rating;
    o["rating_diff"] = s.Int(4);
    o["games_count"] = s.Int(5);
    o["wins_count"] = s.Int(6);
    // League and division are the stored columns, not worked out from the rating here, so code
    // that changes a rating has to update all three together, as DebugSetRating does.
    o["league"] = s.Int(7);
    o["division"] = s.Int(8);
    o["selected_cup_id"] = s.Text(9);
    o["avatar"] = s.Text(10);
    o["avatar_thumb"] = s.Text(11);
    o["avatar_frame_id"] = s.Text(15);
    o["status"] = "offline";
    // Balances, the rename counter, privacy switches and linked logins go only to the user
    // themselves.
    if (own) {
        o["coins"] = s.Int(12);
        o["chips"] = s.Int(13);
        o["gems"] = s.Int(14);
        o["username_changes_count"] = s.Int(16);
        o["is_invite_game_allowed"] = s.Int(17) != 0;
        o["is_friends_allowed"] = s.Int(18) != 0;
        o["is_messages_allowed"] = s.Int(19) != 0;
        // For email and uuid only their presence is told, never the value.
        o["auth_email"] = !s.IsNull(20);
        o["auth_uuid"] = !s.IsNull(21);
        // One lookup per provider, giving keys such as auth_vk; a provider without an identities
        // row comes out as false, so the key is present either way.
        for (const char* p : {"gpg", "gc", "vk", "ok", "fb", "apple"}) {
            auto q = db.Prepare("SELECT 1 FROM identities WHERE user_id = ?1 AND provider = ?2");
            q.Bind(1, userId).Bind(2, p);
            o[std::string("auth_") + p] = q.Step();
        }
    }
    // The promotion series under way, if any; relegation series are not played here.
    auto promo = db.Prepare("SELECT size, history, wins, losses FROM promo_series WHERE user_id = ?1");
    promo.Bind(1, userId);
    const bool inSeries = promo.Step();
    json::array history;
    // The history column holds JSON text. Text that does not parse, or is not an array, leaves the
    // list empty and does not fail the whole profile.
    if (inSeries) {
        boost::system::error_code ec;
        json::value h = json::parse(promo.Text(1), ec);
        if (!ec && h.is_array()) history = h.as_array();
    }
    // The promotion keys are sent without a series too, as false, zeros and an empty list. The
    // columns are read only when Step found a row.
    o["promo_game"] = inSeries;
    o["promo_size"] = inSeries ? promo.Int(0) : 0;
    o["promo_history"] = std::move(history);
    o["promo_win_count"] = inSeries ? promo.Int(2) : 0;
    o["promo_loose_count"] = inSeries ? promo.Int(3) : 0;
    o["deflation_game"] = false;
    o["deflation_size"] = 0;
    o["deflation_series"] = 0;
    const json::value* ladder = _config.if_contains("ladder");
    // Read again from the first statement, which must therefore still stand on its row here and at
    // the rank query below.
    int league = static_cast<int>(s.Int(7));
    // A stored league beyond the end of the configured ladder leaves league_details out instead of
    // reading past the array.
    if (ladder && ladder->is_array() && league < static_cast<int>(ladder->as_array().size()))
        o["league_details"] = ladder->as_array()[league];
    if (light) return o;

    // Rank inside the division: how many players of the same league and division rate higher.
    auto rank = db.Prepare(
        "SELECT COUNT(*) FROM users WHERE league = ?1 AND division = ?2 AND rating > ?3 AND delete_status = 0");
    // The comparison is strict, so the rank starts at 0 and equal ratings share it: 1500, 1400,
    // 1400 give 0, 1, 1.
    rank.Bind(1, league).Bind(2, s.Int(8)).Bind(3, rating);
    if (rank.Step()) o["division_rank"] = rank.Int(0);

    json::array cups;
    auto cq = db.Prepare("SELECT cup_id, obtained_at FROM user_cups WHERE user_id = ?1");
    cq.Bind(1, userId);
    while (cq.Step()) cups.push_back(json::object{{"cup_id", cq.Text(0)}, {"obtained_at", DateText(cq.Int(1))}});
    o["cups"] = std::move(cups);
    o["achievements"] = json::array();
    o["achievement_counters"] = json::array();

    json::array boosters;
    // Boosters past their end_date are listed as well; unlike the gifts below, this query has no
    // time filter.
    auto bq = db.Prepare("SELECT active, size, end_date, booster_id FROM user_boosters WHERE user_id = ?1");
    bq.Bind(1, userId);
    while (bq.Step())
        boosters.push_back(json::object{
            {"active", bq.Int(0)}, {"size", bq.Int(1)}, {"end_date", DateText(bq.Int(2))}, {"booster_id", bq.Text(3)}});
    o["boosters"] = std::move(boosters);

    json::array gifts;
    auto gq = db.Prepare(
        "SELECT id, gift_id, sender_id, expires_on, inserted_at, count, private, anon FROM profile_gifts "
        "WHERE user_id = ?1 AND expires_on > ?2 ORDER BY inserted_at DESC");
    // Gifts whose expires_on has been reached drop out at read time; no row is deleted here.
    gq.Bind(1, userId).Bind(2, Now());
    int giftCount = 0;
    while (gq.Step()) {
        bool priv = gq.Int(6) != 0, anon = gq.Int(7) != 0;
        // A private gift is shown to, and counted for, its receiver only; an anonymous one names
        // no sender, to the receiver neither.
        if (priv && !own) continue;
        // Counts gift rows, not the sum of their count fields, so it equals the length of
        // user_gifts.
        ++giftCount;
        json::object g{{"id", std::to_string(gq.Int(0))},
                       {"user_id", std::to_string(userId)},
                       {"gift_id", gq.Text(1)},
                       {"expires_on", DateText(gq.Int(3))},
                       {"inserted_at", DateText(gq.Int(4))},
                       {"count", gq.Int(5)},
                       {"private", priv},
                       {"anon", anon}};
        // The key stays in place for an anonymous gift, with an empty text as its value.
        g["sender_id"] = anon ? std::string() : std::to_string(gq.Int(2));
        gifts.push_back(std::move(g));
    }
    o["user_gifts"] = std::move(gifts);
    o["user_gifts_count"] = giftCount;

    if (!own && viewerId > 0) {
        // The lookup expects one friendships row per pair with the smaller id in user_one. Viewer
        // 9 looking at user 4 and viewer 4 looking at user 9 both search for (4, 9). Without a row
        // the relationship keys are left out.
        int64_t one = std::min(userId, viewerId), two = std::max(userId, viewerId);
        auto f = db.Prepare("SELECT id, status, action_user FROM friendships WHERE user_one = ?1 AND user_two = ?2");
        f.Bind(1, one).Bind(2, two);
        if (f.Step()) {
            o["relationship_id"] = std::to_string(f.Int(0));
            o["relationship_status"] = f.Int(1);
            o["relationship_action_user_id"] = std::to_string(f.Int(2));
        }
    }
    return o;
}

ServerResponse Backend::GetClientSettings(Call&) {
    json::object o;
    o["data"] = Setting("client_settings");
    return Json(o);
}

// Without an id the caller's own profile is returned. An id that is present but does not parse is
// an error and does not fall back to the caller.
ServerResponse Backend::GetRating(Call& c, bool light) {
    int64_t target = c.userId;
    if (c.query.Has("id")) {
        auto id = ParseId(c.query.Text("id").value_or(""));
        if (!id) return Bad("id must be a user id");
        target = *id;
    }
    if (!UserExists(c.db, target, target == c.userId)) return Error(404, 0, "user not found");
    return Json(ProfileJson(c.db, target, c.userId, light));
}

// Picks its target by the same rules as GetRating and returns the whole history, oldest entry
// first.
ServerResponse Backend::GetRatingHistory(Call& c) {
    int64_t target = c.userId;
    if (c.query.Has("id")) {
        auto id = ParseId(c.query.Text("id").value_or(""));
        if (!id) return Bad("id must be a user id");
        target = *id;
    }
    if (!UserExists(c.db, target, target == c.userId)) return Error(404, 0, "user not found");
    json::array data;
    auto s = c.db.Prepare(
        "SELECT rating, win_count, loose_count, inserted_at FROM rating_history WHERE user_id = ?1 "
        "ORDER BY inserted_at");
    s.Bind(1, target);
    while (s.Step())
        data.push_back(json::object{{"rating", s.Int(0)},
                                    {"win_count", s.Int(1)},
                                    {"loose_count", s.Int(2)},
                                    {"inserted_at", DateText(s.Int(3))}});
    return Json(json::object{{"data", std::move(data)}});
}

// Answers with two slices of one division's ranking: the first ten players, and up to eleven
// around the caller's place.
ServerResponse Backend::GetHall(Call& c) {
    auto league = RequiredInt(c.query, "league", 0, 6);
    auto division = RequiredInt(c.query, "division", 0, 100);
    if (!league || !division) return Bad("league and division must be numbers");
    // Ties in rating are settled by id, which gives a fixed order, so LIMIT and OFFSET cut the
    // same ranking on each call.
    auto list = [&](int limit, int offset) {
        json::array a;
        auto s = c.db.Prepare(
            "SELECT id FROM users WHERE league = ?1 AND division = ?2 AND delete_status = 0 "
            "ORDER BY rating DESC, id LIMIT ?3 OFFSET ?4");
        s.Bind(1, *league).Bind(2, *division).Bind(3, limit).Bind(4, offset);
        // Each entry travels as the text of a whole user object.
        while (s.Step()) a.push_back(json::string(json::serialize(ProfileJson(c.db, s.Int(0), c.userId, true))));
        return a;
    };
    // The caller's own segment: the players around them in the same division.
    auto me = c.db.Prepare(
        "SELECT COUNT(*) FROM users u, users me WHERE me.id = ?1 AND u.league = ?2 AND u.division = ?3 "
        "AND u.delete_status = 0 AND (u.rating > me.rating OR (u.rating = me.rating AND u.id < me.id))");
    me.Bind(1, c.userId).Bind(2, *league).Bind(3, *division);
    int position = me.Step() ? static_cast<int>(me.Int(0)) : 0;
    // Position 12 starts the segment at offset 7, so its first rank is 8 and the caller, ranked
    // 13, is the sixth of eleven. Near the top, position 3 is held at offset 0.
    int segmentStart = std::max(0, position - 5);
    json::object o;
    o["top_first_rank"] = 1;
    o["top"] = list(10, 0);
    o["segment_first_rank"] = segmentStart + 1;
    o["segment"] = list(11, segmentStart);
    o["ladder_details"] = json::object{{"leagues", Setting("ladder")}};
    return Json(o);
}

// The twenty highest rated users across all leagues, each as serialized text like the hall
// entries. The temporary tops are an empty list.
ServerResponse Backend::GetTops(Call& c) {
    json::array ladder;
    auto s = c.db.Prepare("SELECT id FROM users WHERE delete_status = 0 ORDER BY rating DESC, id LIMIT 20");
    while (s.Step()) ladder.push_back(json::string(json::serialize(ProfileJson(c.db, s.Int(0), c.userId, true))));
    json::object data;
    data["temporary_tops"] = json::array();
    data["ladder_top"] = std::move(ladder);
    return Json(json::object{{"data", std::move(data)}});
}

// Searches loosely by term, or exactly by user_id or username; term wins when both kinds are sent.
// The results are light profiles.
ServerResponse Backend::UsersSearch(Call& c) {
    json::array users;
    auto add = [&](Statement& s) {
        while (s.Step()) users.push_back(ProfileJson(c.db, s.Int(0), c.userId, true));
    };
    if (c.query.Has("term")) {
        auto term = c.query.Text("term").value_or("");
        if (term.empty() || term.size() > 64) return Bad("term must be 1 to 64 characters");
        std::string pattern;
        // Escapes the LIKE wildcards, so 50%_a is searched as 50\%\_a. Without this a term of %
        // would match every user. The backslash is escaped too, because the query names it as the
        // escape character.
        for (char ch : term) {
            if (ch == '%' || ch == '_' || ch == '\\') pattern.push_back('\\');
            pattern.push_back(ch);
        }
        // The name may hold the term anywhere, but the id must equal it whole: 12 finds user 12
        // and not user 123.
        auto s = c.db.Prepare(
            "SELECT id FROM users WHERE delete_status = 0 AND (username LIKE ?1 ESCAPE '\\' OR CAST(id AS TEXT) = ?2) "
            "ORDER BY rating DESC LIMIT 50");
        s.Bind(1, "%" + pattern + "%").Bind(2, term);
        add(s);
    } else if (c.query.Has("user_id") || c.query.Has("username")) {
        // Either field is enough. A missing one is bound as empty text, which no numeric id
        // equals.
        auto userId = c.query.Text("user_id").value_or("");
        auto username = c.query.Text("username").value_or("");
        if (userId.size() > 20 || username.size() > 64) return Bad("user_id or username too long");
        auto s = c.db.Prepare(
            "SELECT id FROM users WHERE delete_status = 0 AND (CAST(id AS TEXT) = ?1 OR username = ?2) LIMIT 50");
        s.Bind(1, userId).Bind(2, username);
        add(s);
    } else {
        return Bad("term, or user_id and username, are required");
    }
    return Json(json::object{{"data", std::move(users)}});
}

// Looks up users by a list of uuids. Unknown ones are skipped, so the answer can be shorter than
// the request and positions do not correspond.
ServerResponse Backend::UsersUuids(Call& c) {
    const RequestField* f = c.body.Find("uuids");
    if (!c.body.IsJson() || !f || f->kind != RequestField::Kind::Other) return Bad("uuids must be a list");
    boost::system::error_code ec;
    // The list arrives as raw JSON text in the field's value and is parsed a second time here.
    json::value list = json::parse(f->value, ec);
    if (ec || !list.is_array() || list.as_array().size() > 50) return Bad("uuids must be a list of at most 50");
    json::array data;
    for (const auto& u : list.as_array()) {
        // One bad element fails the whole request, even when earlier ones were already found.
        if (!u.is_string() || u.as_string().size() > 64) return Bad("uuids must be texts");
        auto s = c.db.Prepare("SELECT id FROM users WHERE uuid = ?1 AND delete_status = 0");
        // The uuid column is matched against the SHA-256 hex of the sent text, so a plain uuid
        // would find nothing.
        s.Bind(1, crypto::Sha256Hex(std::string(u.as_string())));
        // Viewer 0 stands for nobody, so the private fields stay out even if the caller sends
        // their own uuid.
        if (s.Step()) data.push_back(ProfileJson(c.db, s.Int(0), 0, true));
    }
    return Json(json::object{{"data", std::move(data)}});
}

// Takes either an uploaded file, which is stored in the pictures table, or the address of an
// existing picture. Both paths end in one address written to the user row.
ServerResponse Backend::UpdateAvatar(Call& c) {
    const RequestField* f = c.body.Find("avatar");
    if (!f) return Bad("avatar is required");
    std::string address;
    if (f->kind == RequestField::Kind::File) {
        static const std::string png("\x89PNG\r\n\x1a\n", 8);
        // The format is told from the leading bytes: the eight-byte PNG signature, or FF D8 for
        // JPEG. The length test comes before the indexing, and the casts matter because a signed
        // char holding 0xFF would compare as -1.
        bool picture =
            f->value.rfind(png, 0) == 0 || (f->value.size() > 3 && static_cast<unsigned char>(f->value[0]) == 0xFF &&
                                            static_cast<unsigned char>(f->value[1]) == 0xD8);
        if (!picture || f->value.size() > 1024 * 1024) return Bad("avatar must be a picture of at most 1 MiB");
        // The random part gives each upload a new name, so the address changes with the picture.
        // The ending is .png for a JPEG too; GetPicture goes by the bytes instead.
        std::string name = "avatars/" + std::to_string(c.userId) + "-" + crypto::RandomHex(6) + ".png";
        // Stored before the user row is updated, so the profile does not point to a picture that
        // failed to save. The name lacks the "pictures/" prefix, which GetPicture cuts off before
        // its lookup.
        _db.Prepare("INSERT INTO pictures (name, bytes) VALUES (?1, ?2)").Bind(1, name).BindBlob(2, f->value).Run();
        address = "pictures/" + name;
    } else if (f->kind == RequestField::Kind::Text) {
        // A picture address: one of ours, or one of the catalogue's avatars.
        if (f->value.empty() || f->value.size() > 512) return Bad("avatar address too long");
        bool ours = f->value.rfind("pictures/", 0) == 0 && f->value.find("..") == std::string::npos;
        bool web = f->value.rfind("https://", 0) == 0 || f->value.rfind("http://", 0) == 0;
        if (!ours && !web) return Bad("avatar must be a picture address");
        address = f->value;
    } else {
        return Bad("avatar must be an address or a file");
    }
    // ?1 appears twice, so a single bind sets both the avatar and its thumbnail to the same
    // address.
    _db.Prepare("UPDATE users SET avatar = ?1, avatar_thumb = ?1 WHERE id = ?2")
        .Bind(1, address)
        .Bind(2, c.userId)
        .Run();
    return Json(ProfileJson(_db, c.userId, c.userId, false));
}

// The change counter rises with each accepted request, even when the name is the same as before.
ServerResponse Backend::UpdateUsername(Call& c) {
    auto name = RequiredText(c.body, "username", 32);
    if (!name) return Bad("username must be 1 to 32 characters");
    // The loop variable is unsigned so that UTF-8 bytes from 0x80 up are not taken as negative and
    // refused as control characters.
    for (unsigned char ch : *name)
        if (ch < 0x20) return Bad("username holds control characters");
    _db.Prepare("UPDATE users SET username = ?1, username_changes = username_changes + 1 WHERE id = ?2")
        .Bind(1, *name)
        .Bind(2, c.userId)
        .Run();
    return Json(ProfileJson(_db, c.userId, c.userId, false));
}

ServerResponse Backend::UpdateLocale(Call& c) {
    auto locale = RequiredText(c.body, "locale", 16);
    if (!locale) return Bad("locale must be 1 to 16 characters");
    _db.Prepare("UPDATE users SET locale = ?1 WHERE id = ?2").Bind(1, *locale).Bind(2, c.userId).Run();
    return Json(json::object{{"status", "ok"}});
}

ServerResponse Backend::UpdateSelectedCup(Call& c) {
    auto cup = RequiredText(c.body, "cup_id", 64);
    if (!cup) return Bad("cup_id is required");
    // "0" is accepted without an ownership row; any other cup must be in the user's user_cups.
    if (*cup != "0") {
        auto s = _db.Prepare("SELECT 1 FROM user_cups WHERE user_id = ?1 AND cup_id = ?2");
        s.Bind(1, c.userId).Bind(2, *cup);
        if (!s.Step()) return Error(403, 0, "cup not owned");
    }
    _db.Prepare("UPDATE users SET selected_cup_id = ?1 WHERE id = ?2").Bind(1, *cup).Bind(2, c.userId).Run();
    return Json(json::object{{"status", "ok"}});
}

// Sets one of the yes/no columns of the caller's row. SQL parameters can stand for values but not
// for column names, so the name is joined into the text and must be a fixed one.
ServerResponse Backend::UpdateFlag(Call& c, const std::string& column) {
    auto value = c.body.Text("value");
    if (!value || (*value != "1" && *value != "0")) return Bad("value must be 1 or 0");
    // The column comes from the route table, never from the request.
    std::string sql = "UPDATE users SET " + column + " = ?1 WHERE id = ?2";
    _db.Prepare(sql).Bind(1, *value == "1" ? 1 : 0).Bind(2, c.userId).Run();
    return Json(json::object{{"status", "ok"}});
}

ServerResponse Backend::AddFcmToken(Call& c) {
    auto token = RequiredText(c.body, "registration_token", 4096);
    if (!token) return Bad("registration_token is required");
    // A row that would break a uniqueness rule of the table is skipped silently, and the answer is
    // still ok.
    _db.Prepare("INSERT OR IGNORE INTO fcm_tokens (user_id, token) VALUES (?1, ?2)")
        .Bind(1, c.userId)
        .Bind(2, *token)
        .Run();
    return Json(json::object{{"status", "ok"}});
}

// The path must begin with "pictures/": substr throws when the path is shorter than that prefix.
ServerResponse Backend::GetPicture(Call& c) {
    std::string name = c.request.path.substr(std::string("pictures/").size());
    if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return Error(404, 0, "not found");
    auto s = c.db.Prepare("SELECT bytes FROM pictures WHERE name = ?1");
    s.Bind(1, name);
    if (!s.Step()) return Error(404, 0, "not found");
    ServerResponse r;
    r.body = s.Text(0);
    // JPEG is the fallback because UpdateAvatar accepts no uploads other than PNG and JPEG.
    r.contentType = r.body.rfind("\x89PNG", 0) == 0 ? "image/png" : "image/jpeg";
    return r;
}

// Sets the caller's rating directly and derives league and division from it in the same update,
// since profiles and the hall read the stored columns.
ServerResponse Backend::DebugSetRating(Call& c) {
    auto amount = RequiredInt(c.body, "amount", 0, 100000);
    if (!amount) return Bad("amount must be a number");
    int rating = static_cast<int>(*amount);
    _db.Prepare("UPDATE users SET rating = ?1, league = ?2, division = ?3 WHERE id = ?4")
        .Bind(1, rating)
        .Bind(2, LeagueOf(rating))
        .Bind(3, DivisionOf(rating))
        .Bind(4, c.userId)
        .Run();
    // Adds a history point with zero wins and losses. The statement names no columns, so the
    // values depend on the column order of rating_history.
    _db.Prepare("INSERT INTO rating_history VALUES (?1, ?2, 0, 0, ?3)")
        .Bind(1, c.userId)
        .Bind(2, rating)
        .Bind(3, Now())
        .Run();
    return Json(ProfileJson(_db, c.userId, c.userId, false));
}

}  // namespace zavik::server
