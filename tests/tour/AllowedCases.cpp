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
    // Both in the finding's description: what lies over or beside, and what is under it.
    std::string_view over;
    std::string_view under;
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
    AllowedCase{"pitbox-abandon-question", "translucent band over a text", "a band of alpha 170",
                "",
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
                        std::string(allowed.over) + ": " + std::string(allowed.reason));
    }
    return notes;
}

bool IsAllowed(const std::string& page, const Finding& finding)
{
    for (const AllowedCase& allowed : kAllowedCases)
    {
        if (page.starts_with(allowed.pagePrefix) && finding.kind == allowed.kind &&
            finding.what.find(allowed.over) != std::string::npos &&
            finding.what.find(allowed.under) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
