#pragma once

// What a double-buffered menu screen must redraw: every mark goes into both lists, the first
// drawn before the flip and the second after it.

#include "app/device/DirtyRectList.h"

class RepaintMarks
{
public:
    void Mark(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        m_first.Add(left, top, right, bottom);
        m_second.Add(left, top, right, bottom);
    }
    void Mark(const ScreenRect& rect) { Mark(rect.left, rect.top, rect.right, rect.bottom); }
    void MarkAll() { Mark(0, 0, 640, 480); }
    void Clear()
    {
        m_first.Clear();
        m_second.Clear();
    }
    DirtyRectList& First() { return m_first; }
    DirtyRectList& Second() { return m_second; }

private:
    DirtyRectList m_first;
    DirtyRectList m_second;
};
