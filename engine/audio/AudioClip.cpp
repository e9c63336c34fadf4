/*
 * Converts between WAV bytes and 16-bit samples, and puts off a clip's rendering until its samples
 * are read. FromWav walks the chunks and builds a clip that already has its samples. ToWav reads
 * through data(), so saving a deferred clip renders it first. Header fields are assembled byte by
 * byte in little-endian order, while samples are copied as raw memory.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

namespace engine {
namespace {

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
// The casts to unsigned bytes stop values of 0x80 and up from sign-extending over the other bytes.
// The caller must make sure that four bytes exist at this offset.
std::uint32_t GetU32(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t GetU16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

}  // namespace

// The frame count is read from samples before they are moved into _data. This depends on _frames
// being declared before _data in the class; the other order would count an emptied vector.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)),
      _frequency(frequency),
      _channels(channels),
      _frames(channels > 0 ? static_cast<int>(samples.size()) / channels : 0),
      _data(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, int frames,
                     std::function<std::vector<std::int16_t>()> render)
    : _name(std::move(name)),
      _frequency(frequency),
      _channels(channels),
      _frames(channels > 0 && frames > 0 ? frames : 0),
      _render(std::move(render)) {}

const std::vector<std::int16_t>& AudioClip::data() const {
    if (_render) {
        // The callback is taken out and cleared before it runs, so it runs once, and a nested read
        // of data() during rendering does not start it again.
        auto render = std::move(_render);
        _render = nullptr;
        _data = render();
        // Makes the vector agree with the length already reported by samples(): 100 stereo frames
        // are always 200 values.
        _data.resize(static_cast<std::size_t>(_frames) * static_cast<std::size_t>(_channels > 0 ? _channels : 0), 0);
    }
    return _data;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return nullptr;
    std::size_t at = 12;
    int channels = 0, rate = 0, bits = 0, format = 0;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = GetU32(b, at + 4);
        const std::size_t body = at + 8;
        // Compares by subtraction so that a huge size cannot overflow a sum; the loop condition
        // guarantees that body is not past the end.
        if (size > b.size() - body) return nullptr;
        if (id == "fmt " && size >= 16) {
            format = GetU16(b, body);
            channels = GetU16(b, body + 2);
            rate = static_cast<int>(GetU32(b, body + 4));
            bits = GetU16(b, body + 14);
        } else if (id == "data") {
            // The format chunk has to come before the data: until it is read, format is 0 and the
            // file is refused.
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || rate <= 0) return nullptr;
            std::vector<std::int16_t> samples(size / 2);
            std::memcpy(samples.data(), b.data() + body, samples.size() * 2);  // little-endian host
            // Drops an incomplete last frame: 5 stereo samples become 4.
            samples.resize(samples.size() - samples.size() % channels);
            return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return nullptr;
}

std::string AudioClip::ToWav() const {
    const std::vector<std::int16_t>& samples = data();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 8 bytes of samples make a 52-byte file and a
    // size of 44.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(_channels));
    PutU32(out, static_cast<std::uint32_t>(_frequency));
    PutU32(out, static_cast<std::uint32_t>(_frequency * _channels * 2));
    PutU16(out, static_cast<std::uint16_t>(_channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    out.append(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return out;
}

}  // namespace engine
