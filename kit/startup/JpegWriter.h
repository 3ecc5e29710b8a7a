#pragma once

// Baseline JPEG files, as the render library decodes them for menu backgrounds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/CprWriter.h"
#include "kit/picture/Picture.h"

namespace kit
{
inline constexpr int kJpegQuality = 90;

// A colour JPEG of the picture (alpha dropped) at the quality (1..100); nothing when the
// picture is empty or its pixel count does not match its size.
std::optional<std::vector<uint8_t>> WriteJpeg(const RgbaPicture& picture, int quality);

// The picture as a JPEG member of the archive, stored as it is (it packs no smaller); false with
// the error when it cannot be encoded or added.
bool AddJpeg(CprWriter& archive, std::string_view name, const RgbaPicture& picture,
             std::string& error, int quality = kJpegQuality);
}  // namespace kit
