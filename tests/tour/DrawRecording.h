#pragma once

// The render library's drawing calls as the game makes them, recorded on their way through the
// bound slots: each slot that draws, or makes a picture or font, is replaced by a function that
// tells the visible-item model what the call draws and then calls the library. Fonts are known from
// their making (the characters and the picture of glyph cells), pictures by the file they were
// loaded from.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/device/RenderBindings.h"
#include "tests/tour/VisibleItems.h"

struct FontRecord
{
    std::string characters;  // of the glyph cells, in order
    const Texture* picture = nullptr;
    std::string pictureName;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
};

class DrawRecording
{
public:
    // One recording at a time: its slots stay in place until it is destroyed.
    DrawRecording();
    ~DrawRecording();
    DrawRecording(const DrawRecording&) = delete;
    DrawRecording& operator=(const DrawRecording&) = delete;

    // The library's symbols as the game binds them: the board's start is taken through the
    // recording, which then puts its functions into the bound slots, before the game makes a
    // single picture or font.
    void* FilterSymbol(const char* name, void* symbol);
    void Attach();

    // Whether the 3D scene drawn now fills the screen (the race's world), or draws only its
    // objects over what is there (the menus' flag).
    void SetSceneFillsScreen(std::function<bool()> fills) { sceneFillsScreen_ = std::move(fills); }

    const VisibleItems& Items() const { return items_; }
    // Fonts used for text that were made before the recording was attached.
    size_t UnknownFontTexts() const { return unknownFontTexts_; }

    // The recording functions' side: what each call draws.
    void MadePicture(const Texture* picture, const char* name);
    void MadeTablePicture(int32_t index, const Texture* picture, const char* name);
    void MadeFont(const GameFont* font, const char* characters, const Texture* picture,
                  int32_t cellWidth, int32_t cellHeight);
    void FreedFont(const GameFont* font) { fonts_.erase(font); }
    void SetFont(const GameFont* font) { font_ = font; }
    void SetFontPicture(const GameFont* font, const Texture* picture);
    void SetClip(const Box& clip) { clip_ = clip; }
    enum class TextKind : uint8_t
    {
        Screen,  // straight into the back buffer, cut at the clip
        Tinted,  // into a picture, in 16-pixel cells 16 rows high, by the kerning table
        Copied,  // into a picture, in 16-pixel cells
    };
    void Text(TextKind kind, const Texture* target, int32_t x, int32_t y, const char* text,
              int32_t alignment);
    // clipped: cut at the clip rectangle as well as at the target.
    void Picture(const Texture* source, Box from, const Texture* target, int32_t dx, int32_t dy,
                 bool keyed, bool clipped);
    void FillPicture(const Texture* picture) { items_.Clear(picture); }
    void Band(const Box& box, int32_t alpha);
    void TexturedRectangle(int32_t texture, const Box& box, int32_t alpha);
    void Scene();
    void Clear() { items_.Clear(nullptr); }
    void Flip() { items_.Flip(); }

    const RenderSlots& Library() const { return library_; }

private:
    std::string NameOf(const Texture* picture) const;
    bool IsScreenSized(const Texture* picture) const;

    RenderSlots library_;
    decltype(&::rdll_InitHardware) initHardware_ = nullptr;
    VisibleItems items_;
    std::map<const GameFont*, FontRecord> fonts_;
    std::map<const Texture*, std::string> pictureNames_;
    std::map<int32_t, std::string> tableNames_;
    const GameFont* font_ = nullptr;
    Box clip_{0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight};
    size_t unknownFontTexts_ = 0;
    std::function<bool()> sceneFillsScreen_;
};
