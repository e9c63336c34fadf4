#pragma once
// Fetches one asset-pack file into the cache directory. The file is written beside its final
// name and moved there only when the whole body has arrived with status 200; a body larger
// than the size the pack list announces is cut off and fails. Progress and the outcome are
// reported on the main thread. The caller checks the size and CRC-32 of the finished file.
//
// CurlPackDownloader implements it with libcurl, one worker thread per download: http and https
// only, no redirects, a 5 s connect time-out and a stall time-out.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct PackDownloadRequest {
    std::string Url;
    std::filesystem::path Target;
    std::uint64_t ExpectedSize = 0;
};

class PackDownloader {
public:
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;
    using Done = std::function<void(bool ok, const std::string& error)>;

    virtual ~PackDownloader() = default;
    // `done` runs exactly once, on the main thread, unless the downloader is destroyed first.
    virtual void Start(PackDownloadRequest request, Progress progress, Done done) = 0;
};

class CurlPackDownloader final : public PackDownloader {
public:
    using Poster = std::function<void(std::function<void()>)>;

    // `post` moves work to the main thread; by default the engine's dispatcher.
    explicit CurlPackDownloader(Poster post = {});
    // Cancels the downloads still running and waits for their threads.
    ~CurlPackDownloader() override;

    void Start(PackDownloadRequest request, Progress progress, Done done) override;

private:
    struct Job;
    Poster _post;
    std::shared_ptr<std::atomic<bool>> _alive = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::shared_ptr<Job>> _jobs;
};

// Whether a pack may be fetched from this address: https anywhere; plain http only from a
// loopback host or from the host of the REST base address `restBase`.
bool IsAllowedPackAddress(std::string_view url, std::string_view restBase);

}  // namespace engine
