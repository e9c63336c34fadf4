#pragma once
// The transport under the REST client and the picture fetcher: one request in, one outcome out.
// Implementations run the request wherever they like (a worker thread for libcurl, in memory for
// tests) and hand the outcome back through the completion, on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Final state of a request, numbered as the game code stores and compares them.
enum class HttpRequestState {
    Initial = 0,
    Queued = 1,
    Processing = 2,
    Finished = 3,
    Error = 4,
    Aborted = 5,
    ConnectionTimedOut = 6,
    TimedOut = 7,
};

struct HttpHeader {
    std::string name;
    std::string value;
};

// Header names compare without regard to ASCII case.
bool SameHeaderName(std::string_view a, std::string_view b);

// One part of a multipart/form-data body: a text field, or a file when fileName is set.
struct HttpFormPart {
    std::string name;
    std::string value;
    std::string fileName;
    std::string contentType;
    bool isFile = false;
};

enum class HttpBodyKind {
    None,        // no body at all
    Raw,         // `body` as it is, content type from the headers
    UrlEncoded,  // `body` is an already encoded application/x-www-form-urlencoded text
    Multipart,   // `parts`, encoded by the transport with its own boundary
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order. A header named here replaces the transport's own of that name.
    std::vector<HttpHeader> headers;
    HttpBodyKind bodyKind = HttpBodyKind::None;
    std::string body;
    std::vector<HttpFormPart> parts;
    double connectTimeoutSeconds = 0;  // 0: the transport's default
    double timeoutSeconds = 0;         // whole request; 0: none

    // The value of a header by case-insensitive name, if it is set.
    std::optional<std::string> Header(std::string_view name) const;
};

struct HttpResponse {
    int statusCode = 0;
    std::vector<HttpHeader> headers;
    std::string body;
};

// What became of a request: a response exists only when the state is Finished.
struct HttpOutcome {
    HttpRequestState state = HttpRequestState::Initial;
    std::optional<HttpResponse> response;
};

using HttpCompletion = std::function<void(HttpOutcome)>;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Starts the request. The completion runs later on the main thread, exactly once, unless the
    // transport is destroyed first.
    virtual void Send(HttpRequest request, HttpCompletion completion) = 0;
};

// The process-wide transport the game's services use; libcurl unless a test put another in place.
HttpTransport& DefaultHttpTransport();
// Replaces the process-wide transport (tests); nullptr restores the libcurl one.
void SetDefaultHttpTransport(std::shared_ptr<HttpTransport> transport);

// Percent-encoding: every byte outside the unreserved set (letters, digits, "-._~") becomes %XX.
std::string PercentEncode(std::string_view text);
// Form encoding of one value: as PercentEncode, with a space as "+".
std::string FormEncode(std::string_view text);

}  // namespace engine
