#pragma once

// The TV director's random rolls as a test scripts them: handed out in order, 0 once they run
// out.

#include <deque>

inline std::deque<int> g_scriptedRolls;

inline int ScriptedRoll()
{
    if (g_scriptedRolls.empty())
    {
        return 0;
    }
    const int roll = g_scriptedRolls.front();
    g_scriptedRolls.pop_front();
    return roll;
}
