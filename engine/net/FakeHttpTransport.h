#pragma once
// A transport for tests: it records every request and answers only when the test says so, so a
// test can check what went out and then play any outcome (a response, a time-out, a refusal).

#include "engine/net/HttpTransport.h"

#include <deque>

namespace engine {

class FakeHttpTransport final : public HttpTransport {
public:
    struct Pending {
        HttpRequest request;
        HttpCompletion completion;
    };

    void Send(HttpRequest request, HttpCompletion completion) override;

    // Every request sent so far, oldest first (answered or not).
    const std::vector<HttpRequest>& Requests() const { return _sent; }
    const HttpRequest& Last() const { return _sent.back(); }
    size_t PendingCount() const { return _pending.size(); }

    // Answers the oldest unanswered request. Returns false when none is waiting.
    bool Respond(int status, std::string body, std::vector<HttpHeader> headers = {});
    bool Fail(HttpRequestState state);
    bool Complete(HttpOutcome outcome);

    void Clear();

private:
    std::vector<HttpRequest> _sent;
    std::deque<Pending> _pending;
};

}  // namespace engine
