#pragma once
// The libcurl transport: one worker thread drives every request in flight through a curl multi
// handle, so several requests run at once; each outcome is handed to `post`, which moves it to
// the main thread (the engine's dispatcher in the game, a plain queue in tests).
//
// Implements: GET and POST, raw, URL-encoded and multipart bodies, connect and whole-request
// time-outs, response headers. Does not implement: retries, caching, cookies, redirects.

#include "engine/net/HttpTransport.h"

#include <functional>
#include <memory>

namespace engine {

class CurlHttpTransport final : public HttpTransport {
public:
    using Poster = std::function<void(std::function<void()>)>;

    explicit CurlHttpTransport(Poster post);
    // Stops the worker; requests still in flight are aborted and their completions dropped.
    ~CurlHttpTransport() override;

    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void Send(HttpRequest request, HttpCompletion completion) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
