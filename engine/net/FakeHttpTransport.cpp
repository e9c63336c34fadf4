/*
 * Keeps each request twice, in a lasting log and in a queue of unanswered ones; Respond and Fail
 * build an outcome and hand it to Complete, which answers the oldest.
 */
#include "engine/net/FakeHttpTransport.h"

namespace engine {

void FakeHttpTransport::Send(HttpRequest request, HttpCompletion completion) {
    _sent.push_back(request);
    _pending.push_back({std::move(request), std::move(completion)});
}

bool FakeHttpTransport::Complete(HttpOutcome outcome) {
    if (_pending.empty()) return false;
    // Taken out of the queue before the completion runs, so a completion that sends again or calls
    // Clear finds the queue consistent.
    Pending p = std::move(_pending.front());
    _pending.pop_front();
    if (p.completion) p.completion(std::move(outcome));
    return true;
}

bool FakeHttpTransport::Respond(int status, std::string body, std::vector<HttpHeader> headers) {
    HttpOutcome outcome;
    outcome.state = HttpRequestState::Finished;
    outcome.response = HttpResponse{status, std::move(headers), std::move(body)};
    return Complete(std::move(outcome));
}

bool FakeHttpTransport::Fail(HttpRequestState state) {
    HttpOutcome outcome;
    outcome.state = state;
    return Complete(std::move(outcome));
}

void FakeHttpTransport::Clear() {
    _sent.clear();
    _pending.clear();
}

}  // namespace engine
