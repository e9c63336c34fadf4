#pragma once
// The device's photo gallery: asks the user for one picture and answers with its file path, or
// with nothing when the user cancels. A desktop has no such gallery: the production picker
// answers that permission is unavailable and that nothing was picked. Tests put a scripted
// picker in place.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class GalleryPicker {
public:
    using Result = std::function<void(const std::optional<std::string>& path)>;

    virtual ~GalleryPicker() = default;
    // The permission answer, as the gallery names it ("Granted", "Denied", "Unavailable").
    virtual std::string Permission() = 0;
    // Opens the gallery with a title and a type filter; `result` runs once on the main thread.
    virtual void Pick(const std::string& title, const std::string& mimeType, Result result) = 0;

    static GalleryPicker& Current();
    // Replaces the picker (tests); nullptr restores the unavailable one.
    static void SetCurrent(std::unique_ptr<GalleryPicker> picker);
};

}  // namespace engine
