#pragma once

// The rider page: the chosen rider's portrait, profile and career beside his machine, and the
// rider the player last chose in each class, so that a change of class comes back to him.
// Main thread only.

#include <array>
#include <cstdint>

#include "frontend/mainmenu/MainMenuContext.h"

class BikePreview;
struct Texture;

class RiderPage
{
public:
    RiderPage(MainMenuContext& context, BikePreview& preview) : context_(context), preview_(preview)
    {
    }

    // The settings' rider in every class, as on entering the menu.
    void ResetRidersOfClasses();
    // The settings' rider is the one of the settings' class.
    void KeepRiderOfClass();
    int32_t RiderOfClass(uint32_t bikeClass) const { return riderOfClass_[bikeClass]; }

    // The settings' rider: his portrait, his machine and his start number.
    void ShowRider();
    // The next or previous rider of the class, round.
    void StepRider(int32_t delta);
    void FreeFace();
    void DrawRiderPage() const;

private:
    // The portrait of the settings' rider of the settings' class.
    void LoadRiderFace();

    MainMenuContext& context_;
    BikePreview& preview_;
    Texture* face_ = nullptr;
    std::array<int32_t, 3> riderOfClass_{};
};
