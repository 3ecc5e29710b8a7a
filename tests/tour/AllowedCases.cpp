/*
 * A fixed table of layout-check findings that the tour lets pass, each tied to a page prefix and a
 * reason. IsAllowed matches a finding against every entry; AllowedCaseNotes turns each entry into
 * one printable line.
 */
#include "tests/tour/AllowedCases.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/tour/LayoutChecks.h"

namespace
{

// Every field is a string_view into string literals in the constexpr table below, so none of them
// owns storage.
struct AllowedCase
{
    std::string_view pagePrefix;
    std::string_view kind;
    // Both in the finding's description: the item it concerns and the one that item meets.
    std::string_view item;
    std::string_view other;
    std::string_view reason;
};

// Adding a case needs a page prefix, the exact kind, and two description fragments specific enough
// to match only the intended finding.
constexpr std::array kAllowedCases = {
    AllowedCase{"pitbox-", "text across a picture's edge", "[fonts/balmoral.bmp]",
                "across boxenmenu/ZeitenHeadlines.jpg",
                "The header writes the rider's name at y 60 on every pit-box page, 12 pixels "
                "above the foot of the 72-pixel headline strip: its lower half stands on the "
                "page below the strip."},
};

}  // namespace

std::vector<std::string> AllowedCaseNotes()
{
    std::vector<std::string> notes;
    for (const AllowedCase& allowed : kAllowedCases)
    {
        // The entry here comes out as "pitbox-*: text across a picture's edge,
        // [fonts/balmoral.bmp] across boxenmenu/ZeitenHeadlines.jpg: " followed by the reason.
        notes.push_back(std::string(allowed.pagePrefix) + "*: " + std::string(allowed.kind) + ", " +
                        std::string(allowed.item) + " " + std::string(allowed.other) + ": " +
                        std::string(allowed.reason));
    }
    return notes;
}

// The page must start with the prefix, the kind must match exactly, and both item and other need
// only occur somewhere in the description. The first matching entry decides.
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
