#pragma once

// The oval left of the main buttons with the start number of the chosen rider: the racing
// number of his profile, the one the race's pages show. Main thread only.

#include "app/device/DirtyRectList.h"

struct Texture;

class StartNumber
{
public:
    // Where the oval and its number are drawn: to repaint when the rider changes.
    static constexpr ScreenRect kArea = {22, 107, 78, 158};

    void LoadOval();
    void FreeOval();
    void DrawStartNumber() const;

private:
    Texture* oval_ = nullptr;
};
