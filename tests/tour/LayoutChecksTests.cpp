#include "tests/tour/LayoutChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tour/AllowedCases.h"

namespace
{

VisibleItem Picture(std::string name, Box box, uint64_t order)
{
    VisibleItem item;
    item.kind = VisibleItem::Kind::Picture;
    item.name = std::move(name);
    item.box = box;
    item.whole = box;
    item.keyed = true;
    item.order = order;
    item.firstOrder = order;
    return item;
}

VisibleItem Band(int alpha, Box box, uint64_t order)
{
    VisibleItem item = Picture("a band of alpha " + std::to_string(alpha), box, order);
    item.kind = VisibleItem::Kind::Band;
    item.keyed = false;
    item.translucent = alpha < 255;
    return item;
}

// A text whose glyphs fill its box; the columns from cutFrom on were kept out by the clip.
VisibleItem Text(std::string name, Box box, uint64_t order, int32_t cutFrom = -1)
{
    VisibleItem item;
    item.kind = VisibleItem::Kind::Text;
    item.name = std::move(name);
    item.font = "fonts/Chicago16.bmp";
    item.box = box;
    item.clip = {0, 0, VisibleItems::kScreenWidth, VisibleItems::kScreenHeight};
    item.order = order;
    item.firstOrder = order;
    item.penLeft = box.left;
    item.penRight = box.right;
    for (int32_t y = box.top; y < box.bottom; ++y)
    {
        for (int32_t x = box.left; x < box.right; ++x)
        {
            item.ink.push_back(cutFrom >= 0 && x >= cutFrom ? Ink::NotDrawn : Ink::Shown);
        }
    }
    return item;
}

std::vector<std::string> KindsOf(const std::vector<VisibleItem>& shown)
{
    std::vector<std::string> kinds;
    for (const Finding& finding : CheckLayout(shown))
    {
        kinds.push_back(finding.kind);
    }
    return kinds;
}

const std::vector<std::string> kNone;
const std::vector<std::string> kAcrossAnEdge = {"text across a picture's edge"};

// A panel's title stands on its title bar, two rows of 16-pixel tiles of the frame kit, and
// reaches above the panel's translucent fill: one picture to it, inside. Tiles of two pictures
// are two pictures.
TEST(LayoutChecks, TouchingPiecesOfOnePictureAreOnePicture)
{
    const Box title{289, 98, 339, 112};
    const std::vector<VisibleItem> panel = {
        Band(170, {264, 100, 536, 324}, 1),
        Picture("MainMenu/rahmenbausatz.bmp", {288, 92, 304, 108}, 2),
        Picture("MainMenu/rahmenbausatz.bmp", {304, 92, 352, 108}, 3),
        Picture("MainMenu/rahmenbausatz.bmp", {288, 108, 352, 124}, 4),
        Text("Modus", title, 5),
    };
    EXPECT_EQ(KindsOf(panel), kNone);

    std::vector<VisibleItem> twoPictures = panel;
    twoPictures[3].name = "MainMenu/rahmenbausatz2.bmp";
    const std::vector<std::string> kinds = KindsOf(twoPictures);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(std::ranges::count(kinds, kAcrossAnEdge[0]), std::ssize(kinds));

    // Pieces apart are two pictures, whatever they were cut from.
    const std::vector<VisibleItem> apart = {
        Picture("MainMenu/ButtonsI.bmp", {0, 90, 40, 110}, 1),
        Picture("MainMenu/ButtonsI.bmp", {41, 90, 80, 110}, 2),
        Text("Go", {30, 95, 50, 105}, 3),
    };
    EXPECT_EQ(KindsOf(apart), kAcrossAnEdge);
}

// What the clip kept out of a text is a cut, unless a window drawn after the text hides that
// part anyway.
TEST(LayoutChecks, AClipCutUnderALaterWindowIsNoCut)
{
    const VisibleItem label = Text("Sonntag", {467, 177, 536, 195}, 1, 500);
    EXPECT_EQ(KindsOf({label}), std::vector<std::string>{"text cut at the clip"});
    VisibleItem window = Picture("mainmenu/filerequester.bmp", {500, 93, 640, 385}, 2);
    window.keyed = false;
    EXPECT_EQ(KindsOf({label, window}), kNone);
    // Showing before the text, the window hides nothing of it, even drawn again after it.
    window.firstOrder = 0;
    EXPECT_EQ(KindsOf({label, window}), std::vector<std::string>{"text cut at the clip"});
}

// Two texts on one line closer than 3 pixels read as one, two texts of words closer than a
// blank of their font too; a word the game draws in pieces, one right after the other where the
// pen of the one before stopped, is one word, and a number or label before a name is read with
// it.
TEST(LayoutChecks, TextsRunTogetherUnlessTheyArePiecesOfOneWord)
{
    const auto pen = [](VisibleItem text, int32_t left, int32_t right)
    {
        text.penLeft = left;
        text.penRight = right;
        return text;
    };
    const auto words = [](VisibleItem text)
    {
        text.wordGap = 8;
        return text;
    };
    const std::vector<std::string> kRunTogether = {"texts run together"};
    const VisibleItem team = words(Text("Team Demo", {298, 124, 363, 138}, 1));
    const struct
    {
        const char* what;
        VisibleItem left;
        VisibleItem right;
        std::vector<std::string> kinds;
    } cases[] = {
        {"2 pixels apart", Text("01", {280, 124, 296, 138}, 1),
         Text("C. Falk", {298, 124, 340, 138}, 3), kRunTogether},
        {"3 pixels apart", Text("01", {280, 124, 295, 138}, 1),
         Text("C. Falk", {298, 124, 340, 138}, 3), kNone},
        {"two texts of words a blank apart", team, Text("Zarvo Racing", {371, 124, 459, 138}, 2),
         kRunTogether},
        {"more than a blank apart", team, Text("Zarvo Racing", {372, 124, 460, 138}, 2), kNone},
        {"a number before a name", words(Text("01", {281, 124, 290, 138}, 1)),
         Text("C. Falk", {298, 124, 340, 138}, 2), kNone},
        {"on the line below", team, Text("Zarvo Racing", {364, 138, 454, 152}, 2), kNone},
        {"the unit where the number's pen stopped",
         pen(Text("250", {340, 124, 362, 138}, 1), 339, 363),
         pen(Text("ccm", {364, 128, 380, 136}, 2), 363, 381), kNone},
        {"its suffix 2 pixels on", pen(Text("1", {352, 124, 362, 138}, 1), 351, 363),
         pen(Text("st", {364, 124, 376, 138}, 2), 365, 377), kNone},
        {"a piece drawn later", pen(Text("1", {352, 124, 362, 138}, 1), 351, 363),
         pen(Text("st", {364, 124, 376, 138}, 3), 365, 377), kRunTogether},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(KindsOf({c.left, c.right}), c.kinds) << c.what;
    }
}

// A text may stand on a picture that holds it whole, but not on one that shows something of its
// own (a portrait), and no picture may be drawn over it; what lies under the picture a text
// stands on does not meet the text.
TEST(LayoutChecks, TextsOnPicturesAndPicturesOverTexts)
{
    const auto text = [](uint64_t order) { return Text("Quirin", {470, 420, 530, 432}, order); };
    const auto panel = [](uint64_t order) {
        return Picture("MainMenu/panel.bmp", {440, 400, 620, 470}, order);
    };
    const auto portrait = [](uint64_t order) {
        return Picture("texturen\\fressen\\250Fressen\\03.bmp", {460, 397, 564, 480}, order);
    };
    const std::vector<std::string> kOverAPicture = {"text over a picture"};
    const std::vector<std::string> kPictureOver = {"picture over a text"};
    const struct
    {
        const char* what;
        std::vector<VisibleItem> items;
        std::vector<std::string> kinds;
    } cases[] = {
        {"on a panel", {panel(1), text(2)}, kNone},
        {"on a portrait", {portrait(1), text(2)}, kOverAPicture},
        {"on a panel over a portrait", {portrait(1), panel(2), text(3)}, kNone},
        {"under a portrait", {text(1), portrait(2)}, kPictureOver},
        {"under a panel", {text(1), panel(2)}, kPictureOver},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(KindsOf(c.items), c.kinds) << c.what;
    }
}

// A text as the page paints it: the colour of its ink.
struct Painted
{
    VisibleItem item;
    uint32_t ink = 0xF0F0F0;
};

// The frame of the page: the ground, each text's ink that shows painted over it in turn.
ColourPlane FrameOf(const std::vector<Painted>& page, uint32_t ground)
{
    constexpr int32_t kWidth = VisibleItems::kScreenWidth;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * VisibleItems::kScreenHeight, ground);
    for (const Painted& painted : page)
    {
        const VisibleItem& text = painted.item;
        const int32_t width = text.box.right - text.box.left;
        for (size_t i = 0; i < text.ink.size(); ++i)
        {
            const int32_t x = text.box.left + static_cast<int32_t>(i % width);
            const int32_t y = text.box.top + static_cast<int32_t>(i / width);
            if (text.ink[i] == Ink::Shown && x < kWidth && y < VisibleItems::kScreenHeight)
            {
                pixels[static_cast<size_t>(y) * kWidth + x] = painted.ink;
            }
        }
    }
    return {kWidth, VisibleItems::kScreenHeight, std::move(pixels)};
}

// A text whose glyphs are strokes one pixel wide, one pixel apart, as letters are.
VisibleItem Strokes(std::string name, Box box, uint64_t order, int32_t cutFrom = -1)
{
    VisibleItem text = Text(std::move(name), box, order, cutFrom);
    for (size_t i = 0; i < text.ink.size(); ++i)
    {
        if (i % static_cast<size_t>(box.right - box.left) % 2 != 0)
        {
            text.ink[i] = Ink::None;
        }
    }
    return text;
}

// Each kind of finding on a small page, found on the text it concerns; the same page laid out
// cleanly has none. The page's frame is painted from its texts' ink on one ground.
TEST(LayoutChecks, EachFindingOnASmallPage)
{
    constexpr uint32_t kNight = 0x182030;
    constexpr uint32_t kSky = 0xEF9A52;  // an evening sky
    constexpr uint32_t kOrange = 0xE77931;
    constexpr uint32_t kBlack = 0x000000;
    const Box modus{100, 100, 160, 114};
    const auto modusText = [&](uint64_t order) { return Strokes("Modus", modus, order); };
    const auto with = [](VisibleItem item, auto change)
    {
        change(item);
        return item;
    };
    const struct
    {
        const char* what;
        std::vector<Painted> page;
        uint32_t ground;
        std::string kind;  // empty: none
    } cases[] = {
        {"a clean page", {{modusText(1)}}, kNight, ""},
        {"a text over a text",
         {{modusText(1)}, {Strokes("Level", {140, 104, 200, 118}, 2)}},
         kNight,
         "text over text"},
        {"a character the font has no glyph for",
         {{with(modusText(1), [](VisibleItem& text) { text.missing = "\x80"; })}},
         kNight,
         "character without a glyph"},
        {"a text past the screen's edge",
         {{Strokes("Modus", {600, 100, 660, 114}, 1, 640)}},
         kNight,
         "text past the screen"},
        {"a text cut by the picture it was drawn into",
         {{with(Strokes("Modus", modus, 1, 150),
                [](VisibleItem& text) { text.fromPicture = true; })}},
         kNight,
         "text cut by its picture"},
        {"a picture over part of a text",
         {{with(modusText(1),
                [](VisibleItem& text)
                {
                    text.ink[0] = Ink::Covered;
                    text.coveredBy = "MainMenu/panel.bmp";
                })}},
         kNight,
         "picture over part of a text"},
        {"a translucent band over a text",
         {{modusText(1)}, {Band(170, {90, 96, 300, 120}, 2)}},
         kNight,
         "translucent band over a text"},
        {"a pictogram over a text",
         {{modusText(1)},
          {with(Picture("spezial/pfeil.bmp", {120, 98, 136, 114}, 2),
                [](VisibleItem& picture) { picture.pictogram = true; })}},
         kNight,
         "pictogram over a text"},
        {"orange on an evening sky",
         {{modusText(1), kOrange}},
         kSky,
         "text that does not stand out"},
        {"orange on an evening sky, over its black shadow",
         {{Strokes("Modus", {101, 101, 161, 115}, 1), kBlack}, {modusText(2), kOrange}},
         kSky,
         ""},
        {"orange on a night sky", {{modusText(1), kOrange}}, kNight, ""},
    };
    for (const auto& c : cases)
    {
        std::vector<VisibleItem> items;
        for (const Painted& painted : c.page)
        {
            items.push_back(painted.item);
        }
        const ColourPlane frame = FrameOf(c.page, c.ground);
        const std::vector<Finding> findings = CheckLayout(items, &frame);
        if (c.kind.empty())
        {
            EXPECT_TRUE(findings.empty()) << c.what << ": " << findings[0].kind;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << c.what;
        EXPECT_EQ(findings[0].kind, c.kind) << c.what;
        EXPECT_NE(findings[0].what.find("\"Modus\""), std::string::npos)
            << c.what << ": " << findings[0].what;
    }
}

// An allowed case holds on its pages only.
TEST(LayoutChecks, AnAllowedCaseHoldsOnItsPagesOnly)
{
    VisibleItem name = Text("Kai Nowak", {51, 64, 157, 78}, 2);
    name.font = "fonts/balmoral.bmp";
    const std::vector<VisibleItem> nameOverTheHeadline = {
        Picture("boxenmenu/ZeitenHeadlines.jpg", {0, 0, 300, 72}, 1),
        name,
    };
    const std::vector<Finding> findings = CheckLayout(nameOverTheHeadline);
    ASSERT_EQ(KindsOf(nameOverTheHeadline), kAcrossAnEdge);
    EXPECT_TRUE(IsAllowed("pitbox-training-times", findings[0]));
    EXPECT_FALSE(IsAllowed("menu-start", findings[0]));
}

}  // namespace
