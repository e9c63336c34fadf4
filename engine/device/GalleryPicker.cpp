/*
 * Keeps one process-wide picker in a static slot and fills an empty slot on access with a picker
 * that answers "nothing picked" before Pick returns.
 */
#include "engine/device/GalleryPicker.h"

namespace engine {

namespace {
class UnavailableGallery : public GalleryPicker {
public:
    std::string Permission() override { return "Unavailable"; }
    void Pick(const std::string&, const std::string&, Result result) override {
        if (result) result(std::nullopt);
    }
};

std::unique_ptr<GalleryPicker>& Slot() {
    static std::unique_ptr<GalleryPicker> picker;
    return picker;
}
}  // namespace

GalleryPicker& GalleryPicker::Current() {
    if (!Slot()) Slot() = std::make_unique<UnavailableGallery>();
    return *Slot();
}

void GalleryPicker::SetCurrent(std::unique_ptr<GalleryPicker> picker) {
    // Destroys the previous picker, so references from an earlier Current() end here.
    Slot() = std::move(picker);
}

}  // namespace engine
