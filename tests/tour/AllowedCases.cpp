#include "tests/tour/AllowedCases.h"

#include <array>
#include <string_view>

#include "tests/tour/LayoutChecks.h"

namespace
{

struct AllowedCase
{
    std::string_view pagePrefix;  // empty: every page
    std::string_view kind;
    std::string_view contains;  // in the finding's description
    std::string_view reason;
};

constexpr std::array<AllowedCase, 0> kAllowedCases = {};

}  // namespace

bool IsAllowed(const std::string& page, const Finding& finding)
{
    for (const AllowedCase& allowed : kAllowedCases)
    {
        if (page.starts_with(allowed.pagePrefix) && finding.kind == allowed.kind &&
            finding.what.find(allowed.contains) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}
