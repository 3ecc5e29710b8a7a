/*
 * Keeps what a list dialog's handlers set through ListDialogHost: lists in m_lists, found by a
 * linear search on their control id, and check states and texts in maps keyed by control id. List
 * calls on a control that was not opened as a list are ignored, and the getters then return -1 or
 * an empty value. Open must come first, since only it creates lists.
 */
#include "setup/ListDialogControls.h"

#include <algorithm>

void ListDialogControls::Open(std::span<const std::pair<int32_t, int32_t>> listRows)
{
    // Lists and checks are replaced, but m_texts is kept, so texts set before Open stay shown.
    m_lists.clear();
    for (const auto& [control, rows] : listRows)
    {
        // Each list starts empty, with nothing selected and scrolled to the top.
        m_lists.push_back({control, rows, {}, -1, 0});
    }
    m_checks.clear();
    m_result = DialogResult::Open;
}

ListDialogControls::List* ListDialogControls::ListOf(int32_t control)
{
    const auto at = std::find_if(m_lists.begin(), m_lists.end(),
                                 [control](const List& list) { return list.control == control; });
    return at == m_lists.end() ? nullptr : &*at;
}

const ListDialogControls::List* ListDialogControls::ListOf(int32_t control) const
{
    // The const overload reuses the mutable search, so both overloads find the same list.
    return const_cast<ListDialogControls*>(this)->ListOf(control);
}

void ListDialogControls::SetText(int32_t control, std::string_view text)
{
    m_texts[control] = std::string(text);
}

std::string ListDialogControls::Text(int32_t control) const
{
    const auto at = m_texts.find(control);
    // An unset text reads as an empty string instead of adding a map entry.
    return at == m_texts.end() ? std::string() : at->second;
}

void ListDialogControls::ClearItems(int32_t control)
{
    if (List* list = ListOf(control))
    {
        list->items.clear();
        // The selection and scroll are reset along with the items, so neither can point past the
        // entries added afterwards.
        list->selected = -1;
        list->first = 0;
    }
}

void ListDialogControls::AddItem(int32_t control, std::string_view text)
{
    if (List* list = ListOf(control))
    {
        list->items.emplace_back(text);
    }
}

// The chosen row is scrolled into view.
void ListDialogControls::SetSel(int32_t control, int32_t index)
{
    List* list = ListOf(control);
    if (list == nullptr)
    {
        return;
    }
    const auto count = static_cast<int32_t>(list->items.size());
    // An index outside the items clears the selection instead of keeping the old one.
    list->selected = index >= 0 && index < count ? index : -1;
    const int32_t rows = list->rows;
    if (list->selected >= 0 &&
        (list->selected < list->first || list->selected >= list->first + rows))
    {
        // Puts the selected row at the bottom of the view, clamped to the list; for example, with
        // 7 rows and 20 items, choosing 12 from first 0 gives first 6, and choosing 2 from first 6
        // gives -4, clamped to 0.
        list->first = std::clamp(list->selected - rows + 1, 0, std::max(count - rows, 0));
    }
}

int32_t ListDialogControls::GetSel(int32_t control) const
{
    const List* list = ListOf(control);
    return list == nullptr ? -1 : list->selected;
}

void ListDialogControls::SetCheck(int32_t control, bool checked)
{
    m_checks[control] = checked;
}

bool ListDialogControls::GetCheck(int32_t control) const
{
    const auto at = m_checks.find(control);
    // A check box never set reads as unchecked.
    return at != m_checks.end() && at->second;
}

const std::vector<std::string>& ListDialogControls::Items(int32_t control) const
{
    // A static empty vector lets an unknown control still return a reference.
    static const std::vector<std::string> kNone;
    const List* list = ListOf(control);
    return list == nullptr ? kNone : list->items;
}
