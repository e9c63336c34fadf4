// The asset-pack service: one fetch of the pack list at start (retried every 2 s), a download
// queue that runs one pack at a time, callers waiting per pack, and the cache of loaded packs by
// pack id for the rest of the run. Downloaded files stay in the cache directory, named by a
// sanitised pack id and the version, and are used again on the next start after their size and
// CRC-32 have been checked once more.
//
// Loading a pack means: the list names it and its "Android" build, the address is allowed
// (https, or http from loopback or the REST host), the file has the announced size and CRC-32,
// and it opens as a pack archive (engine/assets/PackArchive.h). A failed or damaged download is
// retried every 2 s without limit; a pack that can never load (no such pack, no build for this
// platform, an address that is refused, an archive that is refused) is answered with nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/IAssetPackQueue.h"
#include "engine/assets/PackArchive.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "table/records/DlcPacksList.h"

namespace engine {
class PackDownloader;
}

namespace zavik {

class HttpController;
class DlcTableManager;

// A loaded pack: the checked entries of its archive.
struct DlcAssetBundle {
    std::string PackId;
    std::uint32_t Version = 0;
    engine::PackArchive Archive;
};
using DlcAssetBundleRef = std::shared_ptr<const DlcAssetBundle>;
using DlcBundleCallback = std::function<void(DlcAssetBundleRef)>;

struct DownloadAssetBundleTask {
    std::string PackId;
    DlcBundleCallback OnFinished;
};

// How far the download of one pack has come, for the views that show it.
struct DlcDownloadProgress {
    std::string PackId;
    std::uint64_t Received = 0;
    std::uint64_t Total = 0;
    bool Done = false;
    float Fraction() const { return Total == 0 ? 0.0f : static_cast<float>(Received) / static_cast<float>(Total); }
};

class DlcManager : public engine::Behaviour, public IAssetPackQueue {
public:
    static const char* ClassName() { return "DlcManager"; }
    static constexpr float kRetryDelay = 2.0f;

    DlcManager();
    ~DlcManager() override;

    virtual void Init();

    // Queues a pack unless an entry for it already waits; starts the queue when it is idle.
    void AddToQueue(const std::string& packId, DlcBundleCallback onFinished);
    void AddToQueue(const std::string& packId) override { AddToQueue(packId, nullptr); }
    void RunTasks();
    // Delivers the pack now when cached, else when its download has finished (nothing when it
    // cannot be had). Bypasses the queue.
    void LoadAssetBundle(const std::string& packId, DlcBundleCallback onFinished);

    const std::optional<DlcPacksList>& PacksList() const { return _dlcPacksList; }
    DlcTableManager* TableManager() const;
    bool IsCached(const std::string& packId) const { return _assetBundles.count(packId) != 0; }
    // Drops a loaded pack from memory (the skin loader does so for a pack without a valid skin).
    void Forget(const std::string& packId) { _assetBundles.erase(packId); }
    // Pack ids waiting in the queue, first to go first (tests and diagnostics).
    std::vector<std::string> QueuedPackIds() const;
    bool QueueTaskInProgress() const { return _queueTaskInProgress; }

    // The downloads running now, and the last state of each finished one.
    const std::map<std::string, DlcDownloadProgress>& Downloads() const { return _progress; }
    engine::Event<const DlcDownloadProgress&> DownloadProgressChanged;

    // Where the list comes from, how files are fetched and where they are kept. By default: the
    // REST client on this object, libcurl, and the "dlc" folder of the cache directory.
    void SetHttp(HttpController* http) { _http = http; }
    void SetDownloader(std::shared_ptr<engine::PackDownloader> downloader);
    void SetCacheDir(std::filesystem::path dir) { _cacheDir = std::move(dir); }
    const std::filesystem::path& CacheDir() const { return _cacheDir; }

    // The cache file of a pack version: the id reduced to letters, digits, "-" and "_" (at most
    // 32), a hash of the whole id, and the version.
    static std::string CacheFileName(const std::string& packId, std::uint32_t version);

protected:
    void Awake() override;

private:
    void GetList();
    void NextTask();
    void DownloadingProcess(const std::string& packId);
    void GetAssetBundle(const std::string& packId, const DlcPackPlatform& platform);
    void Deliver(const std::string& packId, const DlcAssetBundleRef& bundle);
    void RetryLater(const std::string& packId);
    std::optional<DlcAssetBundleRef> OpenCached(const std::string& packId, const DlcPackPlatform& platform,
                                                const std::filesystem::path& file, bool* permanent);
    void RemoveOtherVersions(const std::string& packId, const std::filesystem::path& keep);
    void ReportProgress(const std::string& packId, std::uint64_t received, std::uint64_t total, bool done);

public:
    bool _isInitialized = false;
    std::optional<DlcPacksList> _dlcPacksList;
    std::deque<DownloadAssetBundleTask> _queueTasks;
    bool _queueTaskInProgress = false;
    std::map<std::string, std::vector<DlcBundleCallback>> _tasks;
    std::map<std::string, DlcAssetBundleRef> _assetBundles;

private:
    HttpController* _http = nullptr;
    std::shared_ptr<engine::PackDownloader> _downloader;
    std::filesystem::path _cacheDir;
    std::map<std::string, DlcDownloadProgress> _progress;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zavik
