/*
 * Loads a JSON sound table into memory and looks entries up by exact name. Loading resolves each
 * clip name to a shared clip, so a later lookup copies the entry but not the audio.
 */
#include "foundation/sound/AudioInfoContainer.h"

#include "engine/audio/MusicLibrary.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Resources.h"

namespace zavik {

AudioClipInfo AudioInfoContainer::GetAudioClipInfo(std::string_view name) const {
    if (name.empty()) return {};
    for (const AudioClipInfo& entry : clips)
        if (entry.name == name) return entry;
    return {};
}

void AudioInfoContainer::SetAudioClipInfo(const AudioClipInfo& entry) {
    // An entry with an unknown name changes nothing; it is not added.
    for (AudioClipInfo& existing : clips)
        if (existing.name == entry.name) existing = entry;
}

bool AudioInfoContainer::LoadFrom(std::string_view resourcePath) {
    std::optional<std::string> text = engine::Resources::Load(resourcePath);
    engine::JsonNode table = text ? engine::JsonNode::Parse(*text) : engine::JsonNode();
    if (!table.IsArray()) {
        engine::Log::Error("AudioInfoContainer: the sound table \"" + std::string(resourcePath) + "\" cannot be read");
        return false;
    }
    // Cleared only after the table has parsed as an array, so a failed load keeps the previous
    // entries.
    clips.clear();
    for (const engine::JsonNode& item : table.Children()) {
        AudioClipInfo entry;
        entry.name = item["name"].AsText();
        entry.description = item["description"].AsText();
        // A missing volume means full volume, while an explicit 0 stays 0.
        entry.volume = item.HasKey("volume") ? item["volume"].AsFloat() : 1.0f;
        entry.solo = item["solo"].AsBool();
        entry.priority = item["priority"].AsBool();
        entry.loop = item["loop"].AsBool();
        for (const engine::JsonNode& clipName : item["clips"].Children()) {
            // Effects are tried first, so a name present in both libraries gives the effect.
            std::shared_ptr<engine::AudioClip> clip = engine::SoundLibrary::Load(clipName.AsText());
            if (!clip) clip = engine::MusicLibrary::Load(clipName.AsText());
            if (clip)
                entry.clips.push_back(std::move(clip));
            else
                engine::Log::Warning("AudioInfoContainer: no sound \"" + clipName.AsText() + "\" for " + entry.name);
        }
        // Stored even when none of its clips were found.
        clips.push_back(std::move(entry));
    }
    return true;
}

}  // namespace zavik
