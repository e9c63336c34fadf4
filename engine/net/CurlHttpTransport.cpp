/*
 * Sends HTTP requests through libcurl's multi interface on one worker thread, so Send only queues
 * work and returns. A request travels as a heap-allocated Transfer: Enqueue puts it on a
 * mutex-guarded queue and wakes the worker, which prepares the easy handle, drives it with the
 * others, and turns the result into an outcome. The completion is handed to the Poster instead of
 * being called on the worker directly. Destruction stops and joins the worker, and requests still
 * unfinished then are dropped without a completion.
 */
#include "engine/net/CurlHttpTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {

namespace {

struct GlobalCurl {
    GlobalCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The function-local static makes the global setup run once, even when several transports are
// constructed at the same time on different threads.
void EnsureGlobalInit() {
    static GlobalCurl once;
    (void)once;
}

// One request while libcurl owns it.
struct Transfer {
    HttpRequest request;
    HttpCompletion completion;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    HttpResponse response;
    bool sawStatusLine = false;

    ~Transfer() {
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

// Called once per received chunk, so the body grows by appending. Returning anything but the full
// byte count would make libcurl fail the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response.body.append(data, size * count);
    return size * count;
}

// Gets one header line per call. "Content-Type: text/html\r\n" is stored as name "Content-Type"
// and value "text/html". The split is at the first colon, so later colons stay in the value, and
// repeated headers are kept as separate entries in order.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after a 100 Continue, say) starts the header list afresh.
        t->response.headers.clear();
        t->sawStatusLine = true;
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        std::string_view name = line.substr(0, colon);
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        t->response.headers.push_back({std::string(name), std::string(value)});
    }
    return size * count;
}

}  // namespace

struct CurlHttpTransport::Impl {
    Poster post;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::atomic<bool> stopping{false};
    std::thread worker;

    explicit Impl(Poster p) : post(std::move(p)) {
        EnsureGlobalInit();
        // The multi handle must exist before the thread starts, because Run uses it at once.
        multi = curl_multi_init();
        worker = std::thread([this] { Run(); });
    }

    ~Impl() {
        // The order matters: the flag is set before the wakeup so that the woken loop sees it, and
        // the multi handle is freed only after the join, when the worker can no longer use it.
        stopping = true;
        curl_multi_wakeup(multi);
        if (worker.joinable()) worker.join();
        curl_multi_cleanup(multi);
    }

    void Enqueue(std::unique_ptr<Transfer> t) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(t));
        }
        // curl_multi_wakeup may be called from another thread. A wakeup sent while the worker is
        // not polling makes its next poll return at once, so a request queued just after the swap
        // in Run does not wait out the poll.
        curl_multi_wakeup(multi);
    }

    // Runs on the worker and fills the easy handle from the request. False means no handle could
    // be created; the transfer must then not be added to the multi handle.
    bool Prepare(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        const HttpRequest& r = t.request;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // A redirect is delivered to the caller as an ordinary response with its 3xx status.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // Seconds become milliseconds, so 10 gives 10000. Zero or less leaves libcurl's default in
        // force; for the total timeout below that means no limit.
        if (r.connectTimeoutSeconds > 0)
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutSeconds * 1000));
        if (r.timeoutSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));

        bool hasContentType = false;
        for (const auto& h : r.headers) {
            if (SameHeaderName(h.name, "Content-Type")) {
                hasContentType = true;
                // libcurl writes the multipart content type with its boundary itself.
                if (r.bodyKind == HttpBodyKind::Multipart) continue;
            }
            // "Name;" is libcurl's way of sending a header with an empty value.
            std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
            t.headers = curl_slist_append(t.headers, line.c_str());
        }
        // No "Expect: 100-continue" round trip on larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");

        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            switch (r.bodyKind) {
                case HttpBodyKind::Multipart: {
                    t.mime = curl_mime_init(e);
                    for (const auto& p : r.parts) {
                        curl_mimepart* part = curl_mime_addpart(t.mime);
                        curl_mime_name(part, p.name.c_str());
                        curl_mime_data(part, p.value.data(), p.value.size());
                        if (p.isFile) curl_mime_filename(part, p.fileName.c_str());
                        if (!p.contentType.empty()) curl_mime_type(part, p.contentType.c_str());
                    }
                    curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
                    break;
                }
                case HttpBodyKind::Raw:
                case HttpBodyKind::UrlEncoded:
                case HttpBodyKind::None:
                    // The explicit size lets a body contain zero bytes. libcurl does not copy
                    // POSTFIELDS, so the body must stay unchanged in the Transfer while the
                    // request runs.
                    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
                    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.c_str());
                    // libcurl would invent a form content type for a POST that names none.
                    if (!hasContentType) t.headers = curl_slist_append(t.headers, "Content-Type:");
                    break;
            }
        } else if (r.method != "GET") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        }
        // Set last, once every header has been appended: libcurl keeps the pointer to the list
        // rather than a copy.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        return true;
    }

    void Finish(std::unique_ptr<Transfer> t, CURLcode code) {
        HttpOutcome outcome;
        // CURLE_OK means an exchange took place, whatever the status: a 404 is also Finished, and
        // callers must look at statusCode.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            outcome.state = HttpRequestState::Finished;
            t->response.statusCode = static_cast<int>(status);
            outcome.response = std::move(t->response);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            curl_off_t connected = 0;
            curl_easy_getinfo(t->easy, CURLINFO_CONNECT_TIME_T, &connected);
            // A connect time of 0 is taken to mean that the time ran out before a connection was
            // made.
            outcome.state = connected == 0 ? HttpRequestState::ConnectionTimedOut : HttpRequestState::TimedOut;
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            outcome.state = HttpRequestState::Aborted;
        } else {
            outcome.state = HttpRequestState::Error;
        }
        // Taken out first, since the reset destroys the Transfer. The curl handles are thus
        // released here on the worker, before the completion is posted.
        auto completion = std::move(t->completion);
        t.reset();
        // While the transport goes away (at exit, say) nothing is handed on any more.
        if (completion && !stopping)
            post([completion = std::move(completion), outcome = std::move(outcome)]() mutable {
                completion(std::move(outcome));
            });
    }

    void Run() {
        // Owns the transfers in progress, keyed by easy handle so a finished message can be
        // matched to its Transfer. Only the worker touches it, so it needs no lock.
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        while (!stopping) {
            std::deque<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                // Swapping takes the whole queue in one step, so the lock is not held while
                // handles are prepared and Send is barely delayed.
                fresh.swap(incoming);
            }
            for (auto& t : fresh) {
                if (!Prepare(*t)) {
                    // Reported as Error; this path in Finish does not touch the missing easy
                    // handle.
                    Finish(std::move(t), CURLE_FAILED_INIT);
                    continue;
                }
                CURL* easy = t->easy;
                curl_multi_add_handle(multi, easy);
                active.emplace(easy, std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                // The result is copied before the handle is removed, because removal invalidates
                // the message that msg points to.
                CURLcode code = msg->data.result;
                curl_multi_remove_handle(multi, easy);
                auto it = active.find(easy);
                if (it == active.end()) continue;
                auto t = std::move(it->second);
                active.erase(it);
                Finish(std::move(t), code);
            }
            // Sleeps until there is socket activity, a libcurl timer is due or a wakeup arrives,
            // for at most 1000 ms.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Handles must be detached from the multi handle before clearing the map, which cleans
        // them up through the Transfer destructor.
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
    }
};

CurlHttpTransport::CurlHttpTransport(Poster post) : _impl(std::make_unique<Impl>(std::move(post))) {}

CurlHttpTransport::~CurlHttpTransport() = default;

void CurlHttpTransport::Send(HttpRequest request, HttpCompletion completion) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->completion = std::move(completion);
    _impl->Enqueue(std::move(t));
}

}  // namespace engine
