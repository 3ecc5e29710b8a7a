/*
 * Keeps, for each drawing target, a list of what its draws left visible, and updates that list as
 * later draws cover, redraw or copy over items. ItemsOf maps a target to one of two screen lists,
 * chosen by back_, or to a per-picture list; Flip swaps which list Shown returns. AddRectangle
 * covers before it places. Place merges a redraw of the same text and keeps a picture's first
 * order. Copy reads its source before it writes the target. Order numbers come from one counter
 * shared by all targets.
 */
#include "tests/tour/VisibleItems.h"

#include <algorithm>

Box Intersect(const Box& a, const Box& b)
{
    // The result may be empty (right <= left or bottom <= top), so callers test IsEmpty.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Intersects(const Box& a, const Box& b)
{
    // An empty box never intersects anything, even when it lies inside the other box.
    return !a.IsEmpty() && !b.IsEmpty() && !Intersect(a, b).IsEmpty();
}

std::string Describe(const Box& box)
{
    return "(" + std::to_string(box.left) + "," + std::to_string(box.top) + ")-(" +
           std::to_string(box.right) + "," + std::to_string(box.bottom) + ")";
}

bool VisibleItem::IsVisible() const
{
    // Pictures and bands always count as visible; a text counts only while one of its glyph pixels
    // shows.
    return kind != Kind::Text || Count(Ink::Shown) > 0;
}

Box VisibleItem::ShownBox() const
{
    if (kind != Kind::Text)
    {
        return box;
    }
    const int32_t width = box.right - box.left;
    // Starts inverted so that the first shown pixel shrinks it to fit. With no shown pixel it
    // comes back empty.
    Box shown{box.right, box.bottom, box.left, box.top};
    for (size_t i = 0; i < ink.size(); ++i)
    {
        if (ink[i] == Ink::Shown)
        {
            // ink runs row by row over box, so index i is column i % width and row i / width; for
            // example, width 10 and i 23 give (left+3, top+2).
            const auto x = box.left + static_cast<int32_t>(i % width);
            const auto y = box.top + static_cast<int32_t>(i / width);
            shown = {std::min(shown.left, x), std::min(shown.top, y), std::max(shown.right, x + 1),
                     std::max(shown.bottom, y + 1)};
        }
    }
    return shown;
}

size_t VisibleItem::Count(Ink state) const
{
    return static_cast<size_t>(std::ranges::count(ink, state));
}

namespace
{

// Calls visit(pixel state) for the text's pixels inside area.
template <typename Visit>
void ForEachPixelIn(VisibleItem& text, const Box& area, Visit visit)
{
    const Box inside = Intersect(text.box, area);
    const int32_t width = text.box.right - text.box.left;
    for (int32_t y = inside.top; y < inside.bottom; ++y)
    {
        for (int32_t x = inside.left; x < inside.right; ++x)
        {
            // The loop covers the area after it has been clipped to the text's box, so every index
            // stays within ink.
            visit(text.ink[static_cast<size_t>((y - text.box.top) * width + (x - text.box.left))]);
        }
    }
}

Box Shifted(const Box& box, int32_t x, int32_t y)
{
    return {box.left + x, box.top + y, box.right + x, box.bottom + y};
}

// Pictures and bands: marks the part under area hidden; true once all of it is.
bool HideWhole(VisibleItem& item, const Box& area)
{
    if (item.kind == VisibleItem::Kind::Text || !Intersects(item.box, area))
    {
        return false;
    }
    const int32_t width = item.box.right - item.box.left;
    if (item.hidden.empty())
    {
        // hidden is allocated on the first partial cover, with one flag per box pixel, row by row.
        item.hidden.assign(static_cast<size_t>(width) * (item.box.bottom - item.box.top), false);
    }
    const Box inside = Intersect(item.box, area);
    for (int32_t y = inside.top; y < inside.bottom; ++y)
    {
        const auto row = item.hidden.begin() + (y - item.box.top) * width;
        std::fill(row + (inside.left - item.box.left), row + (inside.right - item.box.left), true);
    }
    // True makes Cover erase the item.
    return std::ranges::all_of(item.hidden, [](bool hidden) { return hidden; });
}

bool SameText(const VisibleItem& a, const VisibleItem& b)
{
    // A match needs the same font, box and text; the same text at a moved box is a new item.
    return a.kind == VisibleItem::Kind::Text && b.kind == VisibleItem::Kind::Text &&
           a.fontId == b.fontId && a.box == b.box && a.name == b.name;
}

}  // namespace

std::vector<VisibleItem>& VisibleItems::ItemsOf(Target target)
{
    // Null picks the back buffer, the one being drawn into. A picture gets its list on first use.
    return target == nullptr ? screens_[back_] : pictures_[target];
}

void VisibleItems::Cover(std::vector<VisibleItem>& items, const Box& area, const std::string& by)
{
    // Erases any item wholly inside the area, and any non-backdrop picture or band whose pixels
    // have all been hidden by successive covers. Texts that are only partly covered stay and lose
    // pixels below.
    std::erase_if(items, [&](VisibleItem& item)
                  { return area.Contains(item.box) || (!item.backdrop && HideWhole(item, area)); });
    for (VisibleItem& item : items)
    {
        if (item.kind != VisibleItem::Kind::Text || !Intersects(item.box, area))
        {
            continue;
        }
        bool hid = false;
        ForEachPixelIn(item, area,
                       [&](Ink& pixel)
                       {
                           // Only shown pixels become Covered; None and NotDrawn stay as they are.
                           if (pixel == Ink::Shown)
                           {
                               pixel = Ink::Covered;
                               hid = true;
                           }
                       });
        if (hid)
        {
            // coveredBy names the last cover that hid part of the text.
            item.coveredBy = by;
        }
    }
}

void VisibleItems::Place(std::vector<VisibleItem>& items, VisibleItem item)
{
    // Each placement takes a new order, even a redraw, so order tracks the latest draw while
    // firstOrder keeps the earliest.
    item.order = ++order_;
    if (item.firstOrder == 0)
    {
        item.firstOrder = item.order;
    }
    const auto same =
        std::ranges::find_if(items, [&](const VisibleItem& old) { return SameText(old, item); });
    if (same != items.end())
    {
        // The boxes are equal, so the ink arrays line up. A pixel shown before stays shown: a text
        // drawn first with its left half clipped and then its right half clipped shows whole.
        for (size_t i = 0; i < item.ink.size(); ++i)
        {
            if (same->ink[i] == Ink::Shown)
            {
                item.ink[i] = Ink::Shown;
            }
        }
        // The old clip is kept unless the new one is set and the old one is empty, so the clip in
        // force at the first draw survives.
        if (item.clip.IsEmpty() || !same->clip.IsEmpty())
        {
            item.clip = same->clip;
        }
        item.firstOrder = same->firstOrder;
        // Erasing and pushing back moves the redrawn text to the end, above items drawn since.
        items.erase(same);
    }
    items.push_back(std::move(item));
}

void VisibleItems::AddText(Target target, VisibleItem text)
{
    // A text with an empty box is dropped.
    if (!text.box.IsEmpty())
    {
        Place(ItemsOf(target), std::move(text));
    }
}

void VisibleItems::AddRectangle(Target target, VisibleItem item)
{
    std::vector<VisibleItem>& items = ItemsOf(target);
    if (item.box.IsEmpty())
    {
        return;
    }
    // The same picture drawn again where it stands keeps the time it first showed there.
    const auto same = std::ranges::find_if(
        items, [&](const VisibleItem& old)
        { return old.kind == item.kind && old.box == item.box && old.name == item.name; });
    if (same != items.end())
    {
        item.firstOrder = same->firstOrder;
    }
    // Keyed and translucent pictures hide nothing beneath them.
    if (!item.keyed && !item.translucent)
    {
        // Cover runs before Place so the new picture does not cover itself. An identical earlier
        // picture at the same box is erased here, which is why its firstOrder was taken above.
        Cover(items, item.box, item.name);
    }
    Place(items, std::move(item));
}

void VisibleItems::Copy(Target source, const Box& from, Target target, int32_t dx, int32_t dy,
                        VisibleItem picture)
{
    // Read first: source and target may be one picture.
    std::vector<VisibleItem> carried;
    // The shift moves from's corner onto (dx, dy); for example, from.left 100 and dx 20 give
    // shiftX -80.
    const int32_t shiftX = dx - from.left;
    const int32_t shiftY = dy - from.top;
    for (const VisibleItem& item : ItemsOf(source))
    {
        if (!Intersects(item.box, from))
        {
            continue;
        }
        VisibleItem moved = item;
        if (moved.kind == VisibleItem::Kind::Text)
        {
            const int32_t width = item.box.right - item.box.left;
            for (size_t i = 0; i < moved.ink.size(); ++i)
            {
                const auto x = item.box.left + static_cast<int32_t>(i % width);
                const auto y = item.box.top + static_cast<int32_t>(i / width);
                const bool inside =
                    x >= from.left && x < from.right && y >= from.top && y < from.bottom;
                if (!inside && moved.ink[i] == Ink::Shown)
                {
                    // Pixels outside the copied rectangle become NotDrawn, so a text cut by the
                    // copy's edge no longer shows whole. Covered pixels stay covered.
                    moved.ink[i] = Ink::NotDrawn;
                }
            }
        }
        else
        {
            // A picture is cut to the copied part and drops its hidden flags, which matched the
            // old box size.
            moved.hidden.clear();
            moved.box = Intersect(moved.box, from);
            moved.whole = Shifted(moved.whole, shiftX, shiftY);
        }
        moved.box = Shifted(moved.box, shiftX, shiftY);
        moved.penLeft += shiftX;
        moved.penRight += shiftX;
        if (!moved.clip.IsEmpty())
        {
            moved.clip = Shifted(moved.clip, shiftX, shiftY);
        }
        carried.push_back(std::move(moved));
    }
    // The copied rectangle goes on first so it covers what the target showed there, and the
    // carried items then lie above it.
    AddRectangle(target, std::move(picture));
    std::vector<VisibleItem>& items = ItemsOf(target);
    for (VisibleItem& item : carried)
    {
        // Place, not AddRectangle, is used, so carried pictures hide nothing, and a carried text
        // merges with the same text at the same place.
        Place(items, std::move(item));
    }
}

void VisibleItems::Clear(Target target)
{
    ItemsOf(target).clear();
}

void VisibleItems::Flip()
{
    // back_ alternates between 0 and 1.
    back_ = 1 - back_;
}
