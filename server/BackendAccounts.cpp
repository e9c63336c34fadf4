// Accounts, provider identities, guest proofs and sessions of the local backend.
#include "server/Backend.h"

#include "server/Crypto.h"

#include <boost/json.hpp>

#include <iostream>

namespace zavik::server {

namespace json = boost::json;

namespace {

// Inclusive limit: a picture of 1048576 bytes passes and one of 1048577 does not. SignUp and
// SignUpUuid test it before they create the account, StorePicture before it writes the row.
constexpr size_t kMaxPictureBytes = 1024 * 1024;
// A guest proof is made to expire 15 s after it was made; a little more is allowed for clock skew.
constexpr int64_t kGuestProofMaxLifetime = 120;

// Looks only at the leading bytes, the eight-byte PNG signature or the two that start a JPEG, and
// decodes nothing. The size test keeps the index accesses in range, so empty input gives false.
// The casts are needed because char may be signed, and then 0xFF would compare as -1.
bool LooksLikePicture(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    return bytes.rfind(png, 0) == 0 || (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                        static_cast<unsigned char>(bytes[1]) == 0xD8);
}

// Pairs the provider name stored in identities with the reply field that SessionReply fills for
// it. The names must match those the sign-up methods pass on, or the flag stays false for a linked
// account.
const char* kProviderFlags[][2] = {{"gpg", "auth_gpg"}, {"gc", "auth_gc"}, {"vk", "auth_vk"},
                                   {"ok", "auth_ok"},   {"fb", "auth_fb"}, {"apple", "auth_apple"}};

}  // namespace

// Every sign-up path ends here for the row itself; email, guest uuid and identity links are added
// by the callers afterwards. The row is inserted first and then completed, because the default
// name needs the id the insert hands out.
int64_t Backend::CreateUser(const std::string& username, const std::string& country) {
    int64_t now = Now();
    // Reads one number from the currency's section of the configuration. A missing section, a
    // missing key or a value that is not an integer gives 0, so an amount written as 12.5 starts
    // the player with nothing.
    auto economy = [&](const char* currency, const char* key) -> int64_t {
        const json::value* c = _config.if_contains("currencies");
        if (!c || !c->is_object() || !c->as_object().contains(currency)) return 0;
        const json::value& v = c->as_object().at(currency);
        return v.is_object() && v.as_object().contains(key) && v.as_object().at(key).is_int64()
                   ? v.as_object().at(key).as_int64()
                   : 0;
    };
    // ?6 fills both regeneration stamps and the creation time, so a new account starts with
    // nothing accrued and RegenState counts from this moment.
    auto s = _db.Prepare(
        "INSERT INTO users (username, country, coins, chips, gems, coins_regen_at, chips_regen_at, ads_counter, "
        "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6, ?7, ?6)");
    int64_t adsPerWindow = 0;
    if (const json::value* ads = _config.if_contains("ads");
        ads && ads->is_object() && ads->as_object().contains("per_window"))
        adsPerWindow = ads->as_object().at("per_window").to_number<int64_t>();
    s.Bind(1, username).Bind(2, country).Bind(3, economy("coins", "start")).Bind(4, economy("chips", "start"));
    s.Bind(5, economy("gems", "start")).Bind(6, now).Bind(7, adsPerWindow);
    s.Run();
    // Must be read before any other insert on this connection, which would replace the value.
    int64_t id = _db.LastInsertId();
    // League and division are derived from a rating of 0 through the same helpers, not written as
    // constants, so a new player follows any change to those tables.
    _db.Prepare("UPDATE users SET league = ?1, division = ?2 WHERE id = ?3")
        .Bind(1, LeagueOf(0))
        .Bind(2, DivisionOf(0))
        .Bind(3, id)
        .Run();
    // Guests and some provider sign-ups come without a name. The id makes the substitute distinct:
    // the account with id 42 becomes "Player42".
    if (username.empty())
        _db.Prepare("UPDATE users SET username = ?1 WHERE id = ?2")
            .Bind(1, "Player" + std::to_string(id))
            .Bind(2, id)
            .Run();
    return id;
}

// Returns the token in clear text once; it cannot be read back from the table later. Each call
// adds a session and leaves the user's earlier ones as they are, so several devices can be signed
// in together.
std::string Backend::IssueToken(int64_t userId) {
    std::string token = crypto::RandomHex(32);
    // Only a digest is kept: a copy of the database does not hand out sessions.
    _db.Prepare("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .Bind(1, crypto::Sha256Hex(token))
        .Bind(2, userId)
        .Bind(3, Now())
        .Run();
    return token;
}

// Common ending of the sign-up, sign-in and refresh paths. It reads the profile and also opens a
// new session, so calling it twice for one request creates two sessions. guestUuid is empty except
// on the guest paths, which hold the uuid in clear text.
ServerResponse Backend::SessionReply(int64_t userId, const std::string& guestUuid) {
    auto s = _db.Prepare(
        "SELECT username, rating, league, division, coins, chips, avatar, avatar_thumb, email, uuid, delete_status "
        "FROM users WHERE id = ?1");
    s.Bind(1, userId);
    // Tested before IssueToken runs, so an id without a row gets 404 and no session.
    if (!s.Step()) return Error(404, 0, "user not found");
    json::object o;
    o["user_id"] = std::to_string(userId);
    o["jwt"] = IssueToken(userId);
    // Only the uuid's digest is stored: the guest's own uuid is the one it signed in with.
    if (!guestUuid.empty()) o["uuid"] = guestUuid;
    o["username"] = s.Text(0);
    o["rating"] = s.Int(1);
    o["league"] = s.Int(2);
    o["division"] = s.Int(3);
    o["coins"] = s.Int(4);
    o["chips"] = s.Int(5);
    o["avatar"] = s.Text(6);
    o["avatar_thumb"] = s.Text(7);
    // The two flags tell only whether an email or a guest uuid is set; neither value is sent from
    // the row, and the uuid column holds a digest anyway.
    o["auth_email"] = !s.IsNull(8);
    o["auth_uuid"] = !s.IsNull(9);
    int64_t deleteStatus = s.Int(10);
    for (auto& [provider, flag] : kProviderFlags) {
        // One lookup per provider: the flag is true when at least one identity of that provider
        // points to this user.
        auto q = _db.Prepare("SELECT 1 FROM identities WHERE user_id = ?1 AND provider = ?2");
        q.Bind(1, userId).Bind(2, provider);
        o[flag] = q.Step();
    }
    o["delete_status"] = deleteStatus;
    return Json(o);
}

// Looks up by the digest of the identity, so it must hash exactly as LinkIdentity does. The
// provider is part of the key: the same text under "vk" and "ok" can belong to two different
// users. Returns nullopt when nobody has linked it.
std::optional<int64_t> Backend::UserOfIdentity(const std::string& provider, const std::string& identity) {
    auto s = _db.Prepare("SELECT user_id FROM identities WHERE provider = ?1 AND identity = ?2");
    s.Bind(1, provider).Bind(2, crypto::Sha256Hex(identity));
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

// Stores the digest in place of the identity, which for some providers is a token. It checks
// neither for an existing owner nor for a second link of the same provider; callers do that first
// through UserOfIdentity.
bool Backend::LinkIdentity(int64_t userId, const std::string& provider, const std::string& identity) {
    return _db.Prepare("INSERT INTO identities (provider, identity, user_id) VALUES (?1, ?2, ?3)")
        .Bind(1, provider)
        .Bind(2, crypto::Sha256Hex(identity))
        .Bind(3, userId)
        .Run();
}

// Stores an uploaded picture and returns its address below the REST base, or "" when the bytes
// are no picture or too large.
static std::string StorePicture(Database& db, const std::string& bytes, int64_t userId) {
    // Repeats the checks of the callers, so no path can store bytes that fail them. On refusal
    // nothing is written.
    if (bytes.empty() || bytes.size() > kMaxPictureBytes || !LooksLikePicture(bytes)) return {};
    // The user id comes first and a random part follows, so a later upload gets a new name and
    // does not collide with the earlier row. The ending is .png for JPEG bytes too. For user 7 the
    // caller receives "pictures/avatars/7-", the random digits and ".png".
    std::string name = "avatars/" + std::to_string(userId) + "-" + crypto::RandomHex(6) + ".png";
    db.Prepare("INSERT INTO pictures (name, bytes) VALUES (?1, ?2)").Bind(1, name).BindBlob(2, bytes).Run();
    return "pictures/" + name;
}

// All checks, the picture's included, come before the first write, so a refused request leaves no
// half-made account. The slow password hash is computed outside the lock, which is why the email
// is looked up once before it and once after.
ServerResponse Backend::SignUp(Call& c) {
    auto username = RequiredText(c.body, "username", 32);
    auto email = RequiredText(c.body, "email", 254);
    auto password = RequiredText(c.body, "password", 128);
    auto confirmation = RequiredText(c.body, "password_confirmation", 128);
    auto country = c.body.Text("country").value_or("");
    if (!username || !email || !password || !confirmation || country.size() > 8)
        return Bad("username, email, password and password_confirmation are required");
    if (email->find('@') == std::string::npos) return Error(422, 0, "invalid email");
    if (password->size() < 6) return Error(422, 0, "password too short");
    if (*password != *confirmation) return Error(422, 0, "passwords differ");
    // The picture is optional, but one that is sent must be a file of acceptable size and kind;
    // otherwise the whole sign-up is refused instead of going on without it.
    const RequestField* avatar = c.body.Find("avatar");
    if (avatar && (avatar->kind != RequestField::Kind::File || avatar->value.size() > kMaxPictureBytes ||
                   !LooksLikePicture(avatar->value)))
        return Bad("avatar must be a picture file");
    // A lambda because the same query runs on both sides of the unlocked hash. The first run
    // spares the hash for an address already in use, the second one decides.
    auto registered = [&] {
        auto exists = _db.Prepare("SELECT 1 FROM users WHERE email = ?1");
        exists.Bind(1, *email);
        return exists.Step();
    };
    if (registered()) return Error(409, 0, "email already registered");
    // Drawn anew for each account and stored beside the hash, so equal passwords give different
    // hashes and SignIn can repeat the computation.
    const std::string salt = crypto::RandomHex(16);
    const std::string hash =
        Unlocked(c, [&] { return crypto::PasswordHash(*password, salt, crypto::kPasswordIterations); });
    // Another request may have taken the address while the hash was made.
    if (registered()) return Error(409, 0, "email already registered");

    int64_t id = CreateUser(*username, country);
    _db.Prepare("UPDATE users SET email = ?1, pass_salt = ?2, pass_hash = ?3 WHERE id = ?4")
        .Bind(1, *email)
        .Bind(2, salt)
        .Bind(3, hash)
        .Bind(4, id)
        .Run();
    if (avatar) {
        std::string address = StorePicture(_db, avatar->value, id);
        _db.Prepare("UPDATE users SET avatar = ?1, avatar_thumb = ?1 WHERE id = ?2").Bind(1, address).Bind(2, id).Run();
    }
    return SessionReply(id, {});
}

// Finds the account by email, hashes the given password with the stored salt and compares. An
// unknown email and a wrong password get the same status and text, so the reply does not say which
// of the two was wrong.
ServerResponse Backend::SignIn(Call& c) {
    auto email = RequiredText(c.body, "email", 254);
    auto password = RequiredText(c.body, "password", 128);
    if (!email || !password) return Bad("email and password are required");
    int64_t id = 0;
    std::string salt, stored;
    {
        // The columns are copied out and the statement ends with this block, so no open query is
        // left on the connection while the lock is released for the hash below.
        auto s = _db.Prepare("SELECT id, pass_salt, pass_hash FROM users WHERE email = ?1");
        s.Bind(1, *email);
        if (!s.Step()) return Error(401, 0, "wrong email or password");
        id = s.Int(0);
        salt = s.Text(1);
        stored = s.Text(2);
    }
    // Salt and iteration count must be those used in SignUp: a change of kPasswordIterations alone
    // would make the stored hashes stop matching.
    const std::string hash =
        Unlocked(c, [&] { return crypto::PasswordHash(*password, salt, crypto::kPasswordIterations); });
    if (!crypto::ConstantTimeEquals(hash, stored)) return Error(401, 0, "wrong email or password");
    return SessionReply(id, {});
}

// The proof is the Base64 text of SHA-256 over the secret followed directly by the signed text.
// Client and server must therefore agree on that text byte for byte, including key order and
// spacing of the JSON.
std::string Backend::GuestProof(const std::string& signedText) const {
    return crypto::Base64(crypto::Sha256(_options.guestSecret + signedText));
}

// Both ends are inclusive: at time 1000, values from 1000 to 1120 pass. The upper bound stops a
// proof from being made valid far into the future.
bool Backend::CheckGuestExpiry(int64_t expiredAt) const {
    int64_t now = Now();
    return expiredAt >= now && expiredAt <= now + kGuestProofMaxLifetime;
}

// Creates a guest account once the proof holds. Parameters, expiry and proof are checked in that
// order and before any write. The uuid made here goes back in the reply in clear text, and the
// client needs it for SignInUuid.
ServerResponse Backend::SignUpUuid(Call& c) {
    if (_options.guestSecret.empty()) return Error(503, 0, "guest accounts are not configured");
    auto username = c.body.Text("username").value_or("");
    auto expiredAt = RequiredInt(c.body, "expired_at", 0, INT32_MAX);
    auto confirmation = RequiredText(c.body, "confirmation", 128);
    auto random = RequiredText(c.body, "random_string", 64);
    if (username.size() > 32 || !expiredAt || !confirmation || !random)
        return Bad("expired_at, confirmation and random_string are required");
    const RequestField* avatar = c.body.Find("avatar");
    if (avatar && (avatar->kind != RequestField::Kind::File || !LooksLikePicture(avatar->value) ||
                   avatar->value.size() > kMaxPictureBytes))
        return Bad("avatar must be a picture file");
    // Rebuilds the text the client signed. A Boost.JSON object keeps insertion order, so
    // random_string has to be set first: {"random_string":"abc","expired_at":1700000000}. Swapping
    // the two lines would change the digest and refuse every proof.
    json::object signedObject;
    signedObject["random_string"] = *random;
    signedObject["expired_at"] = *expiredAt;
    if (!CheckGuestExpiry(*expiredAt)) return Error(401, 0, "proof expired");
    if (!crypto::ConstantTimeEquals(GuestProof(json::serialize(signedObject)), *confirmation))
        return Error(401, 0, "bad proof");

    int64_t id = CreateUser(username, "");
    // The uuid is the guest's only secret (the proof's key ships with the client): a copy of the
    // database must not sign the guest in, so only its digest is kept.
    const std::string uuid = crypto::RandomHex(16);
    _db.Prepare("UPDATE users SET uuid = ?1 WHERE id = ?2").Bind(1, crypto::Sha256Hex(uuid)).Bind(2, id).Run();
    if (avatar) {
        std::string address = StorePicture(_db, avatar->value, id);
        _db.Prepare("UPDATE users SET avatar = ?1, avatar_thumb = ?1 WHERE id = ?2").Bind(1, address).Bind(2, id).Run();
    }
    return SessionReply(id, uuid);
}

// Signs in a guest with two things: a fresh proof over uuid and expiry, and a uuid whose digest is
// on record. The proof is checked first, so the table is not queried for a request without a valid
// one.
ServerResponse Backend::SignInUuid(Call& c) {
    if (_options.guestSecret.empty()) return Error(503, 0, "guest accounts are not configured");
    auto uuid = RequiredText(c.body, "uuid", 64);
    auto expiredText = RequiredText(c.body, "expired_at", 16);  // a JSON string of digits
    auto confirmation = RequiredText(c.body, "confirmation", 128);
    if (!uuid || !expiredText || !confirmation) return Bad("uuid, expired_at and confirmation are required");
    auto expiredAt = RequiredInt(c.body, "expired_at", 0, INT32_MAX);
    if (!expiredAt) return Bad("expired_at must be decimal digits");
    // The expiry arrives as text but is signed as a number, without quotes:
    // {"uuid":"...","expired_at":1700000000}. As in SignUpUuid, the order of the two keys is part
    // of what is signed.
    json::object signedObject;
    signedObject["uuid"] = *uuid;
    signedObject["expired_at"] = *expiredAt;
    if (!CheckGuestExpiry(*expiredAt)) return Error(401, 0, "proof expired");
    if (!crypto::ConstantTimeEquals(GuestProof(json::serialize(signedObject)), *confirmation))
        return Error(401, 0, "bad proof");
    auto s = _db.Prepare("SELECT id FROM users WHERE uuid = ?1");
    s.Bind(1, crypto::Sha256Hex(*uuid));
    if (!s.Step()) return Error(401, 0, "unknown guest");
    return SessionReply(s.Int(0), *uuid);
}

// Shared by all provider sign-ups and sign-ins. A known identity signs its owner in, whatever
// createMissing says, so signing up twice gives the same account. An unknown one creates an
// account when createMissing is true and gets 401 otherwise. Outside debug mode the answer is 403
// before the database is touched.
ServerResponse Backend::ProviderSignUp(Call& c, const std::string& provider, const std::string& identity,
                                       const std::string& username, const std::string& avatar, bool createMissing) {
    (void)c;
    if (!_options.debug)
        return Error(403, 0, "provider sign-ins are not checked by this server", "provider unavailable");
    if (auto user = UserOfIdentity(provider, identity)) return SessionReply(*user, {});
    if (!createMissing) return Error(401, 0, "account not found");
    int64_t id = CreateUser(username, "");
    LinkIdentity(id, provider, identity);
    // The avatar is an address kept as text here, not an upload. One longer than 512 characters or
    // with another scheme is dropped without an error, and the account is created all the same.
    if (!avatar.empty() && avatar.size() <= 512 &&
        (avatar.rfind("https://", 0) == 0 || avatar.rfind("http://", 0) == 0))
        _db.Prepare("UPDATE users SET avatar = ?1, avatar_thumb = ?1 WHERE id = ?2").Bind(1, avatar).Bind(2, id).Run();
    return SessionReply(id, {});
}

// The only provider sign-up that accepts an uploaded picture. ProviderSignUp takes just an
// address, so the file is stored here after the account exists.
ServerResponse Backend::SignUpGpg(Call& c) {
    auto token = RequiredText(c.body, "id_token", 2048);
    auto username = c.body.Text("username").value_or("");
    if (!token || username.size() > 32) return Bad("id_token is required");
    const RequestField* avatar = c.body.Find("avatar");
    if (avatar && (avatar->kind != RequestField::Kind::File || !LooksLikePicture(avatar->value)))
        return Bad("avatar must be a picture file");
    // Must be asked before ProviderSignUp, since afterwards the identity is found in both cases.
    // It keeps the picture sent by a returning user from replacing the present avatar.
    bool existed = UserOfIdentity("gpg", *token).has_value();
    ServerResponse r = ProviderSignUp(c, "gpg", *token, username, "", true);
    if (!existed && avatar && r.status == 200) {
        if (auto id = UserOfIdentity("gpg", *token)) {
            std::string address = StorePicture(_db, avatar->value, *id);
            _db.Prepare("UPDATE users SET avatar = ?1, avatar_thumb = ?1 WHERE id = ?2")
                .Bind(1, address)
                .Bind(2, *id)
                .Run();
            // The first reply was built before the avatar was set, so it is built again to carry
            // the new address.
            return SessionReply(*id, {});
        }
    }
    return r;
}

// Same identity as SignUpGpg, but with createMissing false: an unknown token gets 401 and no
// account.
ServerResponse Backend::SignInGpg(Call& c) {
    auto token = RequiredText(c.body, "id_token", 2048);
    if (!token) return Bad("id_token is required");
    return ProviderSignUp(c, "gpg", *token, "", "", false);
}

// One path serves two clients: the phone library's form with its access token, and the web
// session's JSON signature.
ServerResponse Backend::SignUpVk(Call& c) {
    // The prefix "web:" keeps viewer ids apart from the access tokens stored under the same
    // provider, so a token that looks like an id cannot match a web user.
    if (c.body.IsJson()) {
        auto viewer = RequiredText(c.body, "viewer_id", 64);
        auto key = RequiredText(c.body, "auth_key", 256);
        auto username = c.body.Text("username").value_or("");
        auto avatar = c.body.Text("avatar").value_or("");
        if (!viewer || !key || username.size() > 32) return Bad("viewer_id and auth_key are required");
        return ProviderSignUp(c, "vk", "web:" + *viewer, username, avatar, true);
    }
    auto token = RequiredText(c.body, "access_token", 2048);
    auto email = c.body.Text("email").value_or("");
    if (!token || email.size() > 254) return Bad("access_token is required");
    return ProviderSignUp(c, "vk", *token, "", "", true);
}

// Has to build the identity with the same "web:" prefix as the JSON branch of SignUpVk, or
// accounts made there would not be found.
ServerResponse Backend::SignInVk(Call& c) {
    auto viewer = RequiredText(c.body, "viewer_id", 64);
    auto key = RequiredText(c.body, "auth_key", 256);
    if (!viewer || !key) return Bad("viewer_id and auth_key are required");
    return ProviderSignUp(c, "vk", "web:" + *viewer, "", "", false);
}

// Splits by body type like SignUpVk: JSON is keyed by the prefixed user id, a form by its access
// token. Only the JSON branch carries a name and an avatar; a form sign-up gets the default name
// from CreateUser.
ServerResponse Backend::SignUpOk(Call& c) {
    if (c.body.IsJson()) {
        auto user = RequiredText(c.body, "logged_user_id", 64);
        auto sig = RequiredText(c.body, "auth_sig", 256);
        auto key = RequiredText(c.body, "session_key", 256);
        auto username = c.body.Text("username").value_or("");
        auto avatar = c.body.Text("avatar").value_or("");
        if (!user || !sig || !key || username.size() > 32)
            return Bad("logged_user_id, auth_sig and session_key are required");
        return ProviderSignUp(c, "ok", "web:" + *user, username, avatar, true);
    }
    auto token = RequiredText(c.body, "access_token", 2048);
    auto secret = RequiredText(c.body, "access_token_secret_key", 2048);
    if (!token || !secret) return Bad("access_token and access_token_secret_key are required");
    return ProviderSignUp(c, "ok", *token, "", "", true);
}

ServerResponse Backend::SignInOk(Call& c) {
    auto user = RequiredText(c.body, "logged_user_id", 64);
    auto sig = RequiredText(c.body, "auth_sig", 256);
    auto key = RequiredText(c.body, "session_key", 256);
    if (!user || !sig || !key) return Bad("logged_user_id, auth_sig and session_key are required");
    return ProviderSignUp(c, "ok", "web:" + *user, "", "", false);
}

// The account is keyed by fb_id and not by the access token, so a renewed token still leads to the
// same account.
ServerResponse Backend::SignUpFb(Call& c) {
    auto id = RequiredText(c.body, "fb_id", 64);
    auto token = RequiredText(c.body, "access_token", 2048);
    auto username = c.body.Text("username").value_or("");
    auto avatar = c.body.Text("avatar").value_or("");
    if (!id || !token || username.size() > 32) return Bad("fb_id and access_token are required");
    return ProviderSignUp(c, "fb", *id, username, avatar, true);
}

// The account is keyed by gc_id alone. The team player id is optional, but an overlong one refuses
// the request.
ServerResponse Backend::SignUpGc(Call& c) {
    auto id = RequiredText(c.body, "gc_id", 128);
    auto team = c.body.Text("gc_team_player_id").value_or("");
    auto identity = RequiredText(c.body, "identity", 4096);
    auto username = c.body.Text("username").value_or("");
    if (!id || !identity || team.size() > 128 || username.size() > 32) return Bad("gc_id and identity are required");
    return ProviderSignUp(c, "gc", *id, username, "", true);
}

// The id token itself is the identity, so the same account is reached only with the same token
// text.
ServerResponse Backend::SignUpApple(Call& c) {
    auto token = RequiredText(c.body, "id_token", 4096);
    auto username = c.body.Text("username").value_or("");
    if (!token || username.size() > 32) return Bad("id_token is required");
    return ProviderSignUp(c, "apple", *token, username, "", true);
}

// Links a further provider to the signed-in user. An identity of another user gives 409, one
// already linked to this user gives ok without a second row, so a repeated request does no harm.
ServerResponse Backend::ProviderAppend(Call& c, const std::string& provider, const std::string& identity) {
    if (!_options.debug) return Error(403, 11, "provider links are not checked by this server", "provider unavailable");
    auto owner = UserOfIdentity(provider, identity);
    if (owner && *owner != c.userId) return Error(409, 11, "account already linked to another user");
    if (owner) return Json(json::object{{"status", "ok"}});
    // A user may hold one identity per provider, so a second and different one is refused. This
    // runs after the owner check, or repeating an existing link would end in this error.
    auto mine = _db.Prepare("SELECT 1 FROM identities WHERE user_id = ?1 AND provider = ?2");
    mine.Bind(1, c.userId).Bind(2, provider);
    if (mine.Step()) return Error(409, 11, "another account of this provider is linked");
    LinkIdentity(c.userId, provider, identity);
    return Json(json::object{{"status", "ok"}});
}

// Picks the identity from the fields each provider sends and leaves the linking to ProviderAppend.
// The value chosen must be the one the matching sign-up method uses, such as fb_id for "fb";
// otherwise a later sign-in would miss the link.
ServerResponse Backend::Append(Call& c, const std::string& provider) {
    if (provider == "gpg" || provider == "apple") {
        auto token = RequiredText(c.body, "id_token", 4096);
        if (!token) return Bad("id_token is required");
        return ProviderAppend(c, provider, *token);
    }
    if (provider == "fb") {
        auto id = RequiredText(c.body, "fb_id", 64);
        auto token = RequiredText(c.body, "access_token", 2048);
        if (!id || !token) return Bad("fb_id and access_token are required");
        return ProviderAppend(c, provider, *id);
    }
    if (provider == "gc") {
        auto id = RequiredText(c.body, "gc_id", 128);
        auto identity = RequiredText(c.body, "identity", 4096);
        if (!id || !identity) return Bad("gc_id and identity are required");
        return ProviderAppend(c, provider, *id);
    }
    if (provider == "vk") {
        auto token = RequiredText(c.body, "access_token", 2048);
        if (!token) return Bad("access_token is required");
        return ProviderAppend(c, provider, *token);
    }
    // Reached by each provider name not handled above, with the field pair that the form branch of
    // SignUpOk takes.
    auto token = RequiredText(c.body, "access_token", 2048);
    auto secret = RequiredText(c.body, "access_token_secret_key", 2048);
    if (!token || !secret) return Bad("access_token and access_token_secret_key are required");
    return ProviderAppend(c, provider, *token);
}

// Exchanges the session: the presented token is revoked first, then SessionReply issues a new one.
// The user's other sessions stay valid.
ServerResponse Backend::RefreshToken(Call& c) {
    // Cuts off the seven characters of "Bearer ", so the digest is taken over the bare token, as
    // in IssueToken.
    std::string bearer = c.request.Header("authorization").value_or("").substr(7);
    _db.Prepare("UPDATE sessions SET revoked = 1 WHERE token_hash = ?1").Bind(1, crypto::Sha256Hex(bearer)).Run();
    return SessionReply(c.userId, {});
}

ServerResponse Backend::VerifyToken(Call& c) {
    json::object o;
    o["user_id"] = std::to_string(c.userId);
    o["status"] = "ok";
    return Json(o);
}

// Only marks the account; its row and links stay, so RecoverProfile can undo it. All sessions of
// the user are revoked, the one making this call included. SignIn does not look at the mark, so
// the user can sign in again and finds delete_status 1 in the reply.
ServerResponse Backend::DeleteProfile(Call& c) {
    _db.Prepare("UPDATE users SET delete_status = 1 WHERE id = ?1").Bind(1, c.userId).Run();
    _db.Prepare("UPDATE sessions SET revoked = 1 WHERE user_id = ?1").Bind(1, c.userId).Run();
    return Json(json::object{{"status", "ok"}, {"delete_status", 1}});
}

// Clears the mark only. Sessions revoked by DeleteProfile stay revoked.
ServerResponse Backend::RecoverProfile(Call& c) {
    _db.Prepare("UPDATE users SET delete_status = 0 WHERE id = ?1").Bind(1, c.userId).Run();
    return Json(json::object{{"status", "ok"}, {"delete_status", 0}});
}

}  // namespace zavik::server
