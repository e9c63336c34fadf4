// The developer panel of the sound table: one row per entry of the live table, each with the
// entry's name, a volume slider from 0 to 100 that changes the entry's volume until the next
// start, and a play button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/ListScroller.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace zavik {

struct DebugAudioMenuItemData {
    std::string Codename;
};

class DebugAudioMenuItem : public engine::ListScrollerCell {
public:
    engine::Ref<engine::Text> CodenameLabel;
    engine::Ref<engine::Text> VolumeLabel;
    engine::Ref<engine::Slider> VolumeSlider;

    void SetData(const DebugAudioMenuItemData& data);
    const DebugAudioMenuItemData& Data() const { return _data; }
    void Play();

private:
    void VolumeChanged(float value);

    DebugAudioMenuItemData _data;
    engine::Connection _sliderChanged;
};

class DebugAudioMenuPanel : public engine::Behaviour, public engine::IListScrollerDataSource {
public:
    static constexpr float kRowHeight = 80.0f;

    engine::Ref<engine::ListScroller> Scroller;
    // Builds one row; its object must carry a DebugAudioMenuItem.
    engine::Prefab CellViewTemplate;

    void SetData(std::vector<DebugAudioMenuItemData> data);
    const std::vector<DebugAudioMenuItemData>& Data() const { return _data; }

    int GetNumberOfCells(engine::ListScroller& scroller) override;
    float GetCellViewSize(engine::ListScroller& scroller, int dataIndex) override;
    engine::ListScrollerCell* GetCellView(engine::ListScroller& scroller, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;

private:
    std::vector<DebugAudioMenuItemData> _data;
};

class DebugAudioMenu : public engine::Behaviour {
public:
    engine::Ref<DebugAudioMenuPanel> JoinPanel;
    engine::Ref<engine::GameObject> Container;

    void Open();
    void Hide();

private:
    bool _isInitialized = false;
};

}  // namespace zavik
