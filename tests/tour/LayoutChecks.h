#pragma once

// The layout of a page's frame, checked on what the screen shows: texts over texts and texts
// that run together, texts cut (by the screen's edge, the clip rectangle, the picture they were
// drawn into, or a picture drawn over them), texts across the edge of a picture or band they
// partly overlap, pictures, pictograms and translucent bands over texts, texts on a picture that
// shows something of its own (a portrait, a sign), and characters that the text's font has no
// glyph for; and, read on the frame as drawn, texts that do not stand out from what lies around
// their letters (TextContrast.h). The screen tour checks every page of the game with it, the
// head-up display's tests every page of the display with the field's longest names.

#include <string>
#include <vector>

#include "tests/tour/TextContrast.h"
#include "tests/tour/VisibleItems.h"

struct Finding
{
    std::string kind;
    std::string what;  // the texts or pictures and their boxes
};

// Each fault once, however many tiles or shadows show it. With the frame the items show on, the
// contrast of every text is read too.
std::vector<Finding> CheckLayout(const std::vector<VisibleItem>& shown,
                                 const ColourPlane* frame = nullptr);
