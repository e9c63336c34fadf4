/*
 * Fetches the list of downloadable packs, queues the essential ones and brings each pack from the
 * disk cache or the network to its callbacks as an opened archive. A request goes from AddToQueue
 * through NextTask, LoadAssetBundle, DownloadingProcess and GetAssetBundle to Deliver, whose
 * callback starts the next queued task. Failures that may pass are retried after kRetryDelay while
 * the callbacks wait; those that cannot pass deliver a null bundle. Asynchronous replies check a
 * weak copy of _alive before touching the manager.
 */
#include "table/DlcManager.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "backend/HttpController.h"
#include "backend/ProductsStorage.h"
#include "engine/assets/PackDownloader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDirs.h"
#include "foundation/services/BehaviourExtensions.h"
#include "table/DlcTableManager.h"

namespace zavik {

namespace fs = std::filesystem;

namespace {

// The 32-bit FNV-1a hash; the multiplication is meant to wrap modulo 2^32, which unsigned
// arithmetic defines.
std::uint32_t Fnv1a(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Makes a file name start from any id. The readable part is cut to 32 characters and odd ones
// become '_', so "a/b" and "a_b" both read "a_b"; the hash of the full id keeps their files apart.
// The closing "-v" is where CacheFileName adds the version.
std::string CacheFilePrefix(const std::string& packId) {
    std::string clean;
    for (char c : packId) {
        if (clean.size() == 32) break;
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        clean.push_back(plain ? c : '_');
    }
    // Eight hex digits and the terminating zero.
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", Fnv1a(packId));
    return "pack-" + clean + "-" + hash + "-v";
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::uint64_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

DlcManager::DlcManager() = default;

DlcManager::~DlcManager() {
    // Expires the weak copies held by pending callbacks before the other members are destroyed.
    _alive.reset();
}

void DlcManager::Awake() {
    // GetList reschedules itself by this name through Invoke.
    RegisterInvoke("GetList", &DlcManager::GetList);
}

void DlcManager::SetDownloader(std::shared_ptr<engine::PackDownloader> downloader) {
    _downloader = std::move(downloader);
}

std::string DlcManager::CacheFileName(const std::string& packId, std::uint32_t version) {
    return CacheFilePrefix(packId) + std::to_string(version) + ".zip";
}

DlcTableManager* DlcManager::TableManager() const {
    return gameObject()->GetComponent<DlcTableManager>();
}

std::vector<std::string> DlcManager::QueuedPackIds() const {
    std::vector<std::string> ids;
    // Lists waiting tasks only; NextTask takes the running one out of the queue before loading it.
    for (const auto& task : _queueTasks) ids.push_back(task.PackId);
    return ids;
}

// Runs once. Parts already set, such as a downloader given through SetDownloader, are kept and
// only the empty ones get defaults, so replacements belong before this call.
void DlcManager::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    engine::Log::Info("DLCManager Init");
    BehaviourExtensions::GetOrAddComponent<DlcTableManager>(this);
    if (!_http) _http = gameObject()->GetComponent<HttpController>();
    if (!_downloader) _downloader = std::make_shared<engine::CurlPackDownloader>();
    if (_cacheDir.empty()) _cacheDir = engine::DataDirs::CacheDir() / "dlc";
    if (ProductsStorage* products = gameObject()->GetComponent<ProductsStorage>()) products->SetPackQueue(this);
    GetList();
}

// Keeps trying every kRetryDelay until a list arrives. Packs requested meanwhile wait in
// DownloadingProcess, which retries on its own while the list is absent.
void DlcManager::GetList() {
    if (!_http) {
        engine::Log::Error("DLCManager GetList: no REST client");
        Invoke("GetList", kRetryDelay);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _http->GetDLCList([this, alive](const HttpResponseResult& result, const std::optional<DlcPacksList>& list) {
        if (alive.expired()) return;
        if (!result.Success || !list) {
            Invoke("GetList", kRetryDelay);
            return;
        }
        _dlcPacksList = *list;
        for (const DlcPack& pack : _dlcPacksList->List)
            if (pack.Essential) AddToQueue(pack.Id, nullptr);
    });
}

void DlcManager::AddToQueue(const std::string& packId, DlcBundleCallback onFinished) {
    // Only waiting tasks are compared. A pack being loaded has left the queue and can be queued
    // again; its second turn is then answered from _assetBundles if the first succeeded.
    for (const auto& task : _queueTasks)
        if (task.PackId == packId) return;
    _queueTasks.push_back({packId, std::move(onFinished)});
    if (!_queueTaskInProgress) NextTask();
}

void DlcManager::RunTasks() {
    if (!_queueTaskInProgress) NextTask();
}

// Loads one pack at a time. A pack that is being retried keeps its turn, and those behind it wait
// until it is delivered, with a bundle or with null.
void DlcManager::NextTask() {
    if (_queueTasks.empty()) {
        _queueTaskInProgress = false;
        return;
    }
    // Set before loading, because a cached pack calls back at once, inside LoadAssetBundle.
    _queueTaskInProgress = true;
    DownloadAssetBundleTask task = std::move(_queueTasks.front());
    _queueTasks.pop_front();
    std::weak_ptr<bool> alive = _alive;
    DlcBundleCallback finished = std::move(task.OnFinished);
    LoadAssetBundle(task.PackId, [this, alive, finished](DlcAssetBundleRef bundle) {
        // The requester's callback might destroy the manager, so _alive is tested after it and not
        // before.
        if (finished) finished(bundle);
        if (!alive.expired()) NextTask();
    });
}

// An opened pack is answered immediately, a pack in progress gains one more waiter, and only the
// first request for a pack starts the work. Several callers thus share one download.
void DlcManager::LoadAssetBundle(const std::string& packId, DlcBundleCallback onFinished) {
    if (auto cached = _assetBundles.find(packId); cached != _assetBundles.end()) {
        if (onFinished) onFinished(cached->second);
        return;
    }
    if (auto waiting = _tasks.find(packId); waiting != _tasks.end()) {
        waiting->second.push_back(std::move(onFinished));
        return;
    }
    // The waiter must be registered first: DownloadingProcess can deliver before it returns, as it
    // does for "0".
    _tasks[packId].push_back(std::move(onFinished));
    DownloadingProcess(packId);
}

// Ends a request. A null bundle is passed on but not remembered, so a later request for that pack
// tries again.
void DlcManager::Deliver(const std::string& packId, const DlcAssetBundleRef& bundle) {
    if (bundle) _assetBundles[packId] = bundle;
    std::vector<DlcBundleCallback> waiters;
    if (auto it = _tasks.find(packId); it != _tasks.end()) {
        // The waiters are taken out and the entry erased before any is called, so one that
        // requests the pack again starts a new request instead of growing the list being walked.
        waiters = std::move(it->second);
        _tasks.erase(it);
    }
    std::weak_ptr<bool> alive = _alive;
    for (auto& waiter : waiters) {
        if (waiter) waiter(bundle);
        if (alive.expired()) return;
    }
}

// The waiters stay in _tasks, so the later attempt answers them. It starts from the list again and
// picks up any newer entry.
void DlcManager::RetryLater(const std::string& packId) {
    BehaviourExtensions::RunDelayed(
        this, [this, packId] { DownloadingProcess(packId); }, kRetryDelay);
}

void DlcManager::DownloadingProcess(const std::string& packId) {
    // "0" names no pack: it is answered at once, so a match without network still draws.
    if (!_dlcPacksList && packId != "0") {
        engine::Log::Info("DLCManager DownloadingProcess List is not initialized");
        RetryLater(packId);
        return;
    }
    // Points into the stored list, so it is good only until GetList replaces that list.
    const DlcPack* pack = nullptr;
    if (_dlcPacksList)
        for (const DlcPack& candidate : _dlcPacksList->List)
            if (candidate.Id == packId) {
                pack = &candidate;
                break;
            }
    // A pack without a build for this platform has no address: it can never be had either.
    if (!pack || !pack->CurrentPlatform) {
        engine::Log::Info("DLCManager DownloadingProcess Pack is not found: " + packId);
        Deliver(packId, nullptr);
        return;
    }
    GetAssetBundle(packId, *pack->CurrentPlatform);
}

// Accepts a file only if its size and CRC-32 match the list and the archive opens. Mismatching
// bytes may be a broken transfer and leave `permanent` false; matching bytes that do not open set
// it, since fetching the same bytes again would change nothing.
std::optional<DlcAssetBundleRef> DlcManager::OpenCached(const std::string& packId, const DlcPackPlatform& platform,
                                                        const fs::path& file, bool* permanent) {
    *permanent = false;
    const std::optional<std::string> bytes = ReadWholeFile(file, engine::PackLimits::kMaxArchiveBytes);
    if (!bytes || bytes->size() != platform.Size || engine::Crc32(*bytes) != platform.Crc) {
        engine::Log::Info("DLCManager GetAssetBundle Error: size or CRC-32 does not match the pack list: " + packId);
        return std::nullopt;
    }
    std::string why;
    std::optional<engine::PackArchive> archive = engine::PackArchive::Open(*bytes, &why);
    if (!archive) {
        engine::Log::Info("DLCManager GetAssetBundle Error: pack refused: " + packId + ": " + why);
        *permanent = true;
        return std::nullopt;
    }
    auto bundle = std::make_shared<DlcAssetBundle>();
    bundle->PackId = packId;
    bundle->Version = platform.Version;
    bundle->Archive = std::move(*archive);
    return bundle;
}

// Called only after the kept file has opened, so an older version stays on disk until its
// successor is usable. With version 4 kept, the "-v3.zip" file of this pack goes, while the id
// hash in the prefix spares other packs.
void DlcManager::RemoveOtherVersions(const std::string& packId, const fs::path& keep) {
    const std::string prefix = CacheFilePrefix(packId);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(_cacheDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path() != keep) fs::remove(entry.path(), ec);
    }
}

void DlcManager::ReportProgress(const std::string& packId, std::uint64_t received, std::uint64_t total, bool done) {
    DlcDownloadProgress& p = _progress[packId];
    p.PackId = packId;
    p.Received = received;
    p.Total = total;
    p.Done = done;
    // Listeners receive a copy, so changes to _progress made during the call do not reach them.
    const DlcDownloadProgress copy = p;
    DownloadProgressChanged.Invoke(copy);
}

// The address and announced size are checked before disk or network is touched, and a refusal
// delivers null without a retry. Then a matching cached file is used, and only without one does a
// download start.
void DlcManager::GetAssetBundle(const std::string& packId, const DlcPackPlatform& platform) {
    engine::Log::Info("DLCManager GetAssetBundle: " + platform.Uri);
    const std::string restBase = _http ? _http->Host() : std::string();
    if (!engine::IsAllowedPackAddress(platform.Uri, restBase)) {
        engine::Log::Info("DLCManager GetAssetBundle Error: address refused for pack " + packId);
        Deliver(packId, nullptr);
        return;
    }
    if (platform.Size == 0 || platform.Size > engine::PackLimits::kMaxArchiveBytes) {
        engine::Log::Info("DLCManager GetAssetBundle Error: announced size refused for pack " + packId);
        Deliver(packId, nullptr);
        return;
    }

    const fs::path file = _cacheDir / CacheFileName(packId, platform.Version);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
        bool permanent = false;
        if (auto bundle = OpenCached(packId, platform, file, &permanent)) {
            RemoveOtherVersions(packId, file);
            Deliver(packId, *bundle);
            return;
        }
        // A cached file that failed is dropped whatever the reason and fetched once more; the
        // check after the download decides whether to give up.
        fs::remove(file, ec);
    }

    if (!engine::DataDirs::CreateOwnerOnly(_cacheDir)) {
        engine::Log::Info("DLCManager DownloadingProcess Connection error: " + packId);
        RetryLater(packId);
        return;
    }
    ReportProgress(packId, 0, platform.Size, false);
    std::weak_ptr<bool> alive = _alive;
    engine::PackDownloadRequest request{platform.Uri, file, platform.Size};
    // The callbacks hold packId, platform and file by value, because the references passed in may
    // be gone when the download ends.
    _downloader->Start(
        std::move(request),
        [this, alive, packId](std::uint64_t received, std::uint64_t total) {
            if (!alive.expired()) ReportProgress(packId, received, total, false);
        },
        [this, alive, packId, platform, file](bool ok, const std::string& error) {
            if (alive.expired()) return;
            std::error_code ignored;
            if (!ok) {
                // A failed transfer is reported as done with 0 bytes received; the retry then
                // reports from 0 again with done false.
                ReportProgress(packId, 0, platform.Size, true);
                engine::Log::Info("DLCManager GetAssetBundle Error: " + error);
                engine::Log::Info("DLCManager DownloadingProcess Connection error: " + packId);
                RetryLater(packId);
                return;
            }
            bool permanent = false;
            std::optional<DlcAssetBundleRef> bundle = OpenCached(packId, platform, file, &permanent);
            // Done here means that the transfer has ended. It is reported even if the file was
            // just refused.
            ReportProgress(packId, platform.Size, platform.Size, true);
            if (!bundle) {
                // The rejected file is removed so that the next attempt does not find it in the
                // cache.
                fs::remove(file, ignored);
                if (permanent) {
                    Deliver(packId, nullptr);
                } else {
                    engine::Log::Info("DLCManager DownloadingProcess Connection error: " + packId);
                    RetryLater(packId);
                }
                return;
            }
            RemoveOtherVersions(packId, file);
            Deliver(packId, *bundle);
        });
}

}  // namespace zavik
