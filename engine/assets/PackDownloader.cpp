/*
 * Decides whether a pack address may be fetched, and fetches packs with libcurl, one worker thread
 * for each download. IsAllowedPackAddress is separate from the fetch: Start does not call it, so
 * the caller has to. Inside a worker, libcurl hands the body to WriteBody and calls OnProgress,
 * and both work on one Transfer that lives on the worker's stack. Results reach the caller through
 * the poster as closures that own copies of what they need. The shared alive flag ties it
 * together: clearing it aborts running transfers and turns closures still queued into no-ops.
 */
#include "engine/assets/PackDownloader.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>

#include "engine/core/Dispatcher.h"

namespace engine {

namespace {

// The scheme and host as libcurl itself reads the address, so the check and the fetch agree.
std::string LowerHost(std::string_view url, std::string* scheme) {
    // With flags 0 libcurl refuses an address that has no scheme, so the host stays empty and the
    // caller rejects it. Strings from curl_url_get belong to the caller, hence a curl_free after
    // each; it accepts null when the part was absent.
    CURLU* h = curl_url();
    if (!h) return {};
    std::string host;
    const std::string text(url);
    if (curl_url_set(h, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(h, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
        curl_free(part);
        part = nullptr;
        if (scheme && curl_url_get(h, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) *scheme = part;
        curl_free(part);
    }
    curl_url_cleanup(h);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme)
        for (char& c : *scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

// localhost, [::1] or a dotted IPv4 address in 127.0.0.0/8 (not a name that merely starts so).
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 1, digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 3) return false;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

}  // namespace

bool IsAllowedPackAddress(std::string_view url, std::string_view restBase) {
    std::string scheme;
    const std::string host = LowerHost(url, &scheme);
    if (host.empty()) return false;
    if (scheme == "https") return true;
    if (scheme != "http") return false;
    if (IsLoopbackHost(host)) return true;
    std::string baseScheme;
    const std::string baseHost = LowerHost(restBase, &baseScheme);
    return !baseHost.empty() && baseHost == host;
}

// The worker sets finished while Start reads it from another thread, hence the atomic. A Job must
// be joined before it is dropped, because destroying a joinable std::thread ends the program.
struct CurlPackDownloader::Job {
    std::thread worker;
    std::atomic<bool> finished{false};
};

namespace {

struct Transfer {
    std::FILE* file = nullptr;
    std::uint64_t expected = 0;
    std::uint64_t written = 0;
    bool tooLarge = false;
    std::shared_ptr<std::atomic<bool>> alive;
    CurlPackDownloader::Poster post;
    PackDownloader::Progress progress;
    std::uint64_t reported = 0;
};

// Returning less than n makes libcurl fail the transfer with a write error; tooLarge lets the
// worker tell this case from a failed disk write. With 100 bytes expected and 90 written, a chunk
// of 20 is refused whole, so the file never grows past the announced size.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->written + n > t->expected) {
        t->tooLarge = true;
        return 0;  // stops the transfer
    }
    if (std::fwrite(data, 1, n, t->file) != n) return 0;
    t->written += n;
    return n;
}

// libcurl also calls this while no data arrives, so a stalled transfer still notices a cleared
// flag. The first report comes at 65536 bytes or more, the next at least 65536 later; the
// remainder is covered by the final report in Start. The closure copies its values because the
// Transfer may be gone when it runs, and tests alive again because the downloader may be gone too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (!t->alive->load()) return 1;  // aborts
    // Reported in steps of 64 KiB so the main thread is not flooded.
    if (t->progress && t->written >= t->reported + (64u << 10)) {
        t->reported = t->written;
        auto alive = t->alive;
        auto progress = t->progress;
        const std::uint64_t received = t->written, total = t->expected;
        t->post([alive, progress, received, total] {
            if (alive->load()) progress(received, total);
        });
    }
    return 0;
}

}  // namespace

CurlPackDownloader::CurlPackDownloader(Poster post) : _post(std::move(post)) {
    if (!_post) _post = [](std::function<void()> work) { MainThreadDispatcher::Post(std::move(work)); };
}

// The flag has to be cleared before joining, otherwise each join would wait for its download to
// run to its end.
CurlPackDownloader::~CurlPackDownloader() {
    _alive->store(false);
    for (auto& job : _jobs)
        if (job->worker.joinable()) job->worker.join();
}

void CurlPackDownloader::Start(PackDownloadRequest request, Progress progress, Done done) {
    // Threads of finished downloads are joined here, so they do not pile up.
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        // The worker sets finished as its last step, so this join returns almost at once.
        if ((*it)->finished.load()) {
            if ((*it)->worker.joinable()) (*it)->worker.join();
            it = _jobs.erase(it);
        } else {
            ++it;
        }
    }
    auto job = std::make_shared<Job>();
    // The worker gets its own copies of the flag and the poster and does not touch the downloader
    // itself.
    auto alive = _alive;
    Poster post = _post;
    job->worker = std::thread([job, alive, post, request = std::move(request), progress = std::move(progress),
                               done = std::move(done)]() mutable {
        std::string error;
        bool ok = false;
        std::filesystem::path part = request.Target;
        part += ".part";
        std::error_code ec;
        std::filesystem::create_directories(request.Target.parent_path(), ec);
        Transfer t;
        t.expected = request.ExpectedSize;
        t.alive = alive;
        t.post = post;
        t.progress = progress;
        t.file = std::fopen(part.c_str(), "wb");
        if (!t.file) {
            error = "cannot write the cache file";
        } else if (CURL* curl = curl_easy_init()) {
            curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // A redirect could lead to an address that was never checked. Unfollowed, it ends as a
            // 3xx status and fails the test for 200 below.
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
            // Keeps libcurl from using signals for time-outs, which is needed when transfers run
            // on several threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
            const CURLcode rc = curl_easy_perform(curl);
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_cleanup(curl);
            // Tested before rc, since the refused chunk also sets rc and would otherwise be
            // reported as a plain write error.
            if (t.tooLarge)
                error = "larger than announced";
            else if (rc != CURLE_OK)
                error = curl_easy_strerror(rc);
            else if (status != 200)
                error = "status " + std::to_string(status);
            else
                ok = true;
        } else {
            error = "cannot start the request";
        }
        // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first.
        // The file has to be closed and this result known before the rename.
        if (t.file && std::fclose(t.file) != 0 && ok) {
            ok = false;
            error = "cannot write the cache file";
        }
        if (ok) {
            std::filesystem::rename(part, request.Target, ec);
            if (ec) {
                ok = false;
                error = "cannot write the cache file";
            }
        }
        if (!ok) std::filesystem::remove(part, ec);
        const std::uint64_t received = t.written, total = t.expected;
        // On success a last progress call comes before done, so the receiver sees the final byte
        // count even when the last step was under 64 KiB.
        post([alive, progress, done, ok, error, received, total] {
            if (!alive->load()) return;
            if (ok && progress) progress(received, total);
            done(ok, error);
        });
        job->finished.store(true);
    });
    _jobs.push_back(std::move(job));
}

}  // namespace engine
