#pragma once

// The layout of a page's frame, checked on what the screen shows: texts over texts, texts cut
// (by the screen's edge, the clip rectangle, the picture they were drawn into, or a picture
// drawn over them), texts across the edge of a picture or band they partly overlap, pictograms
// over texts, and characters that the text's font has no glyph for.

#include <string>
#include <vector>

#include "tests/tour/VisibleItems.h"

struct Finding
{
    std::string kind;
    std::string what;  // the texts or pictures and their boxes
};

std::vector<Finding> CheckLayout(const std::string& page, const std::vector<VisibleItem>& shown);
