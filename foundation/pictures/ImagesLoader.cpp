/*
 * Works as a queue with one request in flight. LoadImg adds a task and starts the queue when it is
 * idle; StartNextTask takes tasks until one needs the network, DownloadImage sends that one, and
 * ImageDownloaded delivers the picture and calls StartNextTask again. _currentTask carries the
 * task from sending to delivery, and _isDownloadingNow stays set until the queue has run dry,
 * which keeps a second request from overwriting it.
 */
#include "foundation/pictures/ImagesLoader.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/net/HttpTransport.h"
#include "foundation/pictures/SpriteNormalizer.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"

namespace zavik {

namespace {
bool HasWebScheme(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://");
}
}  // namespace

std::string ImagesLoader::ResolveAddress(const std::string& url) const {
    if (url.empty() || HasWebScheme(url)) return url;
    // Without settings a relative address stays relative, and StartNextTask later refuses it for
    // its missing scheme.
    const GameSettings* settings = Managers::Settings();
    return (settings ? settings->HttpHost() : std::string()) + url;
}

void ImagesLoader::LoadImg(const std::string& url, SpriteNormalizer* normalizer, bool disableCache,
                           bool useTransparent) {
    if (normalizer == nullptr) return;
    ImgLoaderTask task;
    task.Url = ResolveAddress(url);
    task.Normalizer = normalizer;
    task.DisableCache = disableCache;
    task.UseTransparentDefault = useTransparent;
    _tasks.push_back(std::move(task));
    // While a request is running the task just waits; ImageDownloaded gets to it in turn.
    if (!_isDownloadingNow) StartNextTask();
}

void ImagesLoader::StartNextTask() {
    // A loop rather than recursion: tasks that end at once (empty address, box gone) must not
    // grow the stack however many of them are queued.
    while (!_tasks.empty()) {
        _isDownloadingNow = true;
        _currentTask = std::move(_tasks.front());
        _tasks.pop_front();
        _hideOnStart = _currentTask.UseTransparentDefault;

        // An empty address means no picture: the box is hidden if the caller asked for the
        // transparent default, otherwise it keeps what it shows.
        if (_currentTask.Url.empty()) {
            if (_hideOnStart)
                if (SpriteNormalizer* normalizer = _currentTask.Normalizer.Get()) normalizer->Hide();
            continue;
        }
        if (!HasWebScheme(_currentTask.Url)) {
            engine::Log::Warning("ImagesLoader: refused a picture address that is no web address");
            continue;
        }
        // The box may have been destroyed while its task waited, and then the request is not worth
        // sending.
        if (!_currentTask.Normalizer) continue;
        DownloadImage();
        // Leaves with the flag still set; the queue resumes from ImageDownloaded.
        return;
    }
    _isDownloadingNow = false;
}

void ImagesLoader::DownloadImage() {
    engine::HttpRequest request;
    request.method = "GET";
    request.url = _currentTask.Url;
    request.connectTimeoutSeconds = kConnectTimeoutSeconds;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    if (_currentTask.DisableCache) request.headers.push_back({"Cache-Control", "no-cache"});
    engine::HttpTransport& transport = _transport ? *_transport : engine::DefaultHttpTransport();
    engine::Ref<ImagesLoader> self(this);
    transport.Send(std::move(request), [self](engine::HttpOutcome outcome) {
        if (ImagesLoader* loader = self.Get()) loader->ImageDownloaded(outcome);
    });
}

void ImagesLoader::ImageDownloaded(const engine::HttpOutcome& outcome) {
    if (outcome.state == engine::HttpRequestState::Finished && outcome.response) {
        const int status = outcome.response->statusCode;
        // 304 counts as success too, but the box changes only if the body decodes to a texture.
        const bool success = (status >= 200 && status <= 299) || status == 304;
        if (success) {
            std::shared_ptr<engine::Texture> texture =
                engine::Texture::LoadBytes(outcome.response->body, _currentTask.Url);
            if (texture) {
                if (SpriteNormalizer* normalizer = _currentTask.Normalizer.Get()) normalizer->Normalize(texture);
            }
        }
    }
    // Reached after every outcome, so a failed request or an undecodable body cannot stall the
    // queue.
    StartNextTask();
}

}  // namespace zavik
