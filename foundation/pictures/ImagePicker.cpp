/*
 * Pick stores the callback and opens the gallery; the answer comes back through OnPicked, which
 * loads the file, shrinks it with ScaleDown and passes it on. One callback is held at a time, so a
 * second Pick replaces it, and an answer still pending goes to the newer one.
 */
#include "foundation/pictures/ImagePicker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/device/GalleryPicker.h"
#include "engine/image/Texture.h"

namespace zavik {

void ImagePicker::Pick(Callback callback) {
    _callback = std::move(callback);
    engine::GalleryPicker& gallery = engine::GalleryPicker::Current();
    engine::Log::Info("ImagePicker. Permission result: " + gallery.Permission());
    // The gallery may answer late, so the lambda holds a Ref instead of `this`, and an answer for
    // a destroyed picker is dropped.
    engine::Ref<ImagePicker> self(this);
    gallery.Pick("Select a PNG image", "image/png", [self](const std::optional<std::string>& path) {
        if (ImagePicker* picker = self.Get()) picker->OnPicked(path);
    });
}

void ImagePicker::OnPicked(const std::optional<std::string>& path) {
    if (!path) return;
    // The path is the one the user chose in the gallery.
    engine::Log::Info("Image Picker. imageLoaded: " + *path);
    std::shared_ptr<engine::Texture> texture = engine::Texture::LoadFile(*path);
    if (!texture) return;
    texture = ScaleDown(texture, kMaxSide);
    if (_callback) _callback(texture);
}

std::shared_ptr<engine::Texture> ImagePicker::ScaleDown(const std::shared_ptr<engine::Texture>& texture, int maxSide) {
    if (!texture) return nullptr;
    const int w = texture->width();
    const int h = texture->height();
    const int longer = std::max(w, h);
    if (longer <= maxSide || maxSide <= 0) return texture;
    // 4000 x 3000 with maxSide 1024 gives the factor 0.256 and a result of 1024 x 768. The lower
    // bound of 1 matters for thin pictures: 5000 x 1 would otherwise round to a height of 0.
    const double factor = static_cast<double>(maxSide) / longer;
    const int nw = std::max(1, static_cast<int>(std::lround(w * factor)));
    const int nh = std::max(1, static_cast<int>(std::lround(h * factor)));
    auto scaled = engine::Texture::Create(nw, nh, texture->name());
    const uint8_t* src = texture->data();
    uint8_t* dst = scaled->data();
    for (int y = 0; y < nh; ++y) {
        // Each target row averages the source rows y0 to y1 - 1. Shrinking 5 rows to 2 gives rows
        // 0-1 and 2-4: the blocks meet without gap or overlap. Columns work the same way.
        const int y0 = y * h / nh;
        const int y1 = std::max(y0 + 1, (y + 1) * h / nh);
        for (int x = 0; x < nw; ++x) {
            const int x0 = x * w / nw;
            const int x1 = std::max(x0 + 1, (x + 1) * w / nw);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                dst[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
    scaled->MarkChanged();
    return scaled;
}

}  // namespace zavik
