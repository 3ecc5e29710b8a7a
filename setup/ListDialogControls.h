#pragma once

// The lists, check boxes and texts of a list dialog as its handlers set and read them through
// ListDialogHost, with the top row each list shows, and how the dialog ended. The view that
// shows them scrolls the lists and makes the user's choices here. Main thread only.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/DialogHost.h"

class ListDialogControls : public ListDialogHost
{
public:
    struct List
    {
        int32_t control;
        int32_t rows;  // shown at once
        std::vector<std::string> items;
        int32_t selected = -1;
        int32_t first = 0;  // the top row shown
    };

    // Empty lists of these controls, each showing so many rows, no box checked, and open; the
    // texts stay.
    void Open(std::span<const std::pair<int32_t, int32_t>> listRows);

    void SetText(int32_t control, std::string_view text) override;
    void End(DialogResult result) override { m_result = result; }
    void ClearItems(int32_t control) override;
    void AddItem(int32_t control, std::string_view text) override;
    void SetSel(int32_t control, int32_t index) override;
    int32_t GetSel(int32_t control) const override;
    void SetCheck(int32_t control, bool checked) override;
    bool GetCheck(int32_t control) const override;

    // In the order opened.
    std::vector<List>& Lists() { return m_lists; }
    const std::vector<List>& Lists() const { return m_lists; }
    const std::vector<std::string>& Items(int32_t control) const;
    std::string Text(int32_t control) const;
    DialogResult Result() const { return m_result; }

private:
    List* ListOf(int32_t control);
    const List* ListOf(int32_t control) const;

    std::vector<List> m_lists;
    std::map<int32_t, bool> m_checks;
    std::map<int32_t, std::string> m_texts;
    DialogResult m_result = DialogResult::Open;
};
