/*
 * Lists the entries of the live sound table and edits their volumes. Open copies the entry names
 * into the panel, the scroller then asks the panel for rows, and each row looks its entry up by
 * name. Rows hold no volume of their own: they read it from the table when filled and write slider
 * changes back to it.
 */
#include "foundation/debug/DebugAudioMenu.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioInfoContainer.h"
#include "foundation/sound/AudioPlayer.h"
#include "foundation/sound/AudioService.h"

namespace zavik {

namespace {
// Looked up anew at each use and null when any link is missing, so callers check the result and no
// row keeps a pointer to the table.
AudioInfoContainer* LiveTable() {
    AudioService* audio = Managers::Audio();
    AudioPlayer* player = audio ? audio->SoundsPlayer() : nullptr;
    return player ? player->SoundsContainer.Get() : nullptr;
}

std::string WholeText(float value) {
    // Rounds to the nearest whole number, where a plain cast would cut: 34.6 shows as 35, not 34.
    return std::to_string(static_cast<int>(std::lround(value)));
}
}  // namespace

// --- DebugAudioMenuItem -------------------------------------------------------------------------

void DebugAudioMenuItem::SetData(const DebugAudioMenuItemData& data) {
    _data = data;
    if (engine::Text* label = CodenameLabel.Get()) label->SetText(data.Codename);
    // Shown when there is no live table to ask.
    float volume = 100.0f;
    // The table stores a fraction and the slider a percentage: 0.35 becomes 35.
    if (AudioInfoContainer* table = LiveTable()) volume = table->GetAudioClipInfo(data.Codename).volume * 100.0f;
    if (engine::Slider* slider = VolumeSlider.Get()) {
        slider->minValue = 0;
        slider->maxValue = 100;
        // Filling the row is not an edit, so the value is set without raising the change event
        // that would write it back to the table.
        slider->SetValueWithoutNotify(volume);
        _sliderChanged = slider->onValueChanged.Subscribe([this](float value) { VolumeChanged(value); });
    }
    if (engine::Text* label = VolumeLabel.Get()) label->SetText(WholeText(volume));
}

void DebugAudioMenuItem::VolumeChanged(float value) {
    if (engine::Text* label = VolumeLabel.Get()) label->SetText(WholeText(value));
    AudioInfoContainer* table = LiveTable();
    if (table == nullptr) return;
    AudioClipInfo entry = table->GetAudioClipInfo(_data.Codename);
    // An empty name is taken as no such entry, so nothing is stored. Otherwise the whole entry is
    // put back with only its volume changed, which keeps its other fields.
    if (entry.name.empty()) return;
    entry.volume = value / 100.0f;
    table->SetAudioClipInfo(entry);
}

void DebugAudioMenuItem::Play() {
    if (AudioService* audio = Managers::Audio()) audio->PlaySound(_data.Codename);
}

// --- DebugAudioMenuPanel ------------------------------------------------------------------------

void DebugAudioMenuPanel::SetData(std::vector<DebugAudioMenuItemData> data) {
    _data = std::move(data);
    // The data is stored first because reloading makes the scroller ask this panel for its row
    // count and rows.
    if (engine::ListScroller* scroller = Scroller.Get()) {
        scroller->SetDataSource(this);
        scroller->ReloadData();
    }
}

int DebugAudioMenuPanel::GetNumberOfCells(engine::ListScroller&) {
    return static_cast<int>(_data.size());
}

float DebugAudioMenuPanel::GetCellViewSize(engine::ListScroller&, int) {
    return kRowHeight;
}

engine::ListScrollerCell* DebugAudioMenuPanel::GetCellView(engine::ListScroller& scroller, int dataIndex, int) {
    // The scroller gets the template's name together with the means to build a row from it under a
    // given parent.
    engine::ListScrollerCell* cell = scroller.GetCellView(CellViewTemplate.name(), [this](engine::Transform* parent) {
        return CellViewTemplate.Instantiate<DebugAudioMenuItem>(parent);
    });
    if (cell == nullptr) return nullptr;
    cell->gameObject()->SetName("Cell " + std::to_string(dataIndex));
    // A cell of another type is still returned, but stays unfilled.
    if (auto* item = dynamic_cast<DebugAudioMenuItem*>(cell)) item->SetData(_data[static_cast<std::size_t>(dataIndex)]);
    return cell;
}

void DebugAudioMenuPanel::OnDestroy() {
    // The scroller may still point at this panel as its data source. It is cleared only if it
    // does, so a source set by someone else stays.
    if (engine::ListScroller* scroller = Scroller.Get(); scroller != nullptr && scroller->dataSource() == this)
        scroller->SetDataSource(nullptr);
}

// --- DebugAudioMenu -----------------------------------------------------------------------------

void DebugAudioMenu::Open() {
    if (engine::GameObject* container = Container.Get()) container->SetActive(true);
    // The names are collected on the first opening only; later openings just show the container,
    // so entries added to the table since then get no row.
    if (_isInitialized) return;
    _isInitialized = true;
    std::vector<DebugAudioMenuItemData> data;
    if (AudioInfoContainer* table = LiveTable())
        for (const AudioClipInfo& entry : table->clips) data.push_back({entry.name});
    if (DebugAudioMenuPanel* panel = JoinPanel.Get()) panel->SetData(std::move(data));
}

void DebugAudioMenu::Hide() {
    if (engine::GameObject* container = Container.Get()) container->SetActive(false);
}

}  // namespace zavik
