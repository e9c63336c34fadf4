#pragma once
// The fonts labels draw with: a fallback chain of Noto faces (Latin and Cyrillic, Hebrew, Arabic,
// Devanagari, Korean and Japanese, then DejaVu) opened through SDL2_ttf with HarfBuzz shaping.
// A label's named font goes first; a character it lacks is drawn with the first face that has it.
// Faces are opened lazily per pixel size, so start-up pays only for what the first frame shows.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace engine {

class FontLibrary {
public:
    static FontLibrary& Instance();

    // Registers an extra font file under a name a label can ask for (its `font`).
    void RegisterFont(const std::string& name, const std::string& regularPath, const std::string& boldPath = {});

    // The chain used for a label font name: the named face (when registered) then the defaults.
    // Index 0 is the label's primary face.
    int ChainLength(const std::string& fontName);
    // Opened face `index` of the chain at `px` pixels, bold or regular; nullptr when the file is
    // missing. `syntheticBold` is set when no bold file exists and the regular face is emboldened.
    _TTF_Font* Face(const std::string& fontName, int index, bool bold, int px, bool* syntheticBold = nullptr);
    // First face of the chain that has a glyph for `cp`, preferring `current` when it has one.
    int FaceFor(const std::string& fontName, char32_t cp, bool bold, int px, int current);

    // Whether the text system could start (SDL2_ttf initialised and the primary face found).
    bool Available();
    const std::vector<std::string>& MissingFaces() const { return _missing; }

    ~FontLibrary();

private:
    FontLibrary() = default;
    struct FaceFile {
        std::string regular;
        std::string bold;
        int faceIndex = 0;
        std::string script;  // ISO 15924 code for HarfBuzz, or empty
    };
    void EnsureInit();
    const std::vector<int>& ChainFor(const std::string& fontName);

    bool _initDone = false;
    bool _available = false;
    std::vector<FaceFile> _files;                 // every known face file
    std::unordered_map<std::string, int> _named;  // registered name -> _files index
    std::vector<int> _defaultChain;               // _files indices of the default chain
    std::unordered_map<std::string, std::vector<int>> _chains;
    std::unordered_map<uint64_t, _TTF_Font*> _open;  // (file, bold, px) -> font
    std::unordered_map<uint64_t, bool> _coverage;    // (file, bold, cp) -> has glyph
    std::vector<std::string> _missing;
};

}  // namespace engine
