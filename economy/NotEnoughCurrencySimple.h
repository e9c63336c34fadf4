// The not-enough-currency popup (popup 34): which currency is missing and by how much, and a way to
// that currency's store page. It opens by itself when the backend refuses an internal purchase,
// for the currency the product is charged in.
#pragma once

#include <optional>
#include <string>

#include "economy/NotEnoughCurrencyArgs.h"
#include "engine/core/Ref.h"
#include "foundation/popups/SimplePopup.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace zavik {

class NotEnoughCurrencySimple : public SimplePopup {
public:
    static const char* ClassName() { return "NotEnoughCurrencySimple"; }

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> CurrentValue;
    engine::Ref<engine::Image> CurrentImage;
    engine::Ref<engine::Text> NeededValue;
    engine::Ref<engine::Image> NeededImage;

    void OnInternalProductFailed(const std::string& codename);
    void Show(const std::any& args) override;
    void Hide() override;
    void UpdateState();
    void OpenStore();

    const std::optional<NotEnoughCurrencyArgs>& Args() const { return _args; }

protected:
    void Start() override;

private:
    std::optional<NotEnoughCurrencyArgs> _args;
};

}  // namespace zavik
