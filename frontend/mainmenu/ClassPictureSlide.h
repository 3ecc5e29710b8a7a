#pragma once

// The class picture's slide in the top right corner of the main menu: after a class change the
// picture leaves to the right and comes back within a second, showing the new class from the
// middle of the slide on. A change during a slide starts it again.

#include <cstdint>

class ClassPictureSlide
{
public:
    static constexpr int32_t kRestX = 403;
    static constexpr int32_t kDurationMs = 1000;

    // The class shown without a slide, as on entering the menu.
    void Show(uint32_t bikeClass);
    void Start() { remainingMs_ = kDurationMs; }
    bool IsRunning() const { return remainingMs_ > 0; }
    // Advances a running slide by ms towards the class chosen now.
    void Step(uint32_t ms, uint32_t chosenClass);

    uint32_t ShownClass() const { return shownClass_; }
    int32_t X() const { return x_; }

private:
    int32_t remainingMs_ = 0;
    uint32_t shownClass_ = 0;
    int32_t x_ = kRestX;
};
