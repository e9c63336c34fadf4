/*
 * Turns a tap, or a direct call of Play, into one request to the audio service; without a service
 * the tap stays silent.
 */
#include "foundation/sound/PlayClick.h"

#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"

namespace zavik {

void PlayClick::OnPointerClick(engine::PointerEventData&) {
    Play();
}

void PlayClick::Play() {
    AudioService* audio = Managers::Audio();
    if (audio == nullptr) return;
    if (clipName.empty())
        audio->PlaySound("gui_standard_tap", volume);
    else
        audio->PlaySound(clipName, -1.0f);
}

}  // namespace zavik
