#include "kit/menu/LobbyPictures.h"

#include <array>
#include <string_view>
#include <utility>

#include "frontend/netlobby/LobbyPageLayout.h"
#include "kit/menu/MenuCanvas.h"

namespace kit
{
namespace
{
constexpr uint32_t kTop = 0x3C2864;
constexpr uint32_t kBottom = 0x181028;
constexpr uint32_t kPanel = 0x2C2448;
constexpr uint32_t kCaption = 0xC8C0E8;
constexpr uint32_t kButton = 0x50648C;
constexpr uint32_t kButtonInk = 0xFFFFFF;

struct LobbyWords
{
    std::string_view server;
    std::string_view players;
    // The server page's rows, by the row's command: server name, port, rider count, input
    // delay, class, level, weather, laps, countdown, grid order, circuits.
    std::array<std::string_view, 11> rows;
    std::string_view back;
    std::string_view start;
    // The player page: the captions over the player's name, the chosen rider, the row that
    // opens the rider list and the one that opens the riding aids.
    std::string_view playerName;
    std::string_view rider;
    std::string_view riderList;
    std::string_view ridingAids;
    std::string_view leave;
    std::string_view search;
    std::string_view join;
    std::string_view confirm;
    std::string_view withdraw;
};

constexpr std::array<LobbyWords, kLanguageCount> kWords = {{
    {
        "SERVER",
        "SPIELER",
        {"Servername", "Port", "Fahrer", "Verz\xF6gerung", "Klasse", "Level", "Wetter", "Runden",
         "Zeitlimit", "Startaufstellung", "Strecken"},
        "ZUR\xDC"
        "CK",
        "STARTEN",
        "Spielername",
        "Fahrer",
        "Fahrerliste",
        "Fahrhilfen",
        "VERLASSEN",
        "SUCHEN",
        "BEITRETEN",
        "BEREIT",
        "NICHT BEREIT",
    },
    {"SERVER",
     "PLAYERS",
     {"Server name", "Port", "Riders", "Input delay", "Class", "Level", "Weather", "Laps",
      "Time limit", "Grid", "Circuits"},
     "BACK",
     "START",
     "Player name",
     "Rider",
     "Rider list",
     "Riding aids",
     "LEAVE",
     "SEARCH",
     "JOIN",
     "READY",
     "NOT READY"},
}};

const LobbyWords& WordsOf(Language language)
{
    return kWords[ToIndex(language)];
}

Box BoxOf(const ScreenRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void Button(MenuCanvas& canvas, const ScreenRect& rect, std::string_view word)
{
    canvas.Bevel(BoxOf(rect), kButton, false);
    canvas.Label(BoxOf(rect), word, 1, kButtonInk);
}

// A field's caption stands on the line above it.
Box CaptionOver(const ScreenRect& field)
{
    return {field.left, field.top - 18, field.left + 160, field.top - 2};
}

MenuCanvas Page(std::string_view title)
{
    MenuCanvas canvas = MenuCanvas::Gradient(640, 480, kTop, kBottom);
    canvas.Label({150, 20, 630, 60}, title, 2, kCaption);
    return canvas;
}
}  // namespace

RgbaPicture ServerPageBackground(Language language)
{
    const LobbyWords& words = WordsOf(language);
    MenuCanvas canvas = Page(words.server);
    canvas.Bevel({140, 82, 630, 452}, kPanel, true);
    // The rows' commands: the value (or, for the name and port, the caption that starts the
    // editing), and the stepped numbers' minus and plus.
    constexpr std::array<int32_t, 11> kRowCommands = {0, 1, 21, 15, 4, 5, 8, 17, 19, 11, 12};
    for (size_t row = 0; row < kRowCommands.size(); ++row)
    {
        const ScreenRect area = ServerCommandArea(kRowCommands[row]);
        const int32_t top = area.top;
        canvas.Label({150, top, 278, top + 20}, words.rows[row], 1, kCaption, LabelPlace::Left);
    }
    for (const int32_t minus : {15, 17, 19, 21})
    {
        const ScreenRect less = ServerCommandArea(minus);
        const ScreenRect more = ServerCommandArea(minus + 1);
        canvas.Bevel(BoxOf(less), kButton, false);
        canvas.Arrow(BoxOf(less), ArrowDirection::Left, kButtonInk);
        canvas.Bevel(BoxOf(more), kButton, false);
        canvas.Arrow(BoxOf(more), ArrowDirection::Right, kButtonInk);
    }
    Button(canvas, ServerCommandArea(13), words.back);
    Button(canvas, ServerCommandArea(14), words.start);
    return canvas.Picture();
}

RgbaPicture PlayerPageBackground(Language language)
{
    const LobbyWords& words = WordsOf(language);
    MenuCanvas canvas = Page(words.players);
    // The left side holds the server list and its information, or the frame the page opens.
    canvas.Bevel(BoxOf(kChoiceFrameArea), kPanel, true);
    for (const auto& [field, caption] :
         {std::pair{kPlayerNameArea, words.playerName}, std::pair{kRiderChoiceArea, words.rider},
          std::pair{kRiderListArea, words.riderList}, std::pair{kRideAidArea, words.ridingAids}})
    {
        canvas.Label(CaptionOver(field), caption, 1, kCaption, LabelPlace::Left);
    }
    Button(canvas, kLeaveArea, words.leave);
    Button(canvas, kSearchArea, words.search);
    Button(canvas, kJoinArea, words.join);
    Button(canvas, kConfirmArea, words.confirm);
    Button(canvas, kWithdrawArea, words.withdraw);
    Button(canvas, kStartArea, words.start);
    return canvas.Picture();
}
}  // namespace kit
