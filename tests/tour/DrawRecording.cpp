/*
 * Records what the game draws through the render library's function table, so tour tests can see
 * every visible item on a page. FilterSymbol swaps the library's rdll_InitHardware for a local
 * wrapper as symbols are bound. When the game calls it, Attach saves the real table in library_
 * and points most slots at the wrappers here; each wrapper tells the recording and forwards to the
 * saved entry. The recording keeps picture and table-slot names, fonts, the current font and clip,
 * and turns text, copies, fills and textured rectangles into VisibleItems with the boxes they land
 * in. Only one recording works at a time, through g_recording.
 */
#include "tests/tour/DrawRecording.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "kit/menu/MenuPictures.h"
#include "render/text/GameFont.h"

namespace
{

// Each wrapper below dereferences this pointer, so the slots must not point at them before the
// constructor runs or after the destructor.
DrawRecording* g_recording = nullptr;

// The library's own entry points as Attach saved them; the wrappers forward through these so they
// never call themselves.
const RenderSlots& Library()
{
    return g_recording->Library();
}

// Turns a position and size into a box with exclusive right and bottom: (10, 20, 5, 3) gives {10,
// 20, 15, 23}.
Box RectangleAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return {x, y, x + width, y + height};
}

Box BoundsOf(const Texture* picture)
{
    return {0, 0, picture->width, picture->height};
}

// stride counts bytes, so the row is found on the byte pointer before the cast to 16-bit pixels.
uint16_t PixelOf(const Texture& picture, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint16_t*>(picture.pixels +
                                             static_cast<size_t>(y) * picture.stride)[x];
}

// The recording functions: each tells the recording, then calls the library.

Texture* LoadTexture(const char* name, int32_t index, uint32_t unused, int32_t userValue)
{
    // The library runs first so the recording can name the picture it returned; a null result is
    // ignored by MadeTablePicture.
    Texture* picture = Library().rdll_LoadTexture(name, index, unused, userValue);
    g_recording->MadeTablePicture(index, picture, name);
    return picture;
}

Texture* ReLoadTexture(const char* name, int32_t index, uint32_t unused, int32_t userValue)
{
    Texture* picture = Library().rdll_ReLoadTexture(name, index, unused, userValue);
    g_recording->MadeTablePicture(index, picture, name);
    return picture;
}

Texture* LoadMemoryTexture(const char* name, int32_t userValue)
{
    Texture* picture = Library().rdll_LoadMemoryTexture(name, userValue);
    g_recording->MadePicture(picture, name);
    return picture;
}

Texture* ReLoadMemoryTexture(Texture* texture, const char* name, int32_t userValue)
{
    Texture* picture = Library().rdll_ReLoadMemoryTexture(texture, name, userValue);
    g_recording->MadePicture(picture, name);
    return picture;
}

Texture* CreateTexture(int32_t width, int32_t height, int32_t index, int32_t format)
{
    Texture* picture = Library().rdll_CreateTexture(width, height, index, format);
    g_recording->MadeTablePicture(index, picture, "a picture the game made");
    return picture;
}

// out itself is checked here; a null *out is passed on, and MadePicture ignores it.
void CreateBitmap(Texture** out, int32_t width, int32_t height, int32_t format)
{
    Library().rdll_CreateBitmap(out, width, height, format);
    if (out != nullptr)
    {
        g_recording->MadePicture(*out, "a picture the game made");
    }
}

// The three ways of making a font take the same arguments.
using FontEntry = decltype(RenderSlots::rdll_CreateFixed);

// One instantiation per entry member: Attach installs the fixed, proportional and kerning
// versions, each forwarding to its own saved entry.
template <FontEntry RenderSlots::*Entry>
GameFont* CreateFont(const char* characters, Texture* picture, int32_t cellWidth,
                     int32_t cellHeight, int32_t widthOrSpacing)
{
    GameFont* font = (Library().*Entry)(characters, picture, cellWidth, cellHeight, widthOrSpacing);
    g_recording->MadeFont(font, characters, picture, cellWidth, cellHeight);
    return font;
}

void FreeGameFont(GameFont* font)
{
    // The recording hears of the free before the library frees the font.
    g_recording->FreedFont(font);
    Library().rdll_FreeGameFont(font);
}

void SetFontBitmap(GameFont* font, Texture* picture)
{
    g_recording->SetFontPicture(font, picture);
    Library().rdll_SetFontBitmap(font, picture);
}

void SetDrawTextVars(Texture* background, GameFont* font)
{
    // The font becomes the one Text uses; the background picture is not recorded.
    g_recording->SetFont(font);
    Library().rdll_SetDrawTextVars(background, font);
}

void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The clip is recorded for later screen text, clipped picture draws, bands and textured
    // rectangles.
    g_recording->SetClip({left, top, right, bottom});
    Library().rdll_SetClipRect(left, top, right, bottom);
}

void DrawText(Texture* target, uint32_t colour, int32_t x, int32_t y, const char* text,
              int32_t flags)
{
    // Recorded as Tinted; the colour does not reach the recording, and the flags go in as the
    // alignment.
    g_recording->Text(DrawRecording::TextKind::Tinted, target, x, y, text, flags);
    Library().rdll_DrawText(target, colour, x, y, text, flags);
}

void DrawText2(Texture* target, int32_t x, int32_t y, const char* text, int32_t flags)
{
    g_recording->Text(DrawRecording::TextKind::Copied, target, x, y, text, flags);
    Library().rdll_DrawText2(target, x, y, text, flags);
}

void DrawTextScreen(int32_t x, int32_t y, const char* text, int32_t alignment, LfbInfo* target)
{
    g_recording->Text(DrawRecording::TextKind::Screen, nullptr, x, y, text, alignment);
    Library().rdll_DrawTextScreen(x, y, text, alignment, target);
}

void DrawColorTextScreen(int32_t x, int32_t y, uint32_t colour, const char* text, int32_t alignment,
                         LfbInfo* target)
{
    // Recorded exactly like uncoloured screen text: the colour is not kept.
    g_recording->Text(DrawRecording::TextKind::Screen, nullptr, x, y, text, alignment);
    Library().rdll_DrawColorTextScreen(x, y, colour, text, alignment, target);
}

void FillBitmap(Texture* picture)
{
    g_recording->FillPicture(picture);
    Library().rdll_FillBitmap(picture);
}

void CopyBitmap(Texture* destination, int32_t dx, int32_t dy, Texture* source, int32_t sx,
                int32_t sy, int32_t width, int32_t height)
{
    // Only copies with a destination are recorded, as unkeyed and unclipped.
    if (destination != nullptr)
    {
        g_recording->Picture(source, RectangleAt(sx, sy, width, height), destination, dx, dy, false,
                             false);
    }
    Library().rdll_CopyBitmap(destination, dx, dy, source, sx, sy, width, height);
}

int32_t DrawBitmapRect(Texture* source, int32_t sx, int32_t sy, int32_t dx, int32_t dy,
                       int32_t width, int32_t height, int32_t keyed, int32_t unused,
                       Texture* destination)
{
    // Non-zero keyed marks a keyed copy, and the current clip applies; a null destination stands
    // for the screen in Picture.
    g_recording->Picture(source, RectangleAt(sx, sy, width, height), destination, dx, dy,
                         keyed != 0, true);
    return Library().rdll_DrawBitmapRect(source, sx, sy, dx, dy, width, height, keyed, unused,
                                         destination);
}

void FillSolidRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    constexpr int32_t kOpaque = 255;
    // Every solid fill is recorded as an opaque band, and the colour is not kept.
    g_recording->Band(RectangleAt(x, y, width, height), kOpaque);
    Library().rdll_FillSolidRect(x, y, width, height, colour);
}

void DrawRect(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t u,
              int32_t v, int32_t du, int32_t dv, int32_t alpha, float depth)
{
    g_recording->TexturedRectangle(texture, RectangleAt(x, y, width, height), alpha);
    Library().rdll_DrawRect(texture, x, y, width, height, u, v, du, dv, alpha, depth);
}

void ClearBuffer(int32_t what, uint32_t colour)
{
    // Every value but 2 clears the recorded items; a call with 2 is only forwarded.
    constexpr int32_t kDepthOnly = 2;
    if (what != kDepthOnly)
    {
        g_recording->Clear();
    }
    Library().rdll_ClearBuffer(what, colour);
}

void Begin3D()
{
    // Scene clears the screen's items only when the scene callback says the 3D scene fills the
    // screen.
    g_recording->Scene();
    Library().rdll_Begin3D();
}

int32_t OpenAnimation(const char* name, Texture** picture, int32_t* frameCount)
{
    const int32_t opened = Library().rdll_OpenAnimation(name, picture, frameCount);
    // picture is the caller's out parameter and may be null; a null *picture is ignored by
    // MadePicture.
    if (picture != nullptr)
    {
        g_recording->MadePicture(*picture, name);
    }
    return opened;
}

int32_t InitHardware()
{
    // Attach must run before the real entry point, which it copied into library_ from
    // initHardware_.
    g_recording->Attach();
    return g_recording->Library().rdll_InitHardware();
}

void Flip()
{
    // The library flips first, so the recording hears of a flip that has already happened.
    Library().rdll_Flip();
    g_recording->Flip();
}

}  // namespace

DrawRecording::DrawRecording()
{
    // A second recording would take over the pointer from the first.
    g_recording = this;
}

DrawRecording::~DrawRecording()
{
    // Slots are restored only while they still hold this file's Flip, that is after Attach ran and
    // nothing replaced the table since.
    if (g_renderSlots.rdll_Flip == &::Flip)
    {
        g_renderSlots = library_;
    }
    g_recording = nullptr;
}

// Every symbol passes through unchanged but a non-null rdll_InitHardware. That one is kept in
// initHardware_ and replaced with the wrapper, so the game's first call reaches Attach.
void* DrawRecording::FilterSymbol(const char* name, void* symbol)
{
    if (symbol == nullptr || std::string_view(name) != "rdll_InitHardware")
    {
        return symbol;
    }
    initHardware_ = reinterpret_cast<decltype(initHardware_)>(symbol);
    return reinterpret_cast<void*>(&::InitHardware);
}

void DrawRecording::Attach()
{
    // A null Flip means the table is not bound yet. Flip already pointing here means Attach
    // already ran, and a second run would save the wrappers as the library.
    if (g_renderSlots.rdll_Flip == nullptr || g_renderSlots.rdll_Flip == &::Flip)
    {
        return;
    }
    library_ = g_renderSlots;
    // The slot held the wrapper from FilterSymbol, so the real entry is put back in the saved
    // copy.
    library_.rdll_InitHardware = initHardware_;
    // Slots not listed below stay the library's and are not recorded.
    RenderSlots& slots = g_renderSlots;
    slots.rdll_LoadTexture = &::LoadTexture;
    slots.rdll_ReLoadTexture = &::ReLoadTexture;
    slots.rdll_LoadMemoryTexture = &::LoadMemoryTexture;
    slots.rdll_ReLoadMemoryTexture = &::ReLoadMemoryTexture;
    slots.rdll_CreateTexture = &::CreateTexture;
    slots.rdll_CreateBitmap = &::CreateBitmap;
    slots.rdll_CreateFixed = &CreateFont<&RenderSlots::rdll_CreateFixed>;
    slots.rdll_CreateProportional = &CreateFont<&RenderSlots::rdll_CreateProportional>;
    slots.rdll_CreateKerning = &CreateFont<&RenderSlots::rdll_CreateKerning>;
    slots.rdll_FreeGameFont = &::FreeGameFont;
    slots.rdll_SetFontBitmap = &::SetFontBitmap;
    slots.rdll_SetDrawTextVars = &::SetDrawTextVars;
    slots.rdll_SetClipRect = &::SetClipRect;
    slots.rdll_DrawText = &::DrawText;
    slots.rdll_DrawText2 = &::DrawText2;
    slots.rdll_DrawTextScreen = &::DrawTextScreen;
    slots.rdll_DrawColorTextScreen = &::DrawColorTextScreen;
    slots.rdll_FillBitmap = &::FillBitmap;
    slots.rdll_CopyBitmap = &::CopyBitmap;
    slots.rdll_DrawBitmapRect = &::DrawBitmapRect;
    slots.rdll_FillSolidRect = &::FillSolidRect;
    slots.rdll_DrawRect = &::DrawRect;
    slots.rdll_ClearBuffer = &::ClearBuffer;
    slots.rdll_Begin3D = &::Begin3D;
    slots.rdll_Flip = &::Flip;
    slots.rdll_OpenAnimation = &::OpenAnimation;
}

// A null picture, or one never made through a wrapper, gets the placeholder name.
std::string DrawRecording::NameOf(const Texture* picture) const
{
    const auto found = pictureNames_.find(picture);
    return found != pictureNames_.end() ? found->second : "an unnamed picture";
}

bool DrawRecording::IsScreenSized(const Texture* picture) const
{
    // Pictures at least screen-sized count as backdrops in Picture.
    return picture != nullptr && picture->width >= VisibleItems::kScreenWidth &&
           picture->height >= VisibleItems::kScreenHeight;
}

void DrawRecording::MadePicture(const Texture* picture, const char* name)
{
    if (picture != nullptr)
    {
        // Whatever items_ holds for this address is dropped before the new name is set, so a
        // picture made at a freed picture's address starts afresh.
        items_.Forget(picture);
        pictureNames_[picture] = name != nullptr ? name : "";
    }
}

// The name is also kept under the table index, where TexturedRectangle looks it up.
void DrawRecording::MadeTablePicture(int32_t index, const Texture* picture, const char* name)
{
    MadePicture(picture, name);
    if (picture != nullptr)
    {
        tableNames_[index] = name != nullptr ? name : "";
    }
}

// The characters are cut to the glyph cells across the picture and to 128: a 256-wide picture with
// 16-wide cells keeps 16 of a 40-character string. A null picture or zero cell width keeps none.
void DrawRecording::MadeFont(const GameFont* font, const char* characters, const Texture* picture,
                             int32_t cellWidth, int32_t cellHeight)
{
    if (font == nullptr)
    {
        return;
    }
    FontRecord record{characters != nullptr ? characters : "", picture, NameOf(picture), cellWidth,
                      cellHeight};
    const size_t cells =
        picture != nullptr && cellWidth > 0 ? static_cast<size_t>(picture->width / cellWidth) : 0;
    record.characters.resize(std::min({record.characters.size(), cells, size_t{128}}));
    fonts_[font] = std::move(record);
}

// An unknown font is ignored; a known one takes the new picture's current name.
void DrawRecording::SetFontPicture(const GameFont* font, const Texture* picture)
{
    if (const auto found = fonts_.find(font); found != fonts_.end())
    {
        found->second.picture = picture;
        found->second.pictureName = NameOf(picture);
    }
}

// Lays the text out as the library does and records each lit glyph pixel, marked by whether it
// lands inside the drawable area. Text without a current font or with no characters is ignored,
// and text in an unrecorded font is only counted. Tinted text is recorded only for kerning fonts,
// and text into a picture needs a target with pixels.
void DrawRecording::Text(TextKind kind, const Texture* target, int32_t x, int32_t y,
                         const char* text, int32_t alignment)
{
    if (font_ == nullptr || text == nullptr || *text == '\0')
    {
        return;
    }
    const auto record = fonts_.find(font_);
    if (record == fonts_.end())
    {
        ++unknownFontTexts_;
        return;
    }
    const GameFont& font = *font_;
    const Texture* glyphs = font.picture;
    if (glyphs == nullptr || glyphs->pixels == nullptr ||
        (kind != TextKind::Screen && (target == nullptr || target->pixels == nullptr)) ||
        (kind == TextKind::Tinted && !font.hasKerning))
    {
        return;
    }
    constexpr size_t kMaxScreenText = 255;
    constexpr int32_t kPictureCell = 16;
    constexpr int32_t kAlignRight = 2;
    constexpr int32_t kAlignCentre = 3;
    constexpr int32_t kPictureRightAligned = 0x2;
    std::string_view characters(text);
    if (kind == TextKind::Screen)
    {
        // Screen text is cut to 255 characters before layout.
        characters = characters.substr(0, std::min(characters.size(), kMaxScreenText));
    }

    // Pens as the library lays the text out.
    std::vector<uint8_t> glyphOf;
    std::vector<int64_t> pens;
    int64_t pen = 0;
    for (size_t i = 0; i < characters.size(); ++i)
    {
        glyphOf.push_back(font.GlyphOf(characters[i]));
        pens.push_back(pen);
        if (i + 1 < characters.size())
        {
            // Each pen is the sum of the pair advances before it, so kerning between neighbours
            // moves every later glyph.
            pen += font.Advance(glyphOf[i], font.GlyphOf(characters[i + 1]));
        }
    }
    // The width runs from the first pen to the end of the last glyph: advances 7 and 6 and a last
    // glyph 5 wide give 13 + 5 = 18. characters is never empty here, so back() is safe.
    const int64_t width = pen + font.Width(glyphOf.back());
    // Only screen text reads alignment as right (2) or centre (3); copied text is right-aligned by
    // flag bit 0x2; tinted text always starts at x.
    int64_t start = x;
    if (kind == TextKind::Screen && alignment == kAlignRight)
    {
        start -= width;
    }
    else if (kind == TextKind::Screen && alignment == kAlignCentre)
    {
        start -= width / 2;
    }
    else if (kind == TextKind::Copied && (alignment & kPictureRightAligned) != 0)
    {
        start -= width;
    }

    // Screen text is cut to the clip within the screen; text into a picture is cut only to that
    // picture's bounds.
    const Box drawable =
        kind == TextKind::Screen
            ? Intersect(clip_, {0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight})
            : BoundsOf(target);
    // Tinted glyphs take 16 rows from the glyph picture, the other kinds the font's cell height.
    const int32_t rows = kind == TextKind::Tinted ? kPictureCell : font.cellHeight;
    struct Lit
    {
        int32_t x;
        int32_t y;
        bool drawn;
    };
    std::vector<Lit> lit;
    bool fits = true;
    for (size_t i = 0; i < glyphOf.size(); ++i)
    {
        const uint8_t glyph = glyphOf[i];
        const int64_t left = start + pens[i];
        const int32_t glyphWidth = font.Width(glyph);
        if (kind != TextKind::Screen)
        {
            // A picture's text stops at the first glyph that does not fit into the row.
            const int64_t room = target->width - left;
            // fits stays false from the first glyph that does not fit, so every later glyph's
            // pixels are recorded as not drawn. Tinted text needs the glyph strictly narrower than
            // the room left, copied text allows an exact fit.
            fits = fits && (kind == TextKind::Tinted ? glyphWidth < room : glyphWidth <= room);
        }
        // Glyphs sit side by side in one row of cells: glyph 5 in 16-wide cells starts at x 80.
        const int64_t cellX =
            int64_t{glyph} * (kind == TextKind::Screen ? font.cellWidth : kPictureCell);
        for (int32_t row = 0; row < std::min(rows, glyphs->height); ++row)
        {
            for (int32_t column = 0; column < glyphWidth && cellX + column < glyphs->width;
                 ++column)
            {
                const uint16_t pixel = PixelOf(*glyphs, static_cast<int32_t>(cellX + column), row);
                // A tinted pixel is lit when any of its top four bits is set, the other kinds when
                // the pixel is non-zero.
                if (kind == TextKind::Tinted ? (pixel & 0xF000) == 0 : pixel == 0)
                {
                    continue;
                }
                const auto px = static_cast<int32_t>(left + column);
                const int32_t py = y + row;
                const bool inside = px >= drawable.left && px < drawable.right &&
                                    py >= drawable.top && py < drawable.bottom;
                lit.push_back({px, py, fits && inside});
            }
        }
    }

    VisibleItem item;
    item.kind = VisibleItem::Kind::Text;
    item.name = std::string(characters);
    item.font = record->second.pictureName;
    item.fontId = font_;
    // A font picture whose name contains "zeichen" marks the item as a symbol font.
    item.symbolFont = item.font.find("zeichen") != std::string::npos;
    item.clip = drawable;
    item.fromPicture = kind != TextKind::Screen;
    item.penLeft = static_cast<int32_t>(start);
    item.penRight = static_cast<int32_t>(start + width);
    // The gap between words is the space glyph's width plus the font's spacing.
    item.wordGap = font.Width(font.GlyphOf(' ')) + font.spacing;
    // A character the font does not have shows glyph 0: a blank one is the font's space.
    const auto blankFirstGlyph = [&]
    {
        // Checks glyph 0's cell: only when every pixel in it is unlit may a space shown as glyph 0
        // pass as a real space.
        const int32_t cellWidth = kind == TextKind::Screen ? font.cellWidth : kPictureCell;
        for (int32_t row = 0; row < std::min(rows, glyphs->height); ++row)
        {
            for (int32_t column = 0; column < std::min(cellWidth, glyphs->width); ++column)
            {
                const uint16_t pixel = PixelOf(*glyphs, column, row);
                if (kind == TextKind::Tinted ? (pixel & 0xF000) != 0 : pixel != 0)
                {
                    return false;
                }
            }
        }
        return true;
    };
    for (const char character : characters)
    {
        // Each character outside the font's recorded set is listed once. A space counts as missing
        // only when glyph 0 has ink.
        if (record->second.characters.find(character) == std::string::npos &&
            item.missing.find(character) == std::string::npos &&
            (character != ' ' || !blankFirstGlyph()))
        {
            item.missing += character;
        }
    }
    // Text with no lit pixel, for example all spaces, adds no item at all, and its missing
    // characters go with it.
    if (lit.empty())
    {
        return;
    }
    // The box is the bounding box of all lit pixels, drawn or not, with exclusive right and
    // bottom.
    item.box = {lit[0].x, lit[0].y, lit[0].x + 1, lit[0].y + 1};
    for (const Lit& point : lit)
    {
        item.box = {std::min(item.box.left, point.x), std::min(item.box.top, point.y),
                    std::max(item.box.right, point.x + 1), std::max(item.box.bottom, point.y + 1)};
    }
    const int32_t boxWidth = item.box.right - item.box.left;
    // Ink is a row-major grid over the box, boxWidth cells to a row.
    item.ink.assign(static_cast<size_t>(boxWidth) * (item.box.bottom - item.box.top), Ink::None);
    for (const Lit& point : lit)
    {
        Ink& state = item.ink[static_cast<size_t>((point.y - item.box.top) * boxWidth +
                                                  (point.x - item.box.left))];
        // Where glyphs overlap, a pixel drawn once stays Shown even if another glyph's pixel there
        // was cut off.
        if (state != Ink::Shown)
        {
            state = point.drawn ? Ink::Shown : Ink::NotDrawn;
        }
    }
    // A null target files the text under the screen.
    items_.AddText(target, std::move(item));
}

// Records a copy of part of source into target, or into the screen when target is null, cut to
// what actually lands. For example, from {0, 0, 50, 40} of a 30 × 30 source at (10, 10) gives to
// {10, 10, 40, 40}. With a clip starting at x 20 it lands at {20, 10, 40, 40}, and from becomes
// {10, 0, 30, 30}.
void DrawRecording::Picture(const Texture* source, Box from, const Texture* target, int32_t dx,
                            int32_t dy, bool keyed, bool clipped)
{
    // The mouse pointer stands where the tour's last click left it: no part of the page.
    if (source == nullptr || source->pixels == nullptr ||
        NameOf(source) == kit::kPointerPictureName)
    {
        return;
    }
    // What lands: the rectangle cut to the source, the target and the clip.
    Box to{dx, dy, dx + (from.right - from.left), dy + (from.bottom - from.top)};
    const Box inSource = Intersect(from, BoundsOf(source));
    // Cutting the source by some pixels on one side moves the destination's matching edge by as
    // many.
    to = {to.left + (inSource.left - from.left), to.top + (inSource.top - from.top),
          to.right - (from.right - inSource.right), to.bottom - (from.bottom - inSource.bottom)};
    const Box targetBounds =
        target != nullptr ? BoundsOf(target)
                          : Box{0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight};
    // Unclipped copies use the target's bounds a second time, so the clip has no effect on them.
    const Box landed = Intersect(Intersect(to, targetBounds), clipped ? clip_ : targetBounds);
    if (landed.IsEmpty())
    {
        return;
    }
    // from is narrowed to exactly the source pixels behind landed, so items_.Copy reads no pixel
    // that did not land.
    from = {inSource.left + (landed.left - to.left), inSource.top + (landed.top - to.top),
            inSource.left + (landed.right - to.left), inSource.top + (landed.bottom - to.top)};
    VisibleItem picture;
    picture.kind = VisibleItem::Kind::Picture;
    picture.box = landed;
    // whole keeps the destination before the target and the clip cut it.
    picture.whole = to;
    picture.name = NameOf(source);
    picture.keyed = keyed;
    picture.backdrop = IsScreenSized(source);
    items_.Copy(source, from, target, landed.left, landed.top, std::move(picture));
}

// box is cut to the clip while whole keeps the full rectangle. The band counts as a backdrop only
// when what remains is exactly the whole screen.
void DrawRecording::Band(const Box& box, int32_t alpha)
{
    constexpr int32_t kOpaque = 255;
    VisibleItem band;
    band.kind = VisibleItem::Kind::Band;
    band.box = Intersect(box, clip_);
    band.whole = box;
    band.translucent = alpha < kOpaque;
    band.name = band.translucent ? "a band of alpha " + std::to_string(alpha) : "a filled band";
    band.backdrop = band.box == Box{0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight};
    items_.AddRectangle(nullptr, std::move(band));
}

void DrawRecording::TexturedRectangle(int32_t texture, const Box& box, int32_t alpha)
{
    constexpr int32_t kOpaque = 255;
    // A negative texture index draws no texture and is recorded as a band.
    if (texture < 0)
    {
        Band(box, alpha);
        return;
    }
    const bool translucent = alpha < kOpaque;
    VisibleItem picture;
    picture.kind = VisibleItem::Kind::Picture;
    picture.box = Intersect(box, clip_);
    picture.whole = box;
    const auto name = tableNames_.find(texture);
    // The name is the one recorded under the table index, or a placeholder for a slot never loaded
    // through a wrapper.
    picture.name = name != tableNames_.end() ? name->second : "an unnamed texture";
    picture.keyed = true;
    picture.translucent = translucent;
    picture.pictogram = true;
    items_.AddRectangle(nullptr, std::move(picture));
}

void DrawRecording::Scene()
{
    // sceneFillsScreen_ may be unset; then scenes clear nothing.
    if (sceneFillsScreen_ && sceneFillsScreen_())
    {
        items_.Clear(nullptr);
    }
}
