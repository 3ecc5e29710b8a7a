/*
 * Stands in for a real dialog: every control is a plain value in a map keyed by control id, which
 * the dialog writes and reads through the slider and list host interfaces. A test reads those maps
 * directly to see what the dialog showed, and sets values to play a user's choices. End only
 * records the result.
 */
#pragma once

// A dialog host that a test drives: controls are plain values by id, and the dialog's end is
// recorded.

#include <map>
#include <string>
#include <vector>

#include "setup/DialogHost.h"

class ScriptedDialogHost : public SliderDialogHost, public ListDialogHost
{
public:
    struct Range
    {
        int32_t minimum;
        int32_t maximum;
    };

    void SetRange(int32_t control, int32_t minimum, int32_t maximum) override
    {
        ranges[control] = {minimum, maximum};
    }
    void SetPos(int32_t control, int32_t position) override { positions[control] = position; }
    // Reading a position the dialog never set throws std::out_of_range through at(), as GetRadio
    // does too.
    int32_t GetPos(int32_t control) const override { return positions.at(control); }
    void SetRadio(int32_t firstControl, int32_t index) override { radios[firstControl] = index; }
    int32_t GetRadio(int32_t firstControl) const override { return radios.at(firstControl); }
    void SetText(int32_t control, std::string_view text) override
    {
        texts[control] = std::string(text);
    }
    void End(DialogResult endedWith) override { result = endedWith; }
    // operator[] creates an empty entry, so a cleared control appears in items even when nothing
    // is added afterwards.
    void ClearItems(int32_t control) override { items[control].clear(); }
    void AddItem(int32_t control, std::string_view text) override
    {
        items[control].emplace_back(text);
    }
    void SetSel(int32_t control, int32_t index) override { selections[control] = index; }
    // Gives -1 for a control never selected, the way an unselected list reports.
    int32_t GetSel(int32_t control) const override
    {
        const auto at = selections.find(control);
        return at == selections.end() ? -1 : at->second;
    }
    void SetCheck(int32_t control, bool checked) override { checks[control] = checked; }
    bool GetCheck(int32_t control) const override
    {
        const auto at = checks.find(control);
        // False for a box never set, so unchecked is the default.
        return at != checks.end() && at->second;
    }

    std::map<int32_t, Range> ranges;
    std::map<int32_t, int32_t> positions;
    std::map<int32_t, int32_t> radios;
    std::map<int32_t, std::string> texts;
    std::map<int32_t, std::vector<std::string>> items;
    std::map<int32_t, int32_t> selections;
    std::map<int32_t, bool> checks;
    // Stays Open until the dialog calls End.
    DialogResult result = DialogResult::Open;
};
