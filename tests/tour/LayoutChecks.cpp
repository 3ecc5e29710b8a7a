#include "tests/tour/LayoutChecks.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string_view>

#include "tests/tour/AllowedCases.h"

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

// Why glyph pixels that should show do not.
void CheckCut(const VisibleItem& text, std::vector<Finding>& findings)
{
    if (text.Count(Ink::Covered) > 0)
    {
        findings.push_back(
            {"picture over part of a text", Quoted(text) + " under " + text.coveredBy});
    }
    if (text.Count(Ink::NotDrawn) == 0)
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

// The picture or band that a text was drawn onto: the newest one drawn before it that holds it
// whole. What lies under that does not border the text.
uint64_t ContainerOrder(const VisibleItem& text, const std::vector<VisibleItem>& shown)
{
    uint64_t container = 0;
    const Box ink = text.ShownBox();
    for (const VisibleItem& item : shown)
    {
        if (item.kind != VisibleItem::Kind::Text && !item.backdrop && item.order < text.order &&
            item.whole.Contains(ink))
        {
            container = std::max(container, item.order);
        }
    }
    return container;
}

void CheckPair(const VisibleItem& text, const VisibleItem& other, uint64_t container,
               std::vector<Finding>& findings)
{
    const Box ink = text.ShownBox();
    if (other.kind == VisibleItem::Kind::Text)
    {
        if (IsShadowOf(text, other))
        {
            return;
        }
        if (Intersects(ink, other.ShownBox()))
        {
            const bool pictogram = text.symbolFont || other.symbolFont;
            findings.push_back({pictogram ? "pictogram over a text" : "text over text",
                                Quoted(other) + " and " + Quoted(text)});
        }
        return;
    }
    if (other.backdrop || other.order < container || !Intersects(ink, other.box) ||
        text.coveredBy == other.name)
    {
        return;
    }
    if (other.translucent && other.order > text.order)
    {
        findings.push_back(
            {"translucent band over a text", Quoted(other) + " over " + Quoted(text)});
    }
    else if (other.pictogram && other.order > text.order)
    {
        findings.push_back({"pictogram over a text", Quoted(other) + " over " + Quoted(text)});
    }
    else if (!other.whole.Contains(ink))
    {
        findings.push_back(
            {"text across a picture's edge", Quoted(text) + " across " + Quoted(other)});
    }
}

// The finding without its boxes: a frame of many tiles, a text and its shadow, or a picture
// drawn twice give one finding.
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

std::vector<Finding> CheckLayout(const std::string& page, const std::vector<VisibleItem>& shown)
{
    std::vector<Finding> findings;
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
        CheckCut(item, findings);
        const uint64_t container = ContainerOrder(item, shown);
        for (size_t j = 0; j < shown.size(); ++j)
        {
            const VisibleItem& other = shown[j];
            // Two texts once, a text and a picture each time.
            if (j == i || !other.IsVisible() || (other.kind == VisibleItem::Kind::Text && j < i))
            {
                continue;
            }
            CheckPair(item, other, container, findings);
        }
    }
    std::set<std::string> seen;
    std::erase_if(
        findings, [&](const Finding& finding)
        { return IsAllowed(page, finding) || !seen.insert(WithoutBoxes(finding)).second; });
    return findings;
}
