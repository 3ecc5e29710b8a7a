#pragma once

// The pit box's ghost page (page 5): the ghost files of the chosen class as a list with a
// scroll knob, the name that kept laps are saved under, typed in its field, and the buttons
// back, delete and OK, which loads the chosen ghost. Main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/pitbox/GhostFiles.h"
#include "frontend/pitbox/GhostNameEntry.h"
#include "frontend/pitbox/PitBoxHeader.h"
#include "frontend/pitbox/PitBoxPageState.h"

class PitBoxGhostPage
{
public:
    // What a page button decided.
    enum class Choice : uint8_t
    {
        None,
        Back,  // the ghost cleared
        Ride,  // with the chosen ghost, or without one
    };

    explicit PitBoxGhostPage(PitBoxPageState& state) : state_(state) {}
    ~PitBoxGhostPage() { EndNameEntry(); }
    PitBoxGhostPage(const PitBoxGhostPage&) = delete;
    PitBoxGhostPage& operator=(const PitBoxGhostPage&) = delete;

    // Drops a loaded ghost, lists the ghost files and sets the page buttons; the background.
    std::string_view Build();
    // The page's pictures and background, from the patch archive.
    void LoadPictures(PitBoxHeader& header) const;
    // Ends the name entry and frees the list.
    void Leave();

    Choice OnPageButton(uint32_t button);
    // A press of the mouse button outside the page's buttons (newPress), and each frame it is
    // held: the scroll arrows step at once and then every 300 ms, the knob follows the pointer,
    // once taken wherever the pointer goes.
    void OnGhostListClick(int32_t x, int32_t y, bool newPress);
    // On a frame without a click: the cursor blinks, and a name entry ended gives the buttons
    // back.
    void StepGhostNameEntry();

    void DrawGhostPage(const PitBoxHeader& header) const;

    const std::vector<GhostListEntry>& Ghosts() const { return ghosts_; }
    int32_t SelectedGhost() const { return selectedGhost_; }
    int32_t GhostScrollKnob() const { return ghostScrollKnob_; }

private:
    void ListGhostFiles();
    bool LoadGhost();
    void DeleteGhost();
    void MarkGhostList();
    // The list's first row from the knob's place under the pointer.
    void ScrollFromPointer(int32_t pointerY, int32_t lastScroll);
    // The knob on the list's first row, and the list marked.
    void ShowScroll(int32_t lastScroll);
    void EndNameEntry();
    static int32_t OnGhostNameKey(uint32_t kind, uint32_t key);

    PitBoxPageState& state_;
    std::vector<GhostListEntry> ghosts_;
    int32_t selectedGhost_ = 0;
    int32_t ghostScroll_ = 0;
    uint32_t repeatTimeMs_ = 0;
    int32_t ghostScrollKnob_ = 0;
    bool knobHeld_ = false;
    bool cursorBlink_ = false;
    GhostNameEntry nameEntry_;
};
