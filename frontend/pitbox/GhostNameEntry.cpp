/*
 * Edits a ghost name from key presses while active: releases are swallowed, Backspace removes a
 * character, Return ends the entry, and letters and digits are appended up to kLongestName.
 */
#include "frontend/pitbox/GhostNameEntry.h"

#include "framework/MenuSounds.h"
#include "platform/VirtualKeys.h"

bool GhostNameEntry::OnKey(std::string& name, bool released, uint32_t key, bool shiftHeld)
{
    if (!active_)
    {
        return false;
    }
    if (released)
    {
        return true;
    }
    // Any press while active counts as typed, including Backspace and Return.
    typed_ = true;
    const bool letter = key >= vk::LetterA && key < vk::LetterA + 26u;
    const bool digit = key >= vk::Digit0 && key < vk::Digit0 + 10u;
    if (key == vk::Back)
    {
        if (!name.empty())
        {
            name.pop_back();
        }
    }
    else if (key == vk::Return)
    {
        active_ = false;
    }
    else if (name.size() >= kLongestName)
    {
        ++beeps_;
        PlayRefusalBeep();
    }
    else if (letter)
    {
        // With shift the key code itself is stored; without it, the key's offset from LetterA is
        // added to 'a'.
        name.push_back(static_cast<char>(shiftHeld ? key : key - vk::LetterA + 'a'));
    }
    else if (digit)
    {
        name.push_back(static_cast<char>(key));
    }
    return true;
}

bool GhostNameEntry::TakeTyped()
{
    // Reports a press since the last call and clears the flag, so each press is reported once.
    const bool typed = typed_;
    typed_ = false;
    return typed;
}
