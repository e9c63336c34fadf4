/*
 * Flips one switch of the audio service by writing back the opposite of what it reads, then
 * redraws the image. Without a service or an image the redraw is skipped and the old sprite stays.
 */
#include "foundation/sound/SoundsOnOff.h"

#include "engine/ui/Image.h"
#include "foundation/services/Managers.h"
#include "foundation/sound/AudioService.h"

namespace zavik {

void SoundsOnOff::SwitchMusic() {
    if (AudioService* audio = Managers::Audio()) audio->SetMusicEnabled(!audio->MusicEnabled());
    Refresh();
}

void SoundsOnOff::SwitchSounds() {
    if (AudioService* audio = Managers::Audio()) audio->SetSoundsEnabled(!audio->SoundsEnabled());
    Refresh();
}

void SoundsOnOff::Refresh() {
    AudioService* audio = Managers::Audio();
    engine::Image* target = image.Get();
    if (audio == nullptr || target == nullptr) return;
    target->SetSprite(audio->MusicEnabled() ? soundOn : soundOff);
}

}  // namespace zavik
