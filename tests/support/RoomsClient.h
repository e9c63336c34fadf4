// What the rooms end-to-end tests share: the real client of AccountClient.h brought into its menu
// as a fresh guest through the sign-in screen, and helper users of the test's own, e-mail accounts
// made over plain HTTP with a country, calling the server's REST paths with their tokens and
// reading its channels on sockets of their own (every step bounded in time).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/AccountClient.h"
#include "support/HostilePeer.h"

namespace zavik::test::rooms {

namespace h = hostile;
namespace json = boost::json;

// A user of the test's own, with the socket it reads the server's channels on (once opened).
struct Helper {
    h::Account account;
    std::unique_ptr<h::Socket> socket;
    int refs = 0;

    bool Ok() const { return !account.token.empty(); }
    std::string NextRef() { return "h" + std::to_string(++refs); }
};

// A fresh e-mail account with the given country (empty: none), as the sign-up form sends it; the
// address is the name's at example.org unless given.
inline Helper SignUpHelper(int port, const std::string& name, const std::string& country,
                           const std::string& email = "") {
    const std::string address = email.empty() ? name + "@example.org" : email;
    std::string body = "username=" + h::FormEscape(name) + "&email=" + h::FormEscape(address) +
                       "&password=pass-word-1&password_confirmation=pass-word-1";
    if (!country.empty()) body += "&country=" + h::FormEscape(country);
    const h::Reply r = h::Request(port, "POST", "users/sign_up", "application/x-www-form-urlencoded", body);
    Helper helper;
    const json::value v = r.Json();
    if (r.status != 200 || !v.is_object()) return helper;
    const json::object& o = v.as_object();
    if (const json::value* id = o.if_contains("user_id"); id && id->is_string())
        helper.account.userId = std::string(id->as_string());
    if (const json::value* jwt = o.if_contains("jwt"); jwt && jwt->is_string())
        helper.account.token = std::string(jwt->as_string());
    return helper;
}

inline h::Reply PostJson(int port, const Helper& helper, const std::string& path, const json::object& body) {
    return h::Request(port, "POST", path, "application/json", json::serialize(body), helper.account.token);
}

inline h::Reply PostForm(int port, const Helper& helper, const std::string& path, const std::string& form) {
    return h::Request(port, "POST", path, "application/x-www-form-urlencoded", form, helper.account.token);
}

// A room body as the create sheet sends it.
inline json::object RoomBody(int roomSize, int podkidnoy, int chipsBet, const std::string& passcode = "") {
    return json::object{{"room_size", roomSize},  {"deck_size", 36},      {"perevodnoy", 1},
                        {"podkidnoy", podkidnoy}, {"stepbystep", 1},      {"chips_bet", chipsBet},
                        {"coins_bet", 0},         {"passcode", passcode}, {"skin_table", ""},
                        {"skin_deck", ""},        {"skin_card_back", ""}};
}

inline std::string Text(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// Reads the helper's frames until one of `topic` and `event` whose payload satisfies `match`
// (no predicate: any); its payload, or nothing when the socket ended or stayed mute.
inline std::optional<json::object> AwaitPush(Helper& helper, const std::string& topic, const std::string& event,
                                             const std::function<bool(const json::object&)>& match = {},
                                             int seconds = 20) {
    for (;;) {
        std::string text;
        if (helper.socket->Read(text, seconds)) return std::nullopt;
        boost::system::error_code ec;
        json::value v = json::parse(text, ec);
        if (ec || !v.is_object()) continue;
        const json::object& o = v.as_object();
        if (Text(o, "topic") != topic || Text(o, "event") != event) continue;
        const json::value* payload = o.if_contains("payload");
        if (!payload || !payload->is_object()) continue;
        if (!match || match(payload->as_object())) return payload->as_object();
    }
}

// Joins a channel on the helper's socket; the join reply's payload ("status" and "response").
inline std::optional<json::object> Join(Helper& helper, const std::string& topic, const json::object& payload = {}) {
    const std::string ref = helper.NextRef();
    if (helper.socket->Write(h::FrameText(topic, "phx_join", ref, payload))) return std::nullopt;
    return helper.socket->AwaitReply(ref);
}

// The id of each open room of a "rooms:list" payload.
inline std::vector<std::string> OpenRoomIds(const json::object& list) {
    std::vector<std::string> ids;
    const json::value* rooms = list.if_contains("game_mode_1_open_rooms");
    if (!rooms || !rooms->is_array()) return ids;
    for (const json::value& room : rooms->as_array())
        if (room.is_object()) ids.push_back(Text(room.as_object(), "id"));
    return ids;
}

// The fresh client through the language chooser and the sign-in screen's guest form into the
// menu, in `language`, its socket open and its profile cached.
inline bool EnterMenuAsGuest(ClientRun& run, const std::string& name, ZavikLanguage language = ZavikLanguage::English) {
    if (!run.Until([] { return ClientRun::InScene("startup"); }, 5)) return false;
    Managers::Preferences()->SetCurrentLanguage(language);
    run.Frames(10);
    if (!run.Tap("Confirm")) return false;
    if (!run.Until([] { return ClientRun::Screen() && ClientRun::Screen()->IsRegistrationOpened(); }, 10)) return false;
    run.Seconds(1.5);
    if (!run.Tap("Guest")) return false;
    run.Seconds(1.0);
    if (!run.Tap("UsernameInput")) return false;
    run.Type(name);
    if (!run.Tap("Ready")) return false;
    return run.Until([&] { return run.MenuShown(); }, 15) &&
           run.Until([] { return Managers::WS()->IsConnectionOpen() && Managers::Preferences()->HasUserRating(); }, 15);
}

// The first object of that name shown in the scene (any kind of object, unlike ClientRun::Find).
inline engine::GameObject* Shown(const std::string& name) {
    for (engine::Graphic* graphic : engine::SceneManager::FindObjectsOfType<engine::Graphic>())
        if (graphic->gameObject()->Name() == name && graphic->gameObject()->activeInHierarchy())
            return graphic->gameObject();
    return nullptr;
}

// A temporary folder per test, and where its screenshots go (ZAVIK_SHOTS_DIR keeps them).
class RoomsE2E : public ClientE2E {};

}  // namespace zavik::test::rooms
