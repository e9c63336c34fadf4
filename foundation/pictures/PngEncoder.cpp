/*
 * Wraps the texture's pixels in an SDL surface and has SDL_image write the PNG into a custom
 * SDL_RWops, whose callbacks store the bytes in a vector. A Sink on Encode's stack links the
 * stream to that vector, so the stream must not outlive the call.
 */
#include "foundation/pictures/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"

namespace zavik {

namespace {

// The position is kept apart from the vector's size so that a write after a backward seek
// overwrites bytes instead of appending.
struct Sink {
    std::vector<std::uint8_t>* out;
    Sint64 position = 0;
};

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<Sink*>(rw->hidden.unknown.data1);
    const size_t bytes = size * count;
    const size_t end = static_cast<size_t>(sink->position) + bytes;
    // With 100 bytes held and the position at 90, writing 4 bytes changes 90 to 93 and keeps the
    // size, while writing 20 grows the vector to 110.
    if (sink->out->size() < end) sink->out->resize(end);
    std::memcpy(sink->out->data() + sink->position, data, bytes);
    sink->position = static_cast<Sint64>(end);
    return count;
}

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* sink = static_cast<Sink*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = sink->position;
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink->out->size());
    const Sint64 target = base + offset;
    if (target < 0) return -1;
    // A target beyond the end is accepted; the next write's resize fills the gap with zeros.
    sink->position = target;
    return target;
}

Sint64 SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->out->size());
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

int SinkClose(SDL_RWops* rw) {
    // Frees the stream object alone; the vector and the Sink belong to Encode.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::Encode(const engine::Texture& texture) {
    std::vector<std::uint8_t> bytes;
    if (texture.width() <= 0 || texture.height() <= 0) return bytes;
    // The surface borrows the texture's pixels without copying them, so the texture must stay
    // alive until the surface is freed. Rows are taken as tightly packed, 4 bytes per pixel.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.data()), texture.width(), texture.height(),
                                           32, texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::Log::Error(std::string("PNG encoding: ") + SDL_GetError());
        return bytes;
    }
    Sink sink{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return bytes;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->write = SinkWrite;
    rw->read = SinkRead;
    rw->seek = SinkSeek;
    rw->size = SinkSize;
    rw->close = SinkClose;
    // The final 1 makes SDL_image close the stream, which frees rw through SinkClose; freeing it
    // here as well would be a double free.
    const int result = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (result != 0) {
        engine::Log::Error(std::string("PNG encoding: ") + IMG_GetError());
        // Drops partly written output, so that a failure gives the caller an empty result.
        bytes.clear();
    }
    return bytes;
}

}  // namespace zavik
