#pragma once

// What every page of the pit box is drawn with: the pictures of its buttons and headline, kept
// while the page and the language stay, and the header over the page (background, 3D flag,
// gadgets, the player's names, the circuit and the class). Beside it the text drawing that the
// pages share. Drawn over the active repaint list. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/game/GameEnums.h"
#include "frontend/pitbox/PitBoxPageState.h"
#include "frontend/pitbox/PitBoxTexts.h"

struct Texture;

class PitBoxHeader
{
public:
    // A slot holds another page's or language's picture after either changed: they go first.
    void BeginPictures(int32_t page);
    // The lit, the active and, when named, the inactive sheet into the slots from first on.
    void LoadSheets(const char* lit, const char* active, const char* inactive, size_t first);
    void LoadButtonPicture(size_t slot, const char* name);
    void LoadHeadline(const char* name);
    void LoadHighlight(const char* name);
    void FreePictures();

    Texture* Headline() const { return headline_; }
    Texture* Highlight() const { return highlight_; }
    std::span<Texture* const> ButtonPictures() const { return buttonPictures_; }

    // The gadgets, and the offered page buttons and those of greyedToo that are disabled
    // greyed.
    void DrawGadgets(const PitBoxPageState& state, std::span<const Gadget> greyedToo) const;
    void DrawHeader(const PitBoxPageState& state, std::span<const Gadget> greyedToo) const;

private:
    Texture* headline_ = nullptr;
    // Highlighted, active, inactive: the page strip, the OK/abort buttons, the page buttons.
    std::array<Texture*, kPitBoxPictureCount> buttonPictures_{};
    Texture* highlight_ = nullptr;
    int32_t picturesPage_ = -1;
    Language picturesLanguage_ = Language::German;
};

namespace pitbox
{
inline constexpr uint32_t kTextColour = 0xF0F0F0;  // 0x00BBGGRR
inline constexpr uint32_t kPlayerColour = 0x40D0F8;
inline constexpr uint32_t kOtherPlayerColour = 0xF8C060;  // another human player of the network
inline constexpr uint32_t kDimColour = 0xA0A0A0;  // a greyed button's caption, still legible
inline constexpr uint32_t kSelectedColour = 0x4080F8;

const PitBoxTexts& Texts();

// A caption on a button: dark on the lit picture of a hovered one, as the pictures' own labels
// are, dim on a disabled one, in the player's colour on the chosen one.
uint32_t CaptionColour(const Gadget& button, bool chosen);

// The text over its shadow, one pixel down and right.
void Shadowed(int32_t x, int32_t y, uint32_t colour, const std::string& text, int32_t alignment);

// The player's name and below it his second name line, small enough to end above the heading
// line of the results; where the longer of the two ends.
int32_t DrawRiderNames(const RaceContext& race, int32_t top);

// The class strip of the class picture, with the circuit's title lines left of it and clear of
// the rider's name, which ends at nameRight; on the strip they would cover its class.
void DrawClassAndCircuit(const RaceContext& race, const MenuState& settings, int32_t nameRight);
}  // namespace pitbox
