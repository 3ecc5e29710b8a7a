#pragma once

// What each drawing target shows now, as items: texts with the pixels of their glyphs, pictures
// and bands. A target is the screen's back or front buffer or a picture. Menus repaint only what
// changed, so a target's items live on across frames: an opaque picture or fill drawn over an
// item's whole box hides it, one drawn over part of a text hides that part, and a text drawn
// again where it stands adds to what shows of it. Copying part of a picture carries its items
// along.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Texture;

struct Box
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;  // exclusive
    int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(const Box& other) const
    {
        return other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    bool operator==(const Box&) const = default;
};

Box Intersect(const Box& a, const Box& b);
bool Intersects(const Box& a, const Box& b);
std::string Describe(const Box& box);

// The state of a text's glyph pixel on its target.
enum class Ink : uint8_t
{
    None,      // no glyph pixel
    NotDrawn,  // cut by the clip rectangle or the target's edge
    Shown,
    Covered,  // drawn, then hidden by an opaque picture or fill
};

struct VisibleItem
{
    enum class Kind : uint8_t
    {
        Text,
        Picture,
        Band,
    };

    Kind kind = Kind::Text;
    Box box;                  // the text's ink, or the rectangle
    std::string name;         // the text itself, or the picture's file
    std::string font;         // texts: the font picture's file
    uint64_t order = 0;       // drawn later: larger
    uint64_t firstOrder = 0;  // when it was first drawn where it stands

    // Texts.
    const void* fontId = nullptr;
    bool symbolFont = false;
    std::vector<Ink> ink;      // over box, row by row
    Box clip;                  // in force when it was first drawn
    bool fromPicture = false;  // drawn into a picture that was copied here
    std::string coveredBy;     // what hid part of it last
    std::string missing;       // its characters that the font has no glyph for
    int32_t penLeft = 0;       // where its pen started and stopped along the line
    int32_t penRight = 0;
    int32_t wordGap = 0;  // the ink gap a blank leaves between two words in its font

    // Pictures and bands.
    Box whole;  // the whole rectangle, where box is only the part that a clip let through
    std::vector<bool> hidden;  // over box once something opaque covered part of it
    bool keyed = false;        // drawn only where the picture is not black
    bool translucent = false;  // the screen shows through
    bool backdrop = false;     // a piece of a screen-sized picture: the page's background
    bool pictogram = false;    // a head-up display picture

    bool IsVisible() const;
    // The box of the glyph pixels that show.
    Box ShownBox() const;
    // Counts glyph pixels in that state.
    size_t Count(Ink state) const;
};

class VisibleItems
{
public:
    static constexpr int32_t kScreenWidth = 640;
    static constexpr int32_t kScreenHeight = 480;

    // The screen's buffer drawn into now (null) or a picture.
    using Target = const Texture*;

    // A text whose ink tells which glyph pixels were drawn: the same text drawn again at the
    // same place adds what it drew to what shows of it.
    void AddText(Target target, VisibleItem text);
    // A picture or band: opaque ones hide what they cover first.
    void AddRectangle(Target target, VisibleItem item);
    // width x height from (sx, sy) of the source picture onto the target at (dx, dy), with what
    // the source shows there; the rectangle itself goes on as picture.
    void Copy(Target source, const Box& from, Target target, int32_t dx, int32_t dy,
              VisibleItem picture);
    void Clear(Target target);
    // The buffers change places: the one drawn into is shown.
    void Flip();
    // A picture made anew at an address an old one had.
    void Forget(Target picture) { pictures_.erase(picture); }

    // The buffer shown now.
    const std::vector<VisibleItem>& Shown() const { return screens_[1 - back_]; }

private:
    std::vector<VisibleItem>& ItemsOf(Target target);
    void Cover(std::vector<VisibleItem>& items, const Box& area, const std::string& by);
    void Place(std::vector<VisibleItem>& items, VisibleItem item);

    std::vector<VisibleItem> screens_[2];
    int back_ = 0;
    std::map<Target, std::vector<VisibleItem>> pictures_;
    uint64_t order_ = 0;
};
