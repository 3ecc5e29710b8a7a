/*
 * Draws the set-up screen's pictures in both menu languages and adds them to the demo archives.
 * Every page background is drawn on the wood with its title, paper, summary and icon bar, then
 * with what the page itself carries. Gadget places from the screen layout decide where gadgets,
 * grooves and labels fall. Other pictures are the summary bars, the icon strip, the plain and lit
 * gadget sheets, the tyre pictures and the slider knob. Every addition is chained, so the first
 * failure stops the rest and leaves its error.
 */
#include "kit/setup/SetupPictures.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/menu/MenuCanvas.h"
#include "kit/picture/BmpWriter.h"
#include "kit/picture/TgaWriter.h"
#include "kit/startup/JpegWriter.h"
#include "setup/SetupScreenLayout.h"

namespace kit
{
namespace
{
// The set-up pages are read closely: a finer quality than the menus'.
constexpr int kSetupJpegQuality = 92;
// Page backgrounds and gadget sheets are drawn at the screen's size, so layout places land at
// their screen coordinates.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kWood = 0x8C6A44;
constexpr uint32_t kPanel = 0xC8B48C;
constexpr uint32_t kPaper = 0xE6DCC0;
constexpr uint32_t kSlate = 0x3E4C5A;  // under the page's light texts
constexpr uint32_t kDark = 0x3C2C1C;
constexpr uint32_t kLit = 0xF0C850;
constexpr uint32_t kGroove = 0x5A4630;

// The words on the set-up screen's pictures.
struct SetupWords
{
    // Eight titles, indexed by SetupPage as an integer from the main page to the gearbox.
    std::array<std::string_view, 8> titles;  // by SetupPage, main to gearbox
    std::array<std::string_view, 3> tyreCategories;
    std::array<std::string_view, 5> compounds;  // softest first
    std::string_view front;
    std::string_view rear;
    std::array<std::string_view, 5> summaryBars;
    std::array<std::string_view, kSetupIcons> icons;
    std::string_view leave;
    std::string_view brakeBite;  // value A
    std::string_view brakeRamp;  // value B
    std::string_view brakeResponse;
    std::string_view closed;
    std::string_view open;
    std::array<std::string_view, 4> suspensionRows;
    std::array<std::string_view, 3> ignitionSliders;  // the three sliders, in their order
    std::string_view sprockets;
};

// One entry per language in ToIndex's order: the first holds the German words, the second the
// English.
constexpr std::array<SetupWords, kLanguageCount> kWords = {{
    {{"SETUP", "REIFEN", "BREMSE", "K\xDCHLUNG", "FEDERUNG VORN", "FEDERUNG HINTEN", "Z\xDCNDUNG",
      "GETRIEBE"},
     {"SLICK", "INTER", "REGEN"},
     {"SEHR WEICH", "WEICH", "MITTEL", "HART", "SEHR HART"},
     "VORN",
     "HINTEN",
     {"REIFEN", "BREMSEN", "K\xDCHLUNG", "FAHRWERK", "GETRIEBE"},
     {"REIFEN", "BREMSEN", "K\xDCHLUNG", "FEDER\nVORN", "FEDER\nHINTEN", "G\xC4NGE", "Z\xDCNDUNG",
      "STRECKE", "TELE-\nMETRIE", "LADEN", "SICHERN"},
     "ZUR\xDC"
     "CK",
     "BISS",
     "ANSTIEG",
     "KENNLINIE",
     "ZU",
     "OFFEN",
     {"VORSPANNUNG", "FEDERH\xC4RTE", "DRUCKSTUFE", "ZUGSTUFE"},
     {"Z\xDCNDUNG UNTEN", "Z\xDCNDUNG MITTE", "Z\xDCNDUNG OBEN"},
     "RITZEL"},
    {{"SET-UP", "TYRES", "BRAKES", "COOLING", "FRONT SUSPENSION", "REAR SUSPENSION", "IGNITION",
      "GEARBOX"},
     {"SLICK", "INTER", "RAIN"},
     {"EXTRA SOFT", "SOFT", "MEDIUM", "HARD", "EXTRA HARD"},
     "FRONT",
     "REAR",
     {"TYRES", "BRAKES", "COOLING", "SUSPENSION", "GEARING"},
     {"TYRES", "BRAKES", "COOLING", "FRONT\nSUSP.", "REAR\nSUSP.", "GEARS", "IGNI-\nTION",
      "CIRCUIT", "TELE-\nMETRY", "LOAD", "SAVE"},
     "BACK",
     "BITE",
     "RAMP",
     "RESPONSE",
     "CLOSED",
     "OPEN",
     {"PRELOAD", "SPRING RATE", "COMPRESSION", "REBOUND"},
     {"LOW RPM", "MID RPM", "HIGH RPM"},
     "SPROCKETS"},
}};

const SetupWords& WordsOf(Language language)
{
    return kWords[ToIndex(language)];
}

Box BoxOf(const SetupGadgetPlace& place)
{
    return {place.x, place.y, place.x + place.width, place.y + place.height};
}

// Returns the page's first place for the control. If there is none, it returns the main page's
// first gadget, so callers always get a place.
const SetupGadgetPlace& GadgetOf(SetupPage page, SetupControl control)
{
    for (const SetupGadgetPlace& place : PanelGadgets(page))
    {
        if (place.control == control)
        {
            return place;
        }
    }
    return PanelGadgets(SetupPage::Main).front();
}

// What a gadget shows: its word or number, or an arrow.
struct GadgetFace
{
    std::string text;
    std::optional<ArrowDirection> arrow;
};

GadgetFace FaceOf(SetupControl control, const SetupWords& words)
{
    using C = SetupControl;
    // Ranges are tried before single controls. Gear0 + 2 shows "3", and the three brake
    // characteristics show 1 to 3.
    if (ControlInRange(control, C::BrakeCharacteristic0, 3))
    {
        return {std::to_string(ControlOffset(control, C::BrakeCharacteristic0) + 1), {}};
    }
    if (ControlInRange(control, C::Gear0, 6))
    {
        return {std::to_string(ControlOffset(control, C::Gear0) + 1), {}};
    }
    if (ControlInRange(control, C::SliderLess0, 4))
    {
        return {"", ArrowDirection::Left};
    }
    if (ControlInRange(control, C::SliderMore0, 4))
    {
        return {"", ArrowDirection::Right};
    }
    switch (control)
    {
        case C::Leave:
            return {std::string(words.leave), {}};
        case C::Ok:
            return {"OK", {}};
        case C::Cancel:
            return {"X", {}};
        case C::BrakeBLess:
        case C::SecondaryDown:
            return {"", ArrowDirection::Left};
        case C::BrakeBMore:
        case C::SecondaryUp:
            return {"", ArrowDirection::Right};
        case C::BrakeAMore:
        case C::GearShorter:
            return {"", ArrowDirection::Up};
        case C::BrakeALess:
        case C::GearLonger:
            return {"", ArrowDirection::Down};
        default:
            // Controls with no word or arrow get an empty face, and DrawGadget gives them only a
            // bevel.
            return {};
    }
}

void DrawGadget(MenuCanvas& canvas, const SetupGadgetPlace& place, const SetupWords& words,
                bool lit)
{
    const Box box = BoxOf(place);
    // Lit changes only the face colour; the words and arrows stay dark.
    canvas.Bevel(box, lit ? kLit : kPanel, false);
    const GadgetFace face = FaceOf(place.control, words);
    if (face.arrow)
    {
        canvas.Arrow(box, *face.arrow, kDark);
    }
    else if (ControlInRange(place.control, SetupControl::BrakeCharacteristic0, 3))
    {
        // The page's marker takes the lower part.
        canvas.Label({box.left, box.top, box.right, box.top + 18}, face.text, 1, kDark);
    }
    else if (!face.text.empty())
    {
        canvas.Label(box, face.text, 1, kDark);
    }
}

// A slider's groove under its knob.
void Groove(MenuCanvas& canvas, int x, int y, int length)
{
    // A sunken groove from 2 px before x to 2 px past its length, and from 1 above y to 7 below.
    canvas.Bevel({x - 2, y - 1, x + length + 2, y + 7}, kGroove, true);
}

// The words and gadgets of a page that its picture carries: the gadgets the screen draws only
// lit, the slider grooves and the rows' names.
void DrawPageContents(MenuCanvas& canvas, SetupPage page, const SetupWords& words)
{
    using C = SetupControl;
    for (const SetupGadgetPlace& place : PanelGadgets(page))
    {
        // Draws only gadgets that have a lit picture but no normal one, whose plain look must
        // therefore be part of the background. The ten compound buttons are left out because the
        // tyre texts picture carries them.
        if (place.normalPicture < 0 && place.litPicture >= 0 &&
            !ControlInRange(place.control, C::FrontCompound0, 10))
        {
            DrawGadget(canvas, place, words, false);
        }
    }
    switch (page)
    {
        case SetupPage::Tyres:
            // The two labels' boxes overlap: front aligns to the left and rear to the right.
            canvas.Label({366, 240, 480, 258}, words.front, 1, kDark, LabelPlace::Left);
            canvas.Label({380, 240, 488, 258}, words.rear, 1, kDark, LabelPlace::Right);
            break;
        case SetupPage::Brakes:
            canvas.Fill({206, 126, 606, 362}, 0x2C3C5C);
            canvas.Fill({206, 358, 606, 359}, 0x7080A0);  // the base line
            canvas.Label({600, 250, 636, 268}, words.brakeBite, 1, kDark);
            canvas.Label({420, 369, 526, 387}, words.brakeRamp, 1, kDark, LabelPlace::Right);
            canvas.Label({237, 366, 345, 380}, words.brakeResponse, 1, kDark, LabelPlace::Left);
            break;
        case SetupPage::Cooling:
        {
            // A radiator, its louvres more or less open.
            canvas.Bevel({260, 130, 560, 330}, 0x505A64, true);
            // Louvres 5 px high every 12 px from y 140 to 320, sixteen in all.
            for (int y = 140; y < 322; y += 12)
            {
                canvas.Fill({270, y, 550, y + 5}, 0x9AA4AE);
            }
            const SetupGadgetPlace& knob = GadgetOf(page, C::SliderKnob0);
            Groove(canvas, knob.x, knob.y, knob.width);
            // Closed sits under the slider's left end and open under its right, 10 px below the
            // knob's top.
            canvas.Label({knob.x, knob.y + 10, knob.x + 100, knob.y + 22}, words.closed, 1, kLit,
                         LabelPlace::Left);
            canvas.Label({knob.x + knob.width - 100, knob.y + 10, knob.x + knob.width, knob.y + 22},
                         words.open, 1, kLit, LabelPlace::Right);
            break;
        }
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
        {
            // Each row's value stands to the left of its groove; its name at the page's left.
            constexpr std::array<int, 4> kValueY = {229, 275, 321, 367};
            // Knobs SliderKnob0 to SliderKnob0 + 3 are the four rows, top to bottom.
            for (int row = 0; row < 4; ++row)
            {
                const SetupGadgetPlace& knob =
                    GadgetOf(page, static_cast<C>(static_cast<int>(C::SliderKnob0) + row));
                Groove(canvas, knob.x, knob.y, knob.width);
                const int y = kValueY[static_cast<size_t>(row)];
                canvas.Label({200, y, 310, y + 14}, words.suspensionRows[static_cast<size_t>(row)],
                             1, 0xE0E8F0, LabelPlace::Left);
            }
            break;
        }
        case SetupPage::Ignition:
        {
            // The screen writes the air readings in a light blue, which the wood does not set
            // off: they stand on slate.
            canvas.Bevel({156, 93, 336, 132}, kSlate, true);
            // The readings' slate bevel is drawn first; the lighter plot area and its base line go
            // below it.
            canvas.Fill({190, 140, 598, 362}, 0x8495A8);
            canvas.Fill({190, 358, 598, 359}, 0x5A6878);
            for (int slider = 0; slider < 3; ++slider)
            {
                const SetupGadgetPlace& knob =
                    GadgetOf(page, static_cast<C>(static_cast<int>(C::SliderKnob0) + slider));
                Groove(canvas, knob.x, knob.y, knob.width);
                // The top slider's name stands beside its arrows, the others' below them.
                const int y = slider == 2 ? knob.y - 18 : knob.y + 10;
                // The top slider's name goes above its knob (knob.y − 18), the others' 10 px below
                // it.
                canvas.Label({knob.x, y, knob.x + knob.width, y + 12},
                             words.ignitionSliders[static_cast<size_t>(slider)], 1, kDark,
                             LabelPlace::Left);
            }
            break;
        }
        case SetupPage::Gearbox:
            canvas.Fill({174, 126, 600, 360}, 0x404850);
            canvas.Fill({174, 358, 600, 359}, 0x8890A0);
            canvas.Label({399, 390, 500, 404}, words.sprockets, 1, kDark, LabelPlace::Left);
            break;
        default:
            break;
    }
}

// Where the page's paper lies and its colour, by what the screen writes on it.
struct PagePaper
{
    Box box;
    uint32_t colour;
};

std::optional<PagePaper> PaperOf(SetupPage page)
{
    switch (page)
    {
        case SetupPage::Main:
            return std::nullopt;
        // Only the main page has no paper; the others differ in extent and, by what the screen
        // writes there, in colour.
        case SetupPage::Cooling:
            // The slider reaches out to the left under the summary.
            return PagePaper{{108, 96, 632, 416}, kSlate};
        case SetupPage::FrontSuspension:
        case SetupPage::RearSuspension:
            return PagePaper{{190, 96, 632, 416}, kSlate};
        case SetupPage::Ignition:
            // Below the air readings, which the screen writes in light colours.
            return PagePaper{{60, 136, 632, 416}, kPaper};
        case SetupPage::Gearbox:
            // The gear curves begin left of the other pages' paper, beside the summary.
            return PagePaper{{172, 96, 632, 416}, kPaper};
        default:
            return PagePaper{{190, 96, 632, 416}, kPaper};
    }
}

RgbaPicture PageBackground(SetupPage page, Language language)
{
    const SetupWords& words = WordsOf(language);
    MenuCanvas canvas(kScreenWidth, kScreenHeight, kWood);
    canvas.Bevel({4, 4, 636, 50}, kPanel, false);
    // The title uses twice the normal text size.
    canvas.Label({180, 8, 400, 46}, words.titles[static_cast<size_t>(page)], 2, kDark);
    // Order matters: each later bevel or label covers the earlier ones where they meet, and page
    // contents come last.
    if (const std::optional<PagePaper> paper = PaperOf(page))
    {
        canvas.Bevel(paper->box, paper->colour, true);
    }
    canvas.Bevel({28, 133, 170, 332}, kPanel, true);  // the summary
    canvas.Bevel({64, 424, 636, 484}, kPanel, true);  // the icon bar
    DrawPageContents(canvas, page, words);
    return canvas.Picture();
}

// Five bars of 128 x 24 (the last drawn 108 wide), each with the name of what its text below
// it sums up.
RgbaPicture SummaryBars(bool active, Language language)
{
    // Five bars of 24 rows make the 120-row canvas. Each bar's width comes from kSummaryBars.
    MenuCanvas canvas(128, 120, kDark);
    for (size_t bar = 0; bar < kSummaryBars.size(); ++bar)
    {
        const int top = 24 * static_cast<int>(bar);
        const Box box{0, top, kSummaryBars[bar].width, top + 24};
        canvas.Bevel(box, active ? kLit : kPanel, false);
        canvas.Label({box.left + 6, box.top, box.right, box.bottom},
                     WordsOf(language).summaryBars[bar], 1, kDark, LabelPlace::Left);
    }
    return canvas.Picture();
}

// One row of 48 x 48 cells per icon: the animation frames, then the lit and the disabled one.
RgbaPicture IconStrip(Language language)
{
    // Eighteen columns per icon: 0 to 15 for animation, 16 lit and 17 disabled.
    MenuCanvas canvas(18 * kIconSize, kSetupIcons * kIconSize, kDark);
    for (int icon = 0; icon < kSetupIcons; ++icon)
    {
        const int top = icon * kIconSize;
        const std::string_view word = WordsOf(language).icons[static_cast<size_t>(icon)];
        const int frames = IconPlace(icon).frames;
        for (int frame = 0; frame < 18; ++frame)
        {
            const int left = frame * kIconSize;
            const uint32_t face = frame == 16 ? kLit : frame == 17 ? 0x808080 : kPanel;
            canvas.Bevel({left, top, left + kIconSize, top + kIconSize}, face, false);
            canvas.Label({left, top + 4, left + kIconSize, top + 36}, word, 1,
                         frame == 17 ? 0x505050 : kDark);
            // Icons with one frame get no light, which also avoids dividing by zero.
            if (frame < 16 && frames > 1)
            {
                // A light that runs along the bottom while the icon's page is open.
                const int step = (frame % frames) * 36 / (frames - 1);
                // The light steps across 36 px over the icon's frames and repeats. With 4 frames,
                // columns 0 to 15 place it at 0, 12, 24, 36, 0, and so on.
                canvas.Fill({left + 4 + step, top + 39, left + 8 + step, top + 43}, 0xC03020);
            }
        }
    }
    return canvas.Picture();
}

// Every gadget's picture at its screen place, and the 17 x 13 marker at (78, 70).
RgbaPicture GadgetSheet(bool lit, Language language)
{
    MenuCanvas canvas(kScreenWidth, kScreenHeight, 0x000000);
    // Every page up to Gearbox, as integers.
    for (int page = 0; page <= static_cast<int>(SetupPage::Gearbox); ++page)
    {
        for (const SetupGadgetPlace& place : PanelGadgets(static_cast<SetupPage>(page)))
        {
            // Places whose plain and lit pictures are both something other than 1 are left off
            // this sheet.
            if (place.litPicture != 1 && place.normalPicture != 1)
            {
                continue;
            }
            if (ControlInRange(place.control, SetupControl::FrontCompound0, 10))
            {
                // A compound button lit is the choice: a dot in its middle.
                canvas.Bevel(BoxOf(place), lit ? kLit : kPanel, false);
                // Compound buttons are drawn at their screen place, with a dot in each whether lit
                // or not.
                canvas.Disc({place.x + place.width / 2.0, place.y + place.height / 2.0}, 5.0,
                            kDark);
                continue;
            }
            // Other gadgets are drawn at their source position on the sheet, not at their screen
            // place.
            SetupGadgetPlace source = place;
            source.x = place.sourceX;
            source.y = place.sourceY;
            DrawGadget(canvas, source, WordsOf(language), lit);
        }
    }
    // The marker, 17 × 13 at (78, 70).
    canvas.Fill({78, 70, 95, 83}, lit ? kLit : 0xD04020);
    return canvas.Picture();
}

RgbaPicture SmallTyres(bool highlighted, Language language)
{
    MenuCanvas canvas(374, 94, 0x000000);
    // Boxes 120, 124 and 130 wide fill the 374-pixel width.
    constexpr std::array<Box, 3> kBoxes = {{{0, 0, 120, 94}, {120, 0, 244, 94}, {244, 0, 374, 94}}};
    for (size_t i = 0; i < kBoxes.size(); ++i)
    {
        canvas.Bevel(kBoxes[i], highlighted ? kLit : kPanel, false);
        canvas.Label(kBoxes[i], WordsOf(language).tyreCategories[i], 2, kDark);
    }
    return canvas.Picture();
}

// Per category a row of 171: the front tyre at the left (164 wide), the rear one from x 290;
// slicks smooth, the intermediates grooved, the rain tyres deeply cut.
RgbaPicture LargeTyres(int bikeClass)
{
    // Three rows of 171, one per category. Each tyre widens by the class index on both sides: with
    // class index 2, the 124-wide front tyre becomes 128, from x 18.
    MenuCanvas canvas(440, 3 * 171, kPaper);
    for (int category = 0; category < 3; ++category)
    {
        const int top = category * 171;
        for (const Box tyre :
             {Box{20, top + 10, 144, top + 161}, Box{310, top + 10, 420, top + 161}})
        {
            const int width = tyre.right - tyre.left + 2 * bikeClass;
            const Box rubber{tyre.left - bikeClass, tyre.top, tyre.left - bikeClass + width,
                             tyre.bottom};
            canvas.Fill(rubber, 0x282828);
            // A lighter stripe 6 to 9 px in from the left; slicks get nothing else.
            canvas.Fill({rubber.left + 6, rubber.top, rubber.left + 9, rubber.bottom}, 0x3C3C3C);
            if (category == 0)
            {
                continue;
            }
            // Intermediates get shallow chevrons every 16 px and rain tyres deep ones every 10 px.
            const int pitch = category == 1 ? 16 : 10;
            const int depth = category == 1 ? 2 : 4;
            // Each chevron runs from 12 px inside the left edge down half a pitch to the middle
            // and back up to 12 px inside the right edge. It stops before one would cross the
            // tyre's bottom.
            for (int y = rubber.top + 6; y + depth < rubber.bottom; y += pitch)
            {
                const int middle = (rubber.left + rubber.right) / 2;
                canvas.Line({static_cast<double>(rubber.left + 12), static_cast<double>(y)},
                            {static_cast<double>(middle), static_cast<double>(y + pitch / 2)},
                            depth, 0x6E6E6E);
                canvas.Line({static_cast<double>(middle), static_cast<double>(y + pitch / 2)},
                            {static_cast<double>(rubber.right - 12), static_cast<double>(y)}, depth,
                            0x6E6E6E);
            }
        }
    }
    return canvas.Picture();
}

// The compounds between the two columns of buttons: five rows for slicks, the middle three for
// the others; the buttons as they stand unchosen, which the screen draws only lit.
RgbaPicture TyreTexts(Language language)
{
    // Two rows of 142: slicks first with all five compounds, then one row with only the middle
    // three.
    constexpr int kWidth = 138;
    constexpr int kRow = 142;
    constexpr std::array<int, 5> kButtonTops = {0, 24, 46, 68, 90};
    constexpr std::array<int, 5> kButtonHeights = {24, 22, 22, 22, 22};
    MenuCanvas canvas(kWidth, 2 * kRow, kPaper);
    for (int row = 0; row < 2; ++row)
    {
        for (size_t compound = 0; compound < kButtonTops.size(); ++compound)
        {
            if (row == 1 && (compound == 0 || compound == 4))
            {
                continue;
            }
            const int top = row * kRow + kButtonTops[compound];
            const int bottom = top + kButtonHeights[compound];
            // Buttons 22 px wide at each side, with the compound's name between them.
            canvas.Bevel({2, top, 24, bottom}, kPanel, false);
            canvas.Bevel({116, top, 138, bottom}, kPanel, false);
            canvas.Label({24, top, 116, bottom}, WordsOf(language).compounds[compound], 1, kDark);
        }
    }
    return canvas.Picture();
}

// A texture's sides are powers of two; the knob is drawn stretched to 56 x 6.
RgbaPicture Knob()
{
    // 64 × 8, with the top two rows lighter.
    MenuCanvas canvas(64, 8, 0xC83C3C);
    canvas.Fill({0, 0, 64, 2}, 0xF08080);
    return canvas.Picture();
}

bool AddBmp(CprWriter& archive, std::string_view name, const RgbaPicture& picture,
            std::string& error)
{
    // Stored compressed where that makes the member smaller.
    return archive.Add(name, WriteBmp24(picture), MemberStorage::Smaller, error);
}

// The pictures with words on them, in the language.
bool AddWordedPictures(CprWriter& menu, Language language, std::string& error)
{
    for (int page = 0; page <= static_cast<int>(SetupPage::Gearbox); ++page)
    {
        const auto setupPage = static_cast<SetupPage>(page);
        const RgbaPicture picture = PageBackground(setupPage, language);
        // The gearbox page is stored once per class, all three from the same picture. The other
        // pages are stored under the 125 class's name only.
        const auto classes = setupPage == SetupPage::Gearbox
                                 ? std::vector<BikeClass>{BikeClass::Class125, BikeClass::Class250,
                                                          BikeClass::Class500}
                                 : std::vector<BikeClass>{BikeClass::Class125};
        for (const BikeClass bikeClass : classes)
        {
            if (!AddJpeg(menu, PagePicture(setupPage, bikeClass), picture, error,
                         kSetupJpegQuality))
            {
                return false;
            }
        }
    }
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        // Each class gets the same two small tyre pictures under its own names.
        if (!AddJpeg(menu, SmallTyrePicture(bikeClass, false), SmallTyres(false, language), error,
                     kSetupJpegQuality) ||
            !AddJpeg(menu, SmallTyrePicture(bikeClass, true), SmallTyres(true, language), error,
                     kSetupJpegQuality))
        {
            return false;
        }
    }
    // The chain stops at the first failed addition.
    return AddBmp(menu, kSummaryBarsActive, SummaryBars(true, language), error) &&
           AddBmp(menu, kSummaryBarsInactive, SummaryBars(false, language), error) &&
           AddBmp(menu, kIconStrip, IconStrip(language), error) &&
           AddBmp(menu, kGadgetSheet, GadgetSheet(false, language), error) &&
           AddBmp(menu, kLitGadgetSheet, GadgetSheet(true, language), error) &&
           AddJpeg(menu, kTyreTexts, TyreTexts(language), error, kSetupJpegQuality);
}
}  // namespace

bool AddSetupPictures(DemoArchives& archives, std::string& error)
{
    CprWriter& menu = archives.menu;
    // The knob goes only into the first menu archive, as a 32-bit TGA.
    bool added = AddWordedPictures(menu, Language::German, error) &&
                 AddWordedPictures(archives.englishMenu, Language::English, error) &&
                 menu.Add(kKnobPicture, WriteTga(Knob(), 32), MemberStorage::Stored, error);
    for (const BikeClass bikeClass :
         {BikeClass::Class125, BikeClass::Class250, BikeClass::Class500})
    {
        // Once added is false, the large tyres' additions are skipped, so the first error stays.
        added = added &&
                AddJpeg(menu, LargeTyrePicture(bikeClass),
                        LargeTyres(static_cast<int>(ToIndex(bikeClass))), error, kSetupJpegQuality);
    }
    return added;
}
}  // namespace kit
