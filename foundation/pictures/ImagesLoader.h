// Fetches the pictures the client shows (avatars, cups, gifts, chat pictures) strictly one request
// at a time, in the order they were asked for, and hands each to the picture box that asked.
// Addresses without "http://" or "https://" at their start are below the REST base address.
// Every request has 3 s connect and 3 s request time-outs and carries no authorisation. A failed
// request leaves its box as it was, and the queue always goes on with the next picture; a box
// destroyed meanwhile is skipped. Addresses come from the backend, so they are only ever fetched
// over HTTP(S): nothing here reads a local file.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/services/Singleton.h"

namespace engine {
class HttpTransport;
class Texture;
struct HttpOutcome;
}  // namespace engine

namespace zavik {

class SpriteNormalizer;

struct ImgLoaderTask {
    std::string Url;
    engine::Ref<SpriteNormalizer> Normalizer;
    bool DisableCache = false;
    bool UseTransparentDefault = false;
};

class ImagesLoader : public Singleton<ImagesLoader> {
public:
    static const char* ClassName() { return "ImagesLoader"; }
    static constexpr double kConnectTimeoutSeconds = 3;
    static constexpr double kRequestTimeoutSeconds = 3;

    void LoadImg(const std::string& url, SpriteNormalizer* normalizer, bool disableCache = false,
                 bool useTransparent = false);

    bool IsDownloadingNow() const { return _isDownloadingNow; }
    std::size_t QueuedCount() const { return _tasks.size(); }

    // The transport requests go through (tests); nullptr goes back to the process-wide one.
    void SetTransport(std::shared_ptr<engine::HttpTransport> transport) { _transport = std::move(transport); }

private:
    void StartNextTask();
    void DownloadImage();
    void ImageDownloaded(const engine::HttpOutcome& outcome);
    std::string ResolveAddress(const std::string& url) const;

    std::deque<ImgLoaderTask> _tasks;
    bool _isDownloadingNow = false;
    ImgLoaderTask _currentTask;
    bool _hideOnStart = false;
    std::shared_ptr<engine::HttpTransport> _transport;
};

}  // namespace zavik
