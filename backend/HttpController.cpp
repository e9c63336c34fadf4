/*
 * Builds HTTP requests for the game's server, sends them through a replaceable transport and hands
 * each outcome to the caller's callback. A call picks a path and a body and goes through
 * SendGetRequest or SendPostRequest, which attach the session token when asked and end in Send.
 * Send folds the outcome into one HttpResponseResult, and a parser wrapped round the caller's
 * callback turns its text into a record. Init has to come first, since its values are read while
 * requests are built. A session that arrives in a reply is not stored here: that is left to the
 * caller, through SetSession.
 */
#include "backend/HttpController.h"

#include <chrono>
#include <iomanip>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {

using engine::HttpBodyKind;
using engine::HttpFormPart;
using engine::HttpRequest;
using engine::HttpRequestState;

// HttpResponseResult starts its State at zero, which must read as Initial.
static_assert(HttpRequestState{} == HttpRequestState::Initial);

// The path of an address: no scheme, host or query.
std::string PathOf(const std::string& url) {
    size_t start = 0;
    size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        // Skipping the three characters of "://" keeps the search from stopping at the slashes of
        // the scheme itself.
        start = url.find('/', scheme + 3);
        if (start == std::string::npos) return "/";
    }
    size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A plain decimal number ("0.012345"), never the exponent form.
std::string Decimal(double value) {
    // With std::fixed the precision counts digits after the point, so 12.5 becomes "12.500000" and
    // not a value of six significant digits.
    std::ostringstream out;
    out << std::fixed << std::setprecision(6) << value;
    return out.str();
}

// The result of a call that needs a session when none is stored: nothing went out.
HttpResponseResult NoSessionResult(const std::string& url) {
    // Shaped like a refusal by the server, with status 400 and an empty JSON object, so that
    // callbacks can treat both alike. The state still tells them apart: a real 400 reply arrives
    // as Finished, this one as Error.
    HttpResponseResult r;
    r.Success = false;
    r.Url = PathOf(url);
    r.State = HttpRequestState::Error;
    r.StatusCode = 400;
    r.DataAsText = "{}";
    r.Error = ErrorDTO(std::string_view("{}"));
    return r;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// A JSON object of text members in the given order.
std::string JsonTexts(std::initializer_list<std::pair<const char*, const std::string*>> members) {
    // The members are pointers to the caller's strings, so those have to live until this returns;
    // the text is built before that. Each value becomes a JSON text, so a number has to be turned
    // into a string first, or go through AmountBody when the number itself is wanted.
    engine::JsonNode o = engine::JsonNode::MakeObject();
    for (const auto& [key, value] : members) o.Set(key, engine::JsonNode::MakeText(*value));
    return o.ToString();
}

}  // namespace

// The client version goes into a header of each POST and the platform into the block-and-report
// forms, both as they stand when the request is built; a later Init does not touch requests
// already sent.
void HttpController::Init(const HttpControllerArgs& args) {
    _host = args.Host;
    _clientVersion = args.ClientVersion;
    _reporterPlatform = args.ReporterPlatform;
}

void HttpController::SetTransport(std::shared_ptr<engine::HttpTransport> transport) {
    _transport = std::move(transport);
}

// Looked up at each send, so a transport set later serves the requests that follow. Passing null
// to SetTransport brings back the default one.
engine::HttpTransport& HttpController::Transport() {
    return _transport ? *_transport : engine::DefaultHttpTransport();
}

// Session and SetSession test the two functions separately. With only a reader given, reads go to
// it while writes still go to the preferences, so a substitute store needs both.
void HttpController::SetSessionStore(std::function<std::optional<DSession>()> read,
                                     std::function<void(const DSession&)> write) {
    _readSession = std::move(read);
    _writeSession = std::move(write);
}

// A reader that returns nothing is final: the preferences are not asked as a second source.
std::optional<DSession> HttpController::Session() const {
    if (_readSession) return _readSession();
    if (GamePreferences* preferences = Managers::Preferences()) return preferences->Session();
    return std::nullopt;
}

// With neither a writer nor preferences at hand the session is not kept anywhere.
void HttpController::SetSession(const DSession& session) {
    if (_writeSession) {
        _writeSession(session);
    } else if (GamePreferences* preferences = Managers::Preferences()) {
        preferences->SetSession(session);
    }
}

// A false return means the callback has already been called, within this very call, with the
// no-session result; the caller must then return without sending or calling it again. The callback
// comes by reference because the caller still needs it for Send when this succeeds.
bool HttpController::AttachSession(HttpRequest& request, const std::string& url, Callback& callback, bool useSession) {
    if (!useSession) return true;
    std::optional<DSession> session = Session();
    if (!session) {
        if (callback) callback(NoSessionResult(url));
        return false;
    }
    // A stored reply without a token (a missing or empty "jwt") still goes out, as "Bearer " alone.
    request.headers.push_back({"Authorization", "Bearer " + session->AccessToken});
    return true;
}

void HttpController::SendGetRequest(const std::string& url, Callback callback, bool useSession,
                                    const std::optional<std::string>& rawData,
                                    const std::optional<FormFields>& fields) {
    // A GET carries no body: whatever the caller gave is not sent.
    (void)rawData;
    (void)fields;
    // Unlike a POST, the request gets neither a content type nor the "client-version" header.
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    // Has to stand before the callback is moved into Send, because a missing session is answered
    // through that same callback.
    if (!AttachSession(request, url, callback, useSession)) return;
    Send(std::move(request), std::move(callback));
}

// Chooses one of four shapes: no body, raw JSON, a url-encoded form or a multipart form. Fields or
// a file take precedence over rawData. The body is complete before the session is attached, and
// when the session is missing the whole request is thrown away. The file bytes are copied into the
// request, so binaryData need only last for this call.
void HttpController::SendPostRequest(const std::string& url, Callback callback, bool useSession,
                                     const std::optional<std::string>& rawData, const std::optional<FormFields>& fields,
                                     const std::optional<std::string>& binaryFieldName, const Bytes* binaryData) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.timeoutSeconds = kRequestTimeoutSeconds;

    std::optional<std::string> contentType;
    if (rawData) {
        contentType = "application/json";
        request.bodyKind = HttpBodyKind::Raw;
        request.body = *rawData;
    }
    // Both halves are required: a name without bytes, or bytes without a name, sends no file.
    const bool withFile = binaryFieldName.has_value() && binaryData != nullptr;
    // An engaged but empty field list counts as a form too, which is how a call can ask for the
    // form content type without sending anything.
    if (fields || withFile) {
        contentType = "application/x-www-form-urlencoded";
        std::vector<std::pair<std::string, std::string>> present;
        bool longValue = false;
        if (fields)
            for (const auto& [name, value] : *fields) {
                // A field without a value is left out of the form, while an empty text is kept and
                // sent as "name=".
                if (!value) continue;
                // One long value switches the whole form to multipart. The size is taken before
                // encoding, and a value of exactly kUrlEncodedMaxValue bytes still counts as
                // short.
                longValue = longValue || value->size() > kUrlEncodedMaxValue;
                present.emplace_back(name, *value);
            }
        if (withFile || longValue) {
            contentType = "multipart/form-data";
            request.bodyKind = HttpBodyKind::Multipart;
            // Drops a raw body stored above, since the content now travels in the parts.
            request.body.clear();
            for (auto& [name, value] : present)
                request.parts.push_back(HttpFormPart{name, value, "", "text/plain; charset=utf-8", false});
            // The part is named "avatar" whatever the caller passes; binaryFieldName fills the
            // third member, which the text parts leave empty. The file comes after the text
            // fields.
            if (withFile)
                request.parts.push_back(HttpFormPart{"avatar", std::string(binaryData->begin(), binaryData->end()),
                                                     *binaryFieldName, "application/octet-stream", true});
        } else {
            // A form without fields keeps its content type and sends no body.
            request.bodyKind = HttpBodyKind::UrlEncoded;
            request.body.clear();
            for (auto& [name, value] : present) {
                // The separator goes in front of each pair but the first: a="1", b without a value
                // and c="" give "a=1&c=".
                if (!request.body.empty()) request.body.push_back('&');
                request.body += engine::FormEncode(name) + "=" + engine::FormEncode(value);
            }
        }
    }
    // Stays unset when there was neither raw data, nor fields, nor a file, so a POST without a
    // body declares no type.
    if (contentType) request.headers.push_back({"Content-Type", *contentType});
    if (!AttachSession(request, url, callback, useSession)) return;
    request.headers.push_back({"client-version", _clientVersion});
    Send(std::move(request), std::move(callback));
}

// The common exit of GET and POST. The caller gets failures the same way as successes, through the
// callback, and has to look at Success, StatusCode or State to tell them apart.
void HttpController::Send(HttpRequest request, Callback callback) {
    const auto start = std::chrono::steady_clock::now();
    // Copied first because the request is moved into the transport while the completion handler
    // still needs the address for its log lines and for the path in the result.
    std::string url = request.url;
    // The handler owns its copies of the address, the start time and the callback and does not
    // capture the controller, so it does not itself depend on the controller being alive when the
    // reply comes. Whatever the caller's callback captures is the caller's concern.
    Transport().Send(std::move(request), [url, start, callback = std::move(callback)](engine::HttpOutcome outcome) {
        // The steady clock is used because a change of the system time must not distort the
        // measured duration.
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        LoggerService::Log("HttpController. Request to " + url + " finished in " + Decimal(elapsed) + " seconds.");
        HttpResponseResult r;
        r.Url = PathOf(url);
        r.State = outcome.state;
        // Starts as true and is withdrawn in the two failing branches below.
        r.Success = true;
        // Both conditions are needed: a request can be reported as Finished and still bring no
        // response, which is logged with its own text and handled as a failure.
        if (outcome.state == HttpRequestState::Finished && outcome.response) {
            const auto& response = *outcome.response;
            int status = response.statusCode;
            // Any other status is a failure, even one from the 2xx range such as 204. A 304 passes
            // as a success, and by the HTTP standard it carries no body, so record parsers may be
            // handed an empty text.
            if (status != 200 && status != 201 && status != 304) {
                LoggerService::LogError("Error. HttpResponseResult StatusCode: " + std::to_string(status) +
                                        (response.body.empty() ? std::string() : ", DataAsText: " + response.body) +
                                        ", AbsolutePath: " + r.Url);
                r.Success = false;
                // Error is filled from the body only here; when no response came at all it keeps
                // its default.
                r.Error = ErrorDTO(std::string_view(response.body));
            }
            // Status and body are copied for refused replies too, so a callback can read the
            // server's answer next to Error.
            r.StatusCode = status;
            r.DataAsText = response.body;
            r.Data = response.body;
        } else {
            if (outcome.state == HttpRequestState::Finished)
                LoggerService::LogError("Error. HttpResponseResult: responce is null. AbsolutePath: " + r.Url);
            else
                LoggerService::LogError("Error. HttpResponseResult: request not finished. AbsolutePath: " + r.Url);
            r.Success = false;
            // No HTTP status is negative, so -1 marks a request that got no response; State keeps
            // what the transport reported.
            r.StatusCode = -1;
        }
        // The result is local to this handler, so a callback that wants to keep it has to copy it.
        if (callback) callback(r);
    });
}

// --- reply parsing -------------------------------------------------------------------------------

template <class T>
HttpController::Callback HttpController::ParseRecord(RecordCallback<T> callback) {
    // For records whose constructor takes the reply text. An empty optional means that the request
    // failed, not that the text was poor: after a success the record is built from whatever came.
    // The raw result goes along in both cases, so the caller can still read the status.
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (!callback) return;
        if (r.Success)
            callback(r, T(std::string(r.DataAsText)));
        else
            callback(r, std::nullopt);
    };
}

// Joins a GET with the text parser. The template argument has to be named in the call to
// ParseRecord, because T cannot be deduced once the callback is moved through.
template <class T>
void HttpController::GetRecord(const std::string& url, bool useSession, RecordCallback<T> callback) {
    SendGetRequest(url, ParseRecord<T>(std::move(callback)), useSession);
}

// Records that are built from the parsed reply object rather than from its text.
template <class T>
static HttpController::Callback ParseRecordFromNode(HttpController::RecordCallback<T> callback) {
    // The counterpart of ParseRecord for types built from a JsonNode; which of the two a call uses
    // depends on the constructor of its record. Again the optional is empty only when the request
    // failed.
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (!callback) return;
        if (r.Success)
            callback(r, T(engine::JsonNode::ParseOrEmpty(r.DataAsText)));
        else
            callback(r, std::nullopt);
    };
}

// A failure gives a default CurrencyDTO instead of an empty optional, so the callback has to check
// Success before it takes the value for a real balance.
HttpController::Callback HttpController::ParseCurrency(ValueCallback<CurrencyDTO> callback) {
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (callback) callback(r, r.Success ? CurrencyDTO(r.DataAsText) : CurrencyDTO());
    };
}

// Reduces the outcome to whether the status counted as a success. The reply text is not parsed,
// but it is still there in the result.
HttpController::Callback HttpController::AsBool(BoolCallback callback) {
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (callback) callback(r, r.Success);
    };
}

// Only builds the session and passes it on. Until the callback hands it to SetSession, later calls
// go on using the one stored before.
HttpController::Callback HttpController::ParseSession(SessionCallback callback) {
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (!callback) return;
        if (r.Success)
            callback(r, DSession(r.DataAsText));
        else
            callback(r, std::nullopt);
    };
}

// As with currencies, a failed request yields a default GameData, so Success decides whether there
// is a room to enter.
static HttpController::Callback GameDataReply(HttpController::ValueCallback<GameData> callback) {
    return [callback = std::move(callback)](const HttpResponseResult& r) {
        if (!callback) return;
        callback(r, r.Success ? GameData(engine::JsonNode::ParseOrEmpty(r.DataAsText)) : GameData());
    };
}

// For calls that need a session and send plain fields. It has no room for a file or a JSON body;
// calls with those go to SendPostRequest directly.
void HttpController::PostForm(const std::string& path, const FormFields& fields, Callback callback) {
    SendPostRequest(Url(path), std::move(callback), true, std::nullopt, fields);
}

// --- account and session -------------------------------------------------------------------------

void HttpController::SignUp(const AuthParams& p, SessionCallback callback) {
    // The password is sent twice, the second time as its own confirmation, so any comparison with
    // what the user retyped has to happen before this call.
    FormFields f{{"username", p.UserName},
                 {"country", p.Country},
                 {"email", p.Email},
                 {"password", p.Password},
                 {"password_confirmation", p.Password}};
    // File name and bytes are passed together or not at all. With a picture the form becomes
    // multipart; without one it stays url-encoded unless a value is too long.
    bool file = !p.Avatar.empty();
    SendPostRequest(Url(path_users_sign_up), ParseSession(std::move(callback)), false, std::nullopt, f,
                    file ? std::optional<std::string>("avatar.png") : std::nullopt, file ? &p.Avatar : nullptr);
}

// Goes out without a session, as the other sign-in calls do: the token is what the reply is
// expected to bring.
void HttpController::SignIn(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(Url(path_users_sign_in), ParseSession(std::move(callback)), false,
                    JsonTexts({{"email", &p.Email}, {"password", &p.Password}}), std::nullopt);
}

// Sends "random_string" and no uuid, while SignInUUID sends "uuid" and no random string; the
// expiry and the confirmation are in both.
void HttpController::SignUpUUID(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"username", p.UserName},
                 {"expired_at", std::to_string(p.ExpiredAt)},
                 {"confirmation", p.Confirmation},
                 {"random_string", p.RandomString}};
    bool file = !p.Avatar.empty();
    SendPostRequest(Url(path_users_sign_up_uuid), ParseSession(std::move(callback)), false, std::nullopt, f,
                    file ? std::optional<std::string>("avatar.png") : std::nullopt, file ? &p.Avatar : nullptr);
}

void HttpController::SignInUUID(const AuthParams& p, SessionCallback callback) {
    // Needs a named variable because JsonTexts takes the address of each value.
    const std::string expiredAt = std::to_string(p.ExpiredAt);  // a JSON string of digits
    SendPostRequest(Url(path_users_sign_in_uuid), ParseSession(std::move(callback)), false,
                    JsonTexts({{"uuid", &p.Uuid}, {"expired_at", &expiredAt}, {"confirmation", &p.Confirmation}}),
                    std::nullopt);
}

// The token goes as a form field here so that a picture can travel in the same request; SignInGPG
// has no picture and sends JSON.
void HttpController::SignUpGPG(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"username", p.UserName}, {"id_token", p.IdToken}};
    bool file = !p.Avatar.empty();
    SendPostRequest(Url(path_users_sign_up_gpg), ParseSession(std::move(callback)), false, std::nullopt, f,
                    file ? std::optional<std::string>("avatar.png") : std::nullopt, file ? &p.Avatar : nullptr);
}

void HttpController::SignInGPG(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(Url(path_users_sign_in_gpg), ParseSession(std::move(callback)), false,
                    JsonTexts({{"id_token", &p.IdToken}}), std::nullopt);
}

// Posts to the same path as SignUpVK but with another body: JSON with viewer id and key here, a
// form with an access token there. The avatar is the text of AvatarURL, not picture bytes.
void HttpController::SignUpWebGLVK(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(Url(path_users_sign_up_vk), ParseSession(std::move(callback)), false,
                    JsonTexts({{"viewer_id", &p.SocialId},
                               {"auth_key", &p.AuthKey},
                               {"username", &p.UserName},
                               {"avatar", &p.AvatarURL}}),
                    std::nullopt);
}

void HttpController::SignInWebGLVK(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(Url(path_users_sign_in_vk), ParseSession(std::move(callback)), false,
                    JsonTexts({{"viewer_id", &p.SocialId}, {"auth_key", &p.AuthKey}}), std::nullopt);
}

// Shares its path with SignUpOK, which sends a form instead. SocialId travels as "logged_user_id"
// and AuthKey as "auth_sig", so the same AuthParams members have other names on the wire than in
// the VK calls.
void HttpController::SignUpWebGLOK(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(Url(path_users_sign_up_ok), ParseSession(std::move(callback)), false,
                    JsonTexts({{"logged_user_id", &p.SocialId},
                               {"auth_sig", &p.AuthKey},
                               {"session_key", &p.SessionKey},
                               {"username", &p.UserName},
                               {"avatar", &p.AvatarURL}}),
                    std::nullopt);
}

void HttpController::SignInWebGLOK(const AuthParams& p, SessionCallback callback) {
    SendPostRequest(
        Url(path_users_sign_in_ok), ParseSession(std::move(callback)), false,
        JsonTexts({{"logged_user_id", &p.SocialId}, {"auth_sig", &p.AuthKey}, {"session_key", &p.SessionKey}}),
        std::nullopt);
}

// The avatar is sent as text, so no file is involved; a token or address longer than the
// url-encoded limit still turns the form into multipart.
void HttpController::SignUpFB(const AuthParams& p, SessionCallback callback) {
    FormFields f{
        {"fb_id", p.SocialId}, {"access_token", p.AccessToken}, {"username", p.UserName}, {"avatar", p.AvatarURL}};
    SendPostRequest(Url(path_users_sign_up_fb), ParseSession(std::move(callback)), false, std::nullopt, f);
}

// SocialId and SocialId2 are two separate identifiers and must not be swapped: the first goes as
// "gc_id", the second as "gc_team_player_id". Confirmation is sent under the name "identity".
void HttpController::SignUpGC(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"gc_id", p.SocialId},
                 {"gc_team_player_id", p.SocialId2},
                 {"identity", p.Confirmation},
                 {"username", p.UserName}};
    bool file = !p.Avatar.empty();
    SendPostRequest(Url(path_users_sign_up_gc), ParseSession(std::move(callback)), false, std::nullopt, f,
                    file ? std::optional<std::string>("avatar") : std::nullopt, file ? &p.Avatar : nullptr);
}

void HttpController::SignUpVK(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"access_token", p.AccessToken}};
    // The address is optional: when empty, the field is left out altogether instead of being sent
    // as "email=".
    if (!p.Email.empty()) f.emplace_back("email", p.Email);
    SendPostRequest(Url(path_users_sign_up_vk), ParseSession(std::move(callback)), false, std::nullopt, f);
}

// SessionKey is sent as "access_token_secret_key" here, but as "session_key" in the two WebGLOK
// calls.
void HttpController::SignUpOK(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"access_token", p.AccessToken}, {"access_token_secret_key", p.SessionKey}};
    SendPostRequest(Url(path_users_sign_up_ok), ParseSession(std::move(callback)), false, std::nullopt, f);
}

void HttpController::SignUpApple(const AuthParams& p, SessionCallback callback) {
    FormFields f{{"id_token", p.IdToken}, {"username", p.UserName}};
    SendPostRequest(Url(path_users_sign_up_apple), ParseSession(std::move(callback)), false, std::nullopt, f);
}

// The Append calls send the stored session along, where the sign-up calls send none, so the server
// can tie the new login to the current account. This one uses a JSON body; its siblings use a
// form.
void HttpController::AppendGPG(const AuthParams& p, Callback callback) {
    SendPostRequest(Url(path_users_append_gpg), std::move(callback), true, JsonTexts({{"id_token", &p.IdToken}}),
                    std::nullopt);
}

void HttpController::AppendFB(const AuthParams& p, Callback callback) {
    PostForm(path_users_append_fb, {{"fb_id", p.SocialId}, {"access_token", p.AccessToken}}, std::move(callback));
}

void HttpController::AppendGC(const AuthParams& p, Callback callback) {
    PostForm(path_users_append_gc,
             {{"gc_id", p.SocialId}, {"gc_team_player_id", p.SocialId2}, {"identity", p.Confirmation}},
             std::move(callback));
}

void HttpController::AppendVK(const AuthParams& p, Callback callback) {
    PostForm(path_users_append_vk, {{"access_token", p.AccessToken}}, std::move(callback));
}

void HttpController::AppendOK(const AuthParams& p, Callback callback) {
    PostForm(path_users_append_ok, {{"access_token", p.AccessToken}, {"access_token_secret_key", p.SessionKey}},
             std::move(callback));
}

void HttpController::AppendApple(const AuthParams& p, Callback callback) {
    PostForm(path_users_append_apple, {{"id_token", p.IdToken}}, std::move(callback));
}

// No body and no content type: the present token in the Authorization header is all that is sent.
// The callback has to store the new session itself.
void HttpController::RefreshToken(SessionCallback callback) {
    SendPostRequest(Url(path_users_refresh_token), ParseSession(std::move(callback)), true, std::nullopt, std::nullopt);
}

// The reply is not parsed; the status in the result is the answer. Without a stored session the
// callback gets the local 400 at once.
void HttpController::VerifyToken(Callback callback) {
    SendGetRequest(Url(path_users_verify_token), std::move(callback), true);
}

// The explicit empty field list makes this a form POST without content, unlike RefreshToken, which
// declares no content type. The account concerned is named by the session alone.
void HttpController::DeleteProfile(BoolCallback callback) {
    PostForm(path_users_delete, FormFields{}, AsBool(std::move(callback)));
}

void HttpController::RecoverProfile(BoolCallback callback) {
    PostForm(path_users_recover, FormFields{}, AsBool(std::move(callback)));
}

void HttpController::SignOut() {
    LoggerService::Log("Must be implemented HttpController.SignOut()");
}

// --- profile, ratings and users ------------------------------------------------------------------

void HttpController::GetClientSettings(RecordCallback<ClientSettings> callback) {
    // Needs no session, so it can be called before anyone has signed in.
    LoggerService::Log("HTTP GetClientSettings");
    GetRecord<ClientSettings>(Url(path_server_settings), false, std::move(callback));
}

void HttpController::GetRating(const std::string& id, RecordCallback<UserRating> callback) {
    LoggerService::Log("HTTP GetRating");
    // An empty id drops the query instead of sending "?id=", which leaves only the session to say
    // who is asking. Encoding keeps a '&' or '#' inside the id from ending the value early.
    std::string url = Url(path_users_rating) + (id.empty() ? "" : "?id=" + engine::PercentEncode(id));
    GetRecord<UserRating>(url, true, std::move(callback));
}

// Differs from GetRating in its path only; both fill the same UserRating record, so one handler
// can serve either.
void HttpController::GetRatingLight(const std::string& id, RecordCallback<UserRating> callback) {
    LoggerService::Log("HTTP GetRatingLight");
    std::string url = Url(path_users_rating_light) + (id.empty() ? "" : "?id=" + engine::PercentEncode(id));
    GetRecord<UserRating>(url, true, std::move(callback));
}

void HttpController::GetRatingHistory(const std::string& id, RecordCallback<RatingHistory> callback) {
    LoggerService::Log("HTTP GetRatingHistory");
    std::string url = Url(path_users_rating_history) + (id.empty() ? "" : "?id=" + engine::PercentEncode(id));
    GetRecord<RatingHistory>(url, true, std::move(callback));
}

// Both numbers are sent as given, without a range check: league 3 and division 2 give
// "?league=3&division=2".
void HttpController::GetHallOfFame(int league, int division, RecordCallback<HallOfFameDTO> callback) {
    LoggerService::Log("HTTP GetHallOfFame");
    std::string url =
        Url(path_users_hall) + "?league=" + std::to_string(league) + "&division=" + std::to_string(division);
    GetRecord<HallOfFameDTO>(url, true, std::move(callback));
}

void HttpController::GetTops(RecordCallback<TopListDTO> callback) {
    LoggerService::Log("HTTP GetTops");
    GetRecord<TopListDTO>(Url(path_top), true, std::move(callback));
}

// This overload sends one free text as "term"; the one below uses the same path with two named
// values, so the number of arguments decides the kind of search.
void HttpController::UsersSearch(const std::string& term, RecordCallback<UsersList> callback) {
    LoggerService::Log("HTTP UsersSearch");
    GetRecord<UsersList>(Url(path_users_search) + "?term=" + engine::PercentEncode(term), true, std::move(callback));
}

// Both values are always in the query, even when empty: with only a name the user part reads
// "user_id=".
void HttpController::UsersSearch(const std::string& userID, const std::string& username,
                                 RecordCallback<UsersList> callback) {
    LoggerService::Log("HTTP UsersSearch");
    GetRecord<UsersList>(Url(path_users_search) + "?user_id=" + engine::PercentEncode(userID) +
                             "&username=" + engine::PercentEncode(username),
                         true, std::move(callback));
}

void HttpController::UsersUUIDs(const std::vector<std::string>& uuids, RecordCallback<UserRatingList> callback) {
    // Two arrays grow side by side: one with the real identifiers for the request, one with as
    // many placeholders for the log. An empty input still sends an object with an empty array.
    engine::JsonNode list = engine::JsonNode::MakeArray();
    engine::JsonNode masked = engine::JsonNode::MakeArray();
    for (const auto& u : uuids) {
        list.Add(engine::JsonNode::MakeText(u));
        masked.Add(engine::JsonNode::MakeText("***"));
    }
    engine::JsonNode body = engine::JsonNode::MakeObject();
    body.Set("uuids", list);
    engine::JsonNode shown = engine::JsonNode::MakeObject();
    shown.Set("uuids", masked);
    // Guest identifiers are account credentials: the line shows how many, not which.
    LoggerService::Log("HTTP UsersUUIDs. data: " + shown.ToString());
    // Sent without a session, and the list goes as JSON because a form field holds just one text.
    SendPostRequest(Url(path_users), ParseRecordFromNode<UserRatingList>(std::move(callback)), false, body.ToString(),
                    std::nullopt);
}

// The text overload: the avatar is an ordinary form field. The bytes overload below posts to the
// same path with a file part instead.
void HttpController::UpdateAvatar(const std::string& avatar, RecordCallback<UserRating> callback) {
    LoggerService::Log("HTTP UpdateAvatar");
    PostForm(path_users_avatar, {{"avatar", avatar}}, ParseRecordFromNode<UserRating>(std::move(callback)));
}

// The pointer is never null here, so the request is multipart even for an empty picture, whereas
// the sign-up calls leave an empty one out. PostForm cannot carry a file, hence the direct call.
void HttpController::UpdateAvatar(const Bytes& avatar, RecordCallback<UserRating> callback) {
    SendPostRequest(Url(path_users_avatar), ParseRecordFromNode<UserRating>(std::move(callback)), true, std::nullopt,
                    std::nullopt, std::string("avatar.png"), &avatar);
}

void HttpController::UpdateUsername(const std::string& username, RecordCallback<UserRating> callback) {
    LoggerService::Log("HTTP UpdateUsername");
    PostForm(path_users_username, {{"username", username}}, ParseRecordFromNode<UserRating>(std::move(callback)));
}

void HttpController::UpdateLocale(const std::string& locale, Callback callback) {
    LoggerService::Log("HTTP UpdateLocale");
    PostForm(path_users_locale, {{"locale", locale}}, std::move(callback));
}

void HttpController::UpdateSelectedCup(const std::string& cupId, Callback callback) {
    LoggerService::Log("HTTP UpdateSelectedCup");
    PostForm(path_users_selected_cup, {{"cup_id", cupId}}, std::move(callback));
}

// The amount is sent as form text, while the coin and chip setters below send it as a JSON number.
void HttpController::DebugSetRating(int amount, RecordCallback<UserRating> callback) {
    LoggerService::Log("HTTP DebugSetRating");
    PostForm(path_user_set_rating, {{"amount", std::to_string(amount)}},
             ParseRecordFromNode<UserRating>(std::move(callback)));
}

// --- currencies and adverts ----------------------------------------------------------------------

void HttpController::GetCoins(ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP GetCoins");
    SendGetRequest(Url(path_user_get_coins), ParseCurrency(std::move(callback)), true);
}

// The request names no amount; the balance to show comes from the reply.
void HttpController::RechargeCoins(ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP RechargeCoins");
    SendPostRequest(Url(path_user_recharge_coins), ParseCurrency(std::move(callback)), true, std::nullopt,
                    std::nullopt);
}

void HttpController::GetChips(ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP GetChips");
    SendGetRequest(Url(path_user_get_chips), ParseCurrency(std::move(callback)), true);
}

void HttpController::RechargeChips(ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP RechargeChips");
    SendPostRequest(Url(path_user_recharge_chips), ParseCurrency(std::move(callback)), true, std::nullopt,
                    std::nullopt);
}

void HttpController::GetGems(ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP GetGems");
    SendGetRequest(Url(path_user_get_gems), ParseCurrency(std::move(callback)), true);
}

// Writes the amount as a JSON number, for example {"amount":50}, which JsonTexts cannot do because
// it makes every value a text.
static std::string AmountBody(int amount) {
    engine::JsonNode o = engine::JsonNode::MakeObject();
    o.Set("amount", amount);
    return o.ToString();
}

void HttpController::DebugSetCoins(int amount, ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP DebugSetCoins");
    SendPostRequest(Url(path_user_set_coins), ParseCurrency(std::move(callback)), true, AmountBody(amount),
                    std::nullopt);
}

void HttpController::DebugSetChips(int amount, ValueCallback<CurrencyDTO> callback) {
    LoggerService::Log("HTTP DebugSetChips");
    SendPostRequest(Url(path_user_set_chips), ParseCurrency(std::move(callback)), true, AmountBody(amount),
                    std::nullopt);
}

void HttpController::GetAdsReward(RecordCallback<AdsRewardDTO> callback) {
    LoggerService::Log("HTTP GetAdsReward");
    GetRecord<AdsRewardDTO>(Url(path_ads_reward), true, std::move(callback));
}

// Uses the path of GetAdsReward; the HTTP method separates looking from claiming. The currency
// travels as the number of its enumerator, so renumbering VirtualCurrency would change what is
// requested.
void HttpController::ObtainAdsReward(VirtualCurrency currency, RecordCallback<AdsRewardDTO> callback) {
    LoggerService::Log("HTTP ObtainAdsReward");
    PostForm(path_ads_reward, {{"currency", std::to_string(static_cast<int>(currency))}},
             ParseRecord<AdsRewardDTO>(std::move(callback)));
}

void HttpController::GetAdsInfo(RecordCallback<AdsInfo> callback) {
    LoggerService::Log("HTTP GetAdsInfo");
    GetRecord<AdsInfo>(Url(path_ads_info), true, std::move(callback));
}

// --- catalogue, purchases and gifts --------------------------------------------------------------

void HttpController::GetProductsList(RecordCallback<ServerProductList> callback) {
    // Has its own callback instead of GetRecord so that the parsing can be timed; the outcome is
    // the same, with an empty optional on failure. No session is needed.
    SendGetRequest(
        Url(path_purchase_products),
        [callback = std::move(callback)](const HttpResponseResult& r) {
            if (!callback) return;
            if (!r.Success) {
                callback(r, std::nullopt);
                return;
            }
            // Started after the reply is in, so the figure covers building the list and not the
            // network.
            const auto start = std::chrono::steady_clock::now();
            ServerProductList list(std::string(r.DataAsText));
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            engine::Log::Info("HTTPController GetProductsList products parse time: " + Decimal(ms));
            // The list may be moved because nothing below uses it; this avoids copying the whole
            // catalogue.
            callback(r, std::move(list));
        },
        false);
}

// This and the three lists below are fetched without a session, so they work before sign-in.
void HttpController::ChatList(RecordCallback<ChatListDTO> callback) {
    GetRecord<ChatListDTO>(Url(path_chat_list), false, std::move(callback));
}

void HttpController::CitiesList(RecordCallback<Cities> callback) {
    GetRecord<Cities>(Url(path_rating_cities), false, std::move(callback));
}

void HttpController::RoomSizesList(RecordCallback<RoomSizes> callback) {
    GetRecord<RoomSizes>(Url(path_rating_room_sizes), false, std::move(callback));
}

void HttpController::GetDLCList(RecordCallback<DlcPacksList> callback) {
    GetRecord<DlcPacksList>(Url(path_dlc_list), false, std::move(callback));
}

// True says only that the server accepted the request. The currency balance is not read here, so a
// caller that shows it has to get it separately.
void HttpController::PurchaseInternal(const std::string& productId, BoolCallback callback) {
    LoggerService::Log("HTTP PurchaseInternal");
    PostForm(path_purchase_internal, {{"product", productId}}, AsBool(std::move(callback)));
}

// The flags travel as "1" or "0" and the count as decimal text, so two private, signed gifts give
// count=2, private=1 and anon=0. The count is not checked here.
void HttpController::PurchaseInternalGift(const std::string& codename, const std::string& receiverId, int count,
                                          bool priv, bool anon, bool friendRequest, BoolCallback callback) {
    LoggerService::Log("HTTP PurchaseInternalGift");
    PostForm(path_purchase_gift,
             {{"product", codename},
              {"receiver_id", receiverId},
              {"count", std::to_string(count)},
              {"private", Flag(priv)},
              {"anon", Flag(anon)},
              {"friend_request", Flag(friendRequest)}},
             AsBool(std::move(callback)));
}

void HttpController::ObtainGift(const std::string& giftId, Callback callback) {
    LoggerService::Log("HTTP ObtanGift " + giftId);
    PostForm(path_purchase_obtain_gift, {{"gift_id", giftId}}, std::move(callback));
}

// --- boosters and skins --------------------------------------------------------------------------

void HttpController::GetUserBoosters(RecordCallback<UserBoostersDTO> callback) {
    LoggerService::Log("HTTP GetUserBoosters");
    GetRecord<UserBoostersDTO>(Url(path_user_boosters), true, std::move(callback));
}

// The slot is passed on unchecked. The reply is read as the same record that GetUserBoosters
// gives, so the caller can replace its whole state with it.
void HttpController::InstallBooster(int slot, const std::string& boosterId, RecordCallback<UserBoostersDTO> callback) {
    LoggerService::Log("HTTP InstallBooster");
    PostForm(path_user_booster, {{"slot", std::to_string(slot)}, {"booster_id", boosterId}},
             ParseRecord<UserBoostersDTO>(std::move(callback)));
}

void HttpController::GetUserSkins(RecordCallback<UserSkinsDTO> callback) {
    LoggerService::Log("HTTP GetUserSkins");
    GetRecord<UserSkinsDTO>(Url(path_user_skins), true, std::move(callback));
}

// The reply is read as a UserCurrentSkin, not as the full list, so a list fetched with
// GetUserSkins has to be updated by the caller.
void HttpController::SetCurrentAvatarFrame(const std::string& skinId, RecordCallback<UserCurrentSkin> callback) {
    LoggerService::Log("HTTP SetCurrentAvatarFrame");
    PostForm(path_skins_set_avatar_frame, {{"skin_id", skinId}}, ParseRecord<UserCurrentSkin>(std::move(callback)));
}

// --- friends, reports and profile gifts ----------------------------------------------------------

void HttpController::FriendsList(RecordCallback<FriendsListDTO> callback) {
    LoggerService::Log("HTTP GetFriendsList");
    GetRecord<FriendsListDTO>(Url(path_friends_list), true, std::move(callback));
}

// Takes the id of the other user, since there may be no relationship yet; accepting, declining and
// blocking below take the relationship id instead. The two are both plain strings, so the compiler
// will not notice a mix-up.
void HttpController::FriendsRequest(const std::string& friendId, Callback callback) {
    LoggerService::Log("HTTP FriendsRequest " + friendId);
    PostForm(path_friends_request, {{"second_user_id", friendId}}, std::move(callback));
}

void HttpController::FriendsAccept(const std::string& relationshipId, Callback callback) {
    LoggerService::Log("HTTP FriendsAccept");
    PostForm(path_friends_accept, {{"relationship_id", relationshipId}}, std::move(callback));
}

void HttpController::FriendsDecline(const std::string& relationshipId, Callback callback) {
    LoggerService::Log("HTTP FriendsDecline");
    PostForm(path_friends_decline, {{"relationship_id", relationshipId}}, std::move(callback));
}

void HttpController::FriendsBlock(const std::string& relationshipId, Callback callback) {
    LoggerService::Log("HTTP FriendsBlock");
    PostForm(path_friends_block, {{"relationship_id", relationshipId}}, std::move(callback));
}

// Only the relationship is named, not single messages, so a caller cannot pick which ones are
// meant.
void HttpController::FriendsDeleteMsgs(const std::string& relationshipId, Callback callback) {
    LoggerService::Log("HTTP FriendsDeleteMsgs");
    PostForm(path_friends_delete, {{"relationship_id", relationshipId}}, std::move(callback));
}

// Blocks by user id. FriendsBlockUserByUPG posts to the same path with "user_gift_id" instead, and
// the field name alone tells the server which kind of id it gets.
void HttpController::FriendsBlockUser(const std::string& otherUserId, BoolCallback callback) {
    LoggerService::Log("HTTP FriendsBlockUser");
    PostForm(path_friends_block_user, {{"user_id", otherUserId}}, AsBool(std::move(callback)));
}

// The platform comes from the value given to Init, so that must be set before a report is sent.
void HttpController::FriendsBlockUserAndReport(const std::string& otherUserId, BoolCallback callback) {
    LoggerService::Log("HTTP FriendsBlockUserAndReport");
    PostForm(path_friends_block_user_and_report, {{"user_id", otherUserId}, {"reporter_platform", _reporterPlatform}},
             AsBool(std::move(callback)));
}

void HttpController::FriendsBlockUserByUPG(const std::string& userGiftId, BoolCallback callback) {
    LoggerService::Log("HTTP FriendsBlockUserByUPG");
    PostForm(path_friends_block_user, {{"user_gift_id", userGiftId}}, AsBool(std::move(callback)));
}

// For when the caller has the gift's id and not the sender's: the form is that of
// FriendsBlockUserAndReport with "user_gift_id" in place of "user_id".
void HttpController::FriendsBlockUserAndReportByUPG(const std::string& userGiftId, BoolCallback callback) {
    LoggerService::Log("HTTP FriendsBlockUserAndReportByUPG");
    PostForm(path_friends_block_user_and_report,
             {{"user_gift_id", userGiftId}, {"reporter_platform", _reporterPlatform}}, AsBool(std::move(callback)));
}

// Here the platform is an argument and the value from Init is not used; the reporter is named in
// the form as well as by the session.
void HttpController::ReportAvatar(const std::string& userId, const std::string& otherUserId,
                                  const std::string& platform, Callback callback) {
    LoggerService::Log("HTTP ReportAvatar");
    PostForm(path_reports_avatar,
             {{"reporter_id", userId}, {"abuser_id", otherUserId}, {"reporter_platform", platform}},
             std::move(callback));
}

// As with the ratings, an empty id leaves the query out.
void HttpController::ProfileGiftsList(const std::string& userId, RecordCallback<UserProfileGiftsDTO> callback) {
    std::string url =
        Url(path_profile_gifts_user) + (userId.empty() ? "" : "?user_id=" + engine::PercentEncode(userId));
    GetRecord<UserProfileGiftsDTO>(url, true, std::move(callback));
}

void HttpController::ProfileGiftsDelete(const std::string& userGiftId, BoolCallback callback) {
    PostForm(path_profile_gifts_del, {{"user_gift_id", userGiftId}}, AsBool(std::move(callback)));
}

void HttpController::ProfileGiftsParams(RecordCallback<zavik::ProfileGiftsParams> callback) {
    // The qualified name is needed: inside the class the plain name means this method and would
    // hide the record of the same name.
    GetRecord<zavik::ProfileGiftsParams>(Url(path_profile_gifts_params), true, std::move(callback));
}

// --- rooms, push and privacy ---------------------------------------------------------------------

void HttpController::RatingGameJoin(const GameFilterParams& filter, ValueCallback<GameData> callback) {
    // Built once, so the logged text and the body sent are the same.
    std::string body = filter.ToFilterGamesParams();
    LoggerService::Log("RatingGame Join params: " + body);
    SendPostRequest(Url(path_rating_join), GameDataReply(std::move(callback)), true, body, std::nullopt);
}

void HttpController::RoomCreate(const GameData& gameData, ValueCallback<GameData> callback) {
    // Built from the caller's data before any masking, so the request carries the real passcode;
    // the changed copy below serves the log alone.
    std::string body = gameData.ToCreateFreeGameParams();
    // This line is always written: the passcode is shown only as whether there is one.
    GameData shown = gameData;
    // The mask has a fixed length, so the log does not tell how long the passcode is; an empty one
    // stays empty.
    if (!shown.Passcode.empty()) shown.Passcode = "****";
    engine::Log::Info("Room Create params: " + shown.ToCreateFreeGameParams());
    SendPostRequest(Url(path_room_create), GameDataReply(std::move(callback)), true, body, std::nullopt);
}

// The passcode is sent even when it is empty, as "passcode=", so a room without one needs no
// separate call.
void HttpController::RoomInvite(const std::string& otherUserId, const std::string& roomId, const std::string& passcode,
                                Callback callback) {
    LoggerService::Log("HTTP RoomInvite");
    PostForm(path_room_invite, {{"other_user_id", otherUserId}, {"room_id", roomId}, {"passcode", passcode}},
             std::move(callback));
}

void HttpController::AddDeviceTokenFCM(const std::string& registrationToken, Callback callback) {
    LoggerService::Log("HTTP AddDeviceTokenFCM");
    PostForm(path_notif_add_fcm, {{"registration_token", registrationToken}}, std::move(callback));
}

// The three switches differ only in their path: true is posted as "value=1", false as "value=0".
// The raw result goes to the callback, so a caller that shows the new setting at once has to turn
// it back itself on failure.
void HttpController::UpdateIsInviteAllowed(bool value, Callback callback) {
    LoggerService::Log("HTTP UpdateInInviteAllowed");
    PostForm(is_invite_game_allowed, {{"value", Flag(value)}}, std::move(callback));
}

void HttpController::UpdateIsFriendsAllowed(bool value, Callback callback) {
    LoggerService::Log("HTTP UpdateIsFriendsAllowed");
    PostForm(is_friends_allowed, {{"value", Flag(value)}}, std::move(callback));
}

void HttpController::UpdateIsMessagesAllowed(bool value, Callback callback) {
    LoggerService::Log("HTTP UpdateIsMessagesAllowed");
    PostForm(is_messages_allowed, {{"value", Flag(value)}}, std::move(callback));
}

}  // namespace zavik
