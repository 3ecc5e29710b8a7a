#include "tests/tour/LayoutChecks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

namespace
{

constexpr Box kScreen{0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight};

std::string Quoted(const VisibleItem& item)
{
    if (item.kind == VisibleItem::Kind::Text)
    {
        return "\"" + item.name + "\" [" + item.font + "] " + Describe(item.ShownBox());
    }
    return item.name + " " + Describe(item.whole);
}

// Whether a glyph pixel the clip kept out lies under something that first showed after the
// text did and hides it anyway: a window opened over the page the text is on.
bool UnderLaterItem(const VisibleItem& text, int32_t x, int32_t y,
                    const std::vector<VisibleItem>& shown)
{
    return std::ranges::any_of(shown,
                               [&](const VisibleItem& item)
                               {
                                   return item.kind != VisibleItem::Kind::Text &&
                                          !item.translucent && item.firstOrder > text.firstOrder &&
                                          x >= item.box.left && x < item.box.right &&
                                          y >= item.box.top && y < item.box.bottom;
                               });
}

size_t CutPixels(const VisibleItem& text, const std::vector<VisibleItem>& shown)
{
    size_t cut = 0;
    const int32_t width = text.box.right - text.box.left;
    for (size_t i = 0; i < text.ink.size(); ++i)
    {
        const auto x = text.box.left + static_cast<int32_t>(i % width);
        const auto y = text.box.top + static_cast<int32_t>(i / width);
        cut += text.ink[i] == Ink::NotDrawn && !UnderLaterItem(text, x, y, shown) ? 1 : 0;
    }
    return cut;
}

// Why glyph pixels that should show do not.
void CheckCut(const VisibleItem& text, const std::vector<VisibleItem>& shown,
              std::vector<Finding>& findings)
{
    if (text.Count(Ink::Covered) > 0)
    {
        findings.push_back(
            {"picture over part of a text", Quoted(text) + " under " + text.coveredBy});
    }
    if (text.Count(Ink::NotDrawn) == 0 || CutPixels(text, shown) == 0)
    {
        return;
    }
    const Box whole = text.box;
    if (!kScreen.Contains(whole))
    {
        findings.push_back({"text past the screen", Quoted(text) + " of " + Describe(whole)});
    }
    else if (text.fromPicture)
    {
        findings.push_back({"text cut by its picture", Quoted(text) + " of " + Describe(whole) +
                                                           " in " + Describe(text.clip)});
    }
    else
    {
        findings.push_back({"text cut at the clip", Quoted(text) + " of " + Describe(whole) +
                                                        " in clip " + Describe(text.clip)});
    }
}

// A text drawn twice a pixel or two apart is one text over its own shadow.
bool IsShadowOf(const VisibleItem& text, const VisibleItem& other)
{
    constexpr int32_t kShadowOffset = 2;
    return text.name == other.name && text.font == other.font &&
           std::abs(text.box.left - other.box.left) <= kShadowOffset &&
           std::abs(text.box.top - other.box.top) <= kShadowOffset;
}

// A text drawn again a pixel or two off, after it, over it: it is the shadow of that text,
// read as the text's ground, not as a text of its own.
bool IsShadow(const VisibleItem& text, const std::vector<VisibleItem>& shown)
{
    return std::ranges::any_of(shown,
                               [&](const VisibleItem& other)
                               {
                                   return other.kind == VisibleItem::Kind::Text &&
                                          other.order > text.order && IsShadowOf(text, other);
                               });
}

std::string Rgb(uint32_t colour)
{
    return std::to_string((colour >> 16) & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) +
           "," + std::to_string(colour & 0xFF);
}

// Whether the text stands out from what lies around its letters on the frame (TextContrast.h).
void CheckContrast(const VisibleItem& text, const std::vector<VisibleItem>& shown,
                   const ColourPlane& frame, std::vector<Finding>& findings)
{
    if (IsShadow(text, shown))
    {
        return;
    }
    std::vector<InkPixel> ink;
    const int32_t width = text.box.right - text.box.left;
    for (size_t i = 0; i < text.ink.size(); ++i)
    {
        if (text.ink[i] == Ink::Shown)
        {
            ink.push_back({text.box.left + static_cast<int32_t>(i % width),
                           text.box.top + static_cast<int32_t>(i / width)});
        }
    }
    const ContrastReading reading = ReadContrast(frame, ink);
    if (reading.StandsOut())
    {
        return;
    }
    std::array<char, 32> ratio{};
    std::snprintf(ratio.data(), ratio.size(), "%.1f : 1",
                  ContrastRatio(reading.inkColour, reading.groundColour));
    findings.push_back({"text that does not stand out",
                        Quoted(text) + " (ink " + Rgb(reading.inkColour) + " on " +
                            Rgb(reading.groundColour) + ", " + ratio.data() + "; " +
                            std::to_string(reading.standingOut) + " of " +
                            std::to_string(reading.ink) + " ink pixels stand out)"});
}

// A word the game draws in pieces, one right after the other, each where the pen of the one
// before stopped: a number and its unit or suffix ("250" "ccm", "1" "st"), a time one digit at a
// time in its columns.
bool ContinuesWord(const VisibleItem& left, const VisibleItem& right)
{
    constexpr int32_t kPenSlack = 2;
    return right.order == left.order + 1 && std::abs(right.penLeft - left.penRight) <= kPenSlack;
}

bool StartsWithLetter(const VisibleItem& text)
{
    const auto first = static_cast<unsigned char>(text.name.empty() ? ' ' : text.name[0]);
    return std::isalpha(first) != 0 || first >= 0xC0;  // or a Windows-1252 accented letter
}

// Two texts on one line read as one when their ink comes closer than 3 pixels; two texts of
// words, when no farther apart than the blank between two words of their fonts: "Team Demo" and
// "Zarvo Racing" 8 pixels apart, a blank of the TV font, as "Team Demo Zarvo Racing". A number
// or a label before a name ("01 C. Falk", "02: Emil Horvat") is meant to be read with it.
bool RunTogether(const VisibleItem& a, const VisibleItem& b)
{
    constexpr int32_t kLeastGap = 3;
    const bool aFirst = a.ShownBox().left <= b.ShownBox().left;
    const VisibleItem& left = aFirst ? a : b;
    const VisibleItem& right = aFirst ? b : a;
    const Box first = left.ShownBox();
    const Box second = right.ShownBox();
    const bool sameRows = first.top < second.bottom && second.top < first.bottom;
    const int32_t gap = second.left - first.right;
    const bool words = StartsWithLetter(left) && StartsWithLetter(right);
    const int32_t wordGap = std::max(left.wordGap, right.wordGap);
    return sameRows && gap >= 0 && (gap < kLeastGap || (words && gap <= wordGap)) &&
           !ContinuesWord(left, right);
}

// Pieces of one picture that touch each other make one picture: the frame kit's tiles of a
// panel, a background cut into tiles. Each picture gets the index of its composition's first
// piece; texts and bands stand alone.
std::vector<size_t> Compositions(const std::vector<VisibleItem>& shown)
{
    std::vector<size_t> first(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        first[i] = i;
    }
    const auto root = [&](size_t i)
    {
        while (first[i] != i)
        {
            i = first[i] = first[first[i]];
        }
        return i;
    };
    const auto touch = [](const Box& a, const Box& b)
    { return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom; };
    for (size_t i = 0; i < shown.size(); ++i)
    {
        for (size_t j = i + 1; j < shown.size(); ++j)
        {
            const VisibleItem& a = shown[i];
            const VisibleItem& b = shown[j];
            if (a.kind == VisibleItem::Kind::Picture && b.kind == VisibleItem::Kind::Picture &&
                a.name == b.name && touch(a.whole, b.whole))
            {
                const size_t ra = root(i);
                const size_t rb = root(j);
                first[std::max(ra, rb)] = std::min(ra, rb);
            }
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
    {
        first[i] = root(i);
    }
    return first;
}

// Whether the pieces together cover the area, row by row.
bool Covers(const std::vector<const VisibleItem*>& pieces, const Box& area)
{
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int32_t y = area.top; y < area.bottom; ++y)
    {
        spans.clear();
        for (const VisibleItem* piece : pieces)
        {
            if (y >= piece->whole.top && y < piece->whole.bottom)
            {
                spans.emplace_back(piece->whole.left, piece->whole.right);
            }
        }
        std::ranges::sort(spans);
        int32_t covered = area.left;
        for (const auto& [left, right] : spans)
        {
            if (left > covered)
            {
                break;
            }
            covered = std::max(covered, right);
        }
        if (covered < area.right)
        {
            return false;
        }
    }
    return true;
}

class Layout
{
public:
    explicit Layout(const std::vector<VisibleItem>& shown) : shown_(shown), members_(shown.size())
    {
        const std::vector<size_t> first = Compositions(shown);
        for (size_t i = 0; i < shown.size(); ++i)
        {
            composition_.push_back(first[i]);
            members_[first[i]].push_back(i);
        }
    }

    // Whether the picture, with the pieces it is composed with (those drawn before order
    // only, when given), covers the area.
    bool PictureCovers(size_t picture, const Box& area, uint64_t before = UINT64_MAX) const
    {
        if (shown_[picture].whole.Contains(area))
        {
            return true;
        }
        std::vector<const VisibleItem*> pieces;
        for (const size_t i : members_[composition_[picture]])
        {
            if (shown_[i].order < before)
            {
                pieces.push_back(&shown_[i]);
            }
        }
        return pieces.size() > 1 && Covers(pieces, area);
    }

    // The picture or band that a text was drawn onto: the newest one (or composition) drawn
    // before it that holds it whole. What lies under that does not border the text.
    uint64_t ContainerOrder(const VisibleItem& text) const
    {
        uint64_t container = 0;
        const Box ink = text.ShownBox();
        for (size_t i = 0; i < shown_.size(); ++i)
        {
            const VisibleItem& item = shown_[i];
            if (item.kind != VisibleItem::Kind::Text && !item.backdrop && item.order < text.order &&
                item.order > container && Intersects(item.whole, ink) &&
                PictureCovers(i, ink, text.order))
            {
                container = item.order;
            }
        }
        return container;
    }

private:
    const std::vector<VisibleItem>& shown_;
    std::vector<size_t> composition_;           // per item, its composition's first piece
    std::vector<std::vector<size_t>> members_;  // per first piece, the composition
};

// Pictures that show something of their own, which a text on them would be lost in: the
// riders' portraits, the curve signs, the start lights, the ride-aid key lamps and the
// broadcaster's logo. Any other picture may hold a text that it holds whole.
bool HoldsNoText(const VisibleItem& picture)
{
    constexpr std::array<std::string_view, 5> kNames = {
        "fressen", "spezial/Kurve_", "spezial/amblneu.", "spezial/tasten.", "spezial/QimLive."};
    return std::ranges::any_of(kNames, [&](std::string_view name)
                               { return picture.name.find(name) != std::string::npos; });
}

void CheckPair(const Layout& layout, const VisibleItem& text, size_t otherIndex,
               const VisibleItem& other, uint64_t container, std::vector<Finding>& findings)
{
    const Box ink = text.ShownBox();
    if (other.kind == VisibleItem::Kind::Text)
    {
        if (IsShadowOf(text, other))
        {
            return;
        }
        const bool pictogram = text.symbolFont || other.symbolFont;
        if (Intersects(ink, other.ShownBox()))
        {
            findings.push_back({pictogram ? "pictogram over a text" : "text over text",
                                Quoted(other) + " and " + Quoted(text)});
        }
        else if (!pictogram && RunTogether(text, other))
        {
            findings.push_back({"texts run together", Quoted(other) + " and " + Quoted(text)});
        }
        return;
    }
    if (other.backdrop || other.order < container || !Intersects(ink, other.box) ||
        text.coveredBy == other.name)
    {
        return;
    }
    const bool later = other.order > text.order;
    if (other.translucent && later)
    {
        findings.push_back(
            {"translucent band over a text", Quoted(other) + " over " + Quoted(text)});
    }
    else if (other.pictogram && later)
    {
        findings.push_back({"pictogram over a text", Quoted(other) + " over " + Quoted(text)});
    }
    else if (other.keyed && later)
    {
        // Its pixels hide the text's wherever the picture is not black.
        findings.push_back({"picture over a text", Quoted(other) + " over " + Quoted(text)});
    }
    else if (HoldsNoText(other))
    {
        findings.push_back({"text over a picture", Quoted(text) + " over " + Quoted(other)});
    }
    else if (!layout.PictureCovers(otherIndex, ink))
    {
        findings.push_back(
            {"text across a picture's edge", Quoted(text) + " across " + Quoted(other)});
    }
}

// The finding without its boxes and figures (in parentheses): a frame of many tiles, a text and
// its shadow, or a picture drawn twice give one finding.
std::string WithoutBoxes(const Finding& finding)
{
    std::string key = finding.kind + ":";
    bool inBox = false;
    for (const char character : finding.what)
    {
        if (character == '(')
        {
            inBox = true;
        }
        else if (!inBox)
        {
            key += character;
        }
        else if (character == ')')
        {
            inBox = false;
        }
    }
    return key;
}

}  // namespace

std::vector<Finding> CheckLayout(const std::vector<VisibleItem>& shown, const ColourPlane* frame)
{
    std::vector<Finding> findings;
    const Layout layout(shown);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const VisibleItem& item = shown[i];
        if (item.kind != VisibleItem::Kind::Text || !item.IsVisible())
        {
            continue;
        }
        if (!item.missing.empty())
        {
            findings.push_back(
                {"character without a glyph", Quoted(item) + ": '" + item.missing + "'"});
        }
        CheckCut(item, shown, findings);
        if (frame != nullptr)
        {
            CheckContrast(item, shown, *frame, findings);
        }
        const uint64_t container = layout.ContainerOrder(item);
        for (size_t j = 0; j < shown.size(); ++j)
        {
            const VisibleItem& other = shown[j];
            // Two texts once, a text and a picture each time.
            if (j == i || !other.IsVisible() || (other.kind == VisibleItem::Kind::Text && j < i))
            {
                continue;
            }
            CheckPair(layout, item, j, other, container, findings);
        }
    }
    std::set<std::string> seen;
    std::erase_if(findings, [&](const Finding& finding)
                  { return !seen.insert(WithoutBoxes(finding)).second; });
    return findings;
}
