#include "tests/tour/AllowedCases.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tour/LayoutChecks.h"

namespace
{

struct AllowedCase
{
    std::string_view pagePrefix;
    std::string_view kind;
    // Both in the finding's description: the item it concerns and the one that item meets.
    std::string_view item;
    std::string_view other;
    std::string_view reason;
};

constexpr std::array kAllowedCases = {
    AllowedCase{
        "race-", "translucent band over a text", "Texturen/spezial/test.tga",
        "[texturen/fonts/digi3.bmp]",
        "The timing panel writes the speed, the gear and \"KMH\" first and lays the translucent "
        "top bar over the whole top of the screen after them."},
    AllowedCase{"realism-", "translucent band over a text", "a band of alpha 170", "",
                "A sub-panel opens over the realism panel with a translucent fill: what lies "
                "below shows through it dimmed."},
    AllowedCase{"options-", "translucent band over a text", "a band of alpha 170", "",
                "A sub-panel opens over the options panel with a translucent fill: what lies "
                "below shows through it dimmed."},
    AllowedCase{"pitbox-", "text across a picture's edge", "[fonts/balmoral.bmp]",
                "across boxenmenu/ZeitenHeadlines.jpg",
                "The header writes the rider's name at y 60 on every pit-box page, 12 pixels "
                "above the foot of the 72-pixel headline strip: its lower half stands on the "
                "page below the strip."},
    AllowedCase{"pitbox-", "text across a picture's edge", "[fonts/Chicago16.bmp]",
                "across boxenmenu/ZeitenHeadlines.jpg",
                "The race result's title (\"Runde 1/3\") stands at x 228, 72 pixels before the "
                "end of the 300-pixel headline strip, and runs on past it."},
    AllowedCase{"pitbox-ghost-page", "text cut at the clip", "[fonts/chicago12.bmp]", "",
                "The ghost list cuts each entry's circuit at the end of its column, so that it "
                "never runs into the weather beside it."},
    AllowedCase{"pitbox-abandon-", "translucent band over a text", "a band of alpha 170", "",
                "The question opens over the calendar with a translucent fill: what lies below "
                "shows through it dimmed."},
};

}  // namespace

std::vector<std::string> AllowedCaseNotes()
{
    std::vector<std::string> notes;
    for (const AllowedCase& allowed : kAllowedCases)
    {
        notes.push_back(std::string(allowed.pagePrefix) + "*: " + std::string(allowed.kind) + ", " +
                        std::string(allowed.item) + " " + std::string(allowed.other) + ": " +
                        std::string(allowed.reason));
    }
    return notes;
}

bool IsAllowed(const std::string& page, const Finding& finding)
{
    for (const AllowedCase& allowed : kAllowedCases)
    {
        if (page.starts_with(allowed.pagePrefix) && finding.kind == allowed.kind &&
            finding.what.find(allowed.item) != std::string::npos &&
            finding.what.find(allowed.other) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
