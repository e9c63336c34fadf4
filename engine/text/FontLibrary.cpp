/*
 * Finds font files, opens them on demand and picks a face for each character. The first call that
 * needs fonts searches the system folders once and fills the default chain. Two kinds of index are
 * in play: callers pass positions in a chain, and the chain maps them to entries of _files, which
 * key the font and coverage caches. FaceFor picks a position, and Face turns that position into an
 * opened font.
 */
#include "engine/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Looks for a font file by name in the usual system folders.
std::string FindFontFile(const std::string& file) {
    static const char* kDirs[] = {"/usr/share/fonts/truetype/noto/",   "/usr/share/fonts/opentype/noto/",
                                  "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/noto/",
                                  "/usr/share/fonts/noto-cjk/",        "/usr/share/fonts/TTF/"};
    std::error_code ec;
    for (const char* d : kDirs) {
        std::string p = std::string(d) + file;
        if (std::filesystem::exists(p, ec)) return p;
    }
    // The walk over the whole font tree is the slow path, taken when none of the listed folders
    // has the file. An error ends it and counts as not found.
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == file) return it->path().string();
    }
    return {};
}

// Packs three values without overlap: v in the low 32 bits, bold in bit 32, file from bit 33 up.
// File 2, bold, 48 gives (5 << 32) | 48.
uint64_t Key(int file, bool bold, uint32_t v) {
    return (uint64_t(uint32_t(file)) << 33) | (uint64_t(bold) << 32) | v;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::~FontLibrary() {
    // Fonts are left to process exit: TTF_Quit may already have run from SDL shutdown paths.
}

void FontLibrary::EnsureInit() {
    if (_initDone) return;
    // Set before the work, so a failed start is not retried or logged again on each later call.
    _initDone = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Fonts: SDL2_ttf did not start: ") + TTF_GetError());
        return;
    }
    struct Want {
        const char* regular;
        const char* bold;
        int index;
        const char* script;  // scripts that need shaping; the others are drawn as given
    };
    // Order is the fallback order: Latin/Cyrillic, Hebrew, Arabic, Devanagari, CJK (Korean and
    // Japanese share the one collection; face 0 is its Japanese cut and has Hangul too), DejaVu.
    static const Want kChain[] = {
        {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, ""},
        {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", 0, ""},
        {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, ""},
        {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0, "Deva"},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, ""},
        {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0, ""},
    };
    for (const Want& w : kChain) {
        std::string reg = FindFontFile(w.regular);
        if (reg.empty()) {
            _missing.push_back(w.regular);
            continue;
        }
        FaceFile f;
        f.regular = reg;
        f.bold = FindFontFile(w.bold);
        f.faceIndex = w.index;
        f.script = w.script;
        _files.push_back(f);
        // A missing face leaves no gap: without the Hebrew file, the Arabic face moves up to
        // position 1.
        _defaultChain.push_back(static_cast<int>(_files.size()) - 1);
    }
    for (const auto& m : _missing) Log::Warning("Fonts: face not found: " + m);
    // One default face is enough, even when the first of the chain is missing.
    _available = !_defaultChain.empty();
    if (!_available) Log::Error("Fonts: no usable font face; labels will be empty");
}

bool FontLibrary::Available() {
    EnsureInit();
    return _available;
}

void FontLibrary::RegisterFont(const std::string& name, const std::string& regularPath, const std::string& boldPath) {
    EnsureInit();
    FaceFile f{regularPath, boldPath, 0, {}};
    _files.push_back(f);
    _named[name] = static_cast<int>(_files.size()) - 1;
    // Drops a chain cached for this name, perhaps built before it was registered, so the next
    // ChainFor includes the new file. _files only grows, which keeps indices in other chains and
    // cache keys valid.
    _chains.erase(name);
}

const std::vector<int>& FontLibrary::ChainFor(const std::string& fontName) {
    EnsureInit();
    if (fontName.empty()) return _defaultChain;
    auto it = _chains.find(fontName);
    if (it != _chains.end()) return it->second;
    std::vector<int> chain;
    auto n = _named.find(fontName);
    if (n != _named.end()) chain.push_back(n->second);
    // With six default faces found and one font registered after them, its chain is {6, 0, 1, 2,
    // 3, 4, 5}.
    chain.insert(chain.end(), _defaultChain.begin(), _defaultChain.end());
    return _chains.emplace(fontName, std::move(chain)).first->second;
}

int FontLibrary::ChainLength(const std::string& fontName) {
    return static_cast<int>(ChainFor(fontName).size());
}

_TTF_Font* FontLibrary::Face(const std::string& fontName, int index, bool bold, int px, bool* syntheticBold) {
    const auto& chain = ChainFor(fontName);
    if (syntheticBold) *syntheticBold = false;
    if (index < 0 || index >= static_cast<int>(chain.size()) || px <= 0) return nullptr;
    int file = chain[index];
    const FaceFile& f = _files[file];
    bool useBoldFile = bold && !f.bold.empty();
    // Decided before the cache lookup, so a cached font reports it too. The key uses useBoldFile,
    // so a bold request without a bold file shares the regular font object.
    if (bold && !useBoldFile && syntheticBold) *syntheticBold = true;
    uint64_t key = Key(file, useBoldFile, static_cast<uint32_t>(px));
    auto it = _open.find(key);
    if (it != _open.end()) return it->second;
    const std::string& path = useBoldFile ? f.bold : f.regular;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), px, f.faceIndex);
    if (!font) Log::Warning("Fonts: cannot open " + path + ": " + TTF_GetError());
    // HarfBuzz shapes only faces told their script: Devanagari needs its vowel signs reordered
    // and its conjuncts formed. Right-to-left text arrives already shaped and in visual order, so
    // the Hebrew and Arabic faces are left unshaped and draw it as given.
    if (font && !f.script.empty()) TTF_SetFontScriptName(font, f.script.c_str());
    // A failed open is stored as nullptr as well, so it is tried and logged once per key. _open
    // keeps the pointer for later hits; a caller that closed it would leave a dangling entry.
    _open[key] = font;
    return font;
}

int FontLibrary::FaceFor(const std::string& fontName, char32_t cp, bool bold, int px, int current) {
    const auto& chain = ChainFor(fontName);
    auto has = [&](int idx) {
        int file = chain[idx];
        // Pixel size is left out because a file has the same glyphs at every size. The font opened
        // at the first size asked answers for the others.
        uint64_t key = Key(file, bold, static_cast<uint32_t>(cp));
        auto it = _coverage.find(key);
        if (it != _coverage.end()) return it->second;
        TTF_Font* font = Face(fontName, idx, bold, px);
        bool provided = font && TTF_GlyphIsProvided32(font, cp) != 0;
        _coverage[key] = provided;
        return provided;
    };
    int n = static_cast<int>(chain.size());
    if (n == 0) return -1;
    // Staying on the current face avoids needless switches within a text. If current is 0 and only
    // face 2 has the character, 0 and 1 fail and 2 is returned.
    if (current >= 0 && current < n && has(current)) return current;
    for (int i = 0; i < n; ++i)
        if (i != current && has(i)) return i;
    // No face has the character, so a valid position is still returned; -1 is kept for an empty
    // chain.
    return current >= 0 && current < n ? current : 0;
}

}  // namespace engine
