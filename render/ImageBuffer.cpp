/*
 * Holds one picture and converts it between palette, 16-bit packed and 24- or 32-bit true-colour
 * forms. Every conversion goes through true colour: PackByMasks and ToPalette call ToTrueColour
 * first when needed, write the result into memory from RequestWork, and then point the picture at
 * it with SetPicture. RequestWork lets the buffer handed out last survive the next request, so a
 * conversion can read its source while writing its result. The masks from SetChannelMasks govern
 * both packing and unpacking of 16-bit pictures.
 */
#include "render/ImageBuffer.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "render/ColourOctree.h"

namespace render
{
namespace
{

constexpr int RoundUpTo4(int value)
{
    // Rounds a row stride up to a multiple of four: 5 gives 8, and 8 stays 8.
    return (value + 3) & ~3;
}

// Zero bits above the mask's highest set bit, counted in 16 bits; 0 for an empty mask.
uint32_t ShiftOf(uint32_t mask)
{
    const auto low = static_cast<uint16_t>(mask);
    // This is how far a byte held in bits 8..15 must shift right to line up with the mask; for
    // 0x07E0 that is 5.
    return low == 0 || mask > 0xFFFF ? 0 : static_cast<uint32_t>(std::countl_zero(low));
}

// The masks and shifts of red, green, blue and alpha, copied out of the buffer so that the
// loop over a picture keeps them in registers instead of reading them again for every pixel.
struct ChannelPacking
{
    std::array<uint32_t, 4> masks;
    std::array<uint32_t, 4> shifts;

    uint32_t Channel(uint8_t value, size_t channel) const
    {
        // With shift 5 and mask 0x07E0, the byte 0xFF gives 0xFF00 >> 5 = 0x07F8, masked to
        // 0x07E0, which keeps the byte's top six bits.
        return ((uint32_t{value} << 8) >> shifts[channel]) & masks[channel];
    }
};

struct PackedPicture
{
    uint8_t* pixels;
    int stride;
    int width;
    int height;
};

// Pixels of PixelBytes bytes (red, green, blue, then alpha when 4) packed into 16-bit words;
// without alpha by request or in the source the alpha bits stay clear. Row padding is zeroed.
template <int PixelBytes>
void PackRows(const uint8_t* pixels, int sourceStride, const PackedPicture& target,
              const ChannelPacking packing, bool withAlpha)
{
    for (int y = 0; y < target.height; ++y)
    {
        const uint8_t* source = pixels + static_cast<size_t>(y) * sourceStride;
        uint8_t* row = target.pixels + static_cast<size_t>(y) * target.stride;
        for (int x = 0; x < target.width; ++x, source += PixelBytes)
        {
            uint32_t pixel = packing.Channel(source[0], 0) | packing.Channel(source[1], 1) |
                             packing.Channel(source[2], 2);
            if (withAlpha)
            {
                // A source without alpha is made opaque with 0xFF.
                pixel |= packing.Channel(PixelBytes == 4 ? source[3] : 0xFF, 3);
            }
            const auto word = static_cast<uint16_t>(pixel);
            std::memcpy(row + 2 * x, &word, 2);
        }
        // This clears the padding that RoundUpTo4 added; for width 3 the stride is 8, so two bytes
        // are cleared.
        std::memset(row + 2 * target.width, 0,
                    static_cast<size_t>(target.stride - 2 * target.width));
    }
}

}  // namespace

ImageBuffer::ImageBuffer() = default;

ImageBuffer::~ImageBuffer() = default;

std::span<uint8_t> ImageBuffer::RequestWork(size_t size)
{
    workRequested_ = true;
    // The block handed out last moves to the earlier slot so that it survives this request, and
    // the one before it is freed.
    earlierDedicatedWork_ = std::move(lastDedicatedWork_);
    if (size > kFixedWorkSize)
    {
        lastDedicatedWork_ = std::make_unique_for_overwrite<uint8_t[]>(size);
        return {lastDedicatedWork_.get(), size};
    }
    // Smaller requests alternate between the two fixed blocks, so the one handed out last stays
    // intact while the other is written; both are allocated on first use and left uninitialised.
    lastFixedWork_ = 1 - lastFixedWork_;
    std::unique_ptr<uint8_t[]>& fixed = fixedWork_[lastFixedWork_];
    if (!fixed)
    {
        fixed = std::make_unique_for_overwrite<uint8_t[]>(kFixedWorkSize);
    }
    return {fixed.get(), size};
}

std::span<uint8_t> ImageBuffer::RequestPictureWork(int width, int height)
{
    assert(width > 0 && width <= kMaxPictureSide && height > 0 && height <= kMaxPictureSide);
    // The size is four bytes a pixel, the widest form written here, plus 4096 bytes.
    return RequestWork(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + 4096);
}

void ImageBuffer::FreeWork()
{
    if (!workRequested_)
    {
        return;
    }
    workRequested_ = false;
    fixedWork_ = {};
    lastDedicatedWork_.reset();
    earlierDedicatedWork_.reset();
    // The picture may point into the memory just freed, so it is set to no picture.
    SetPicture(ImageFormat::None, 0, 0, 0, nullptr, nullptr);
}

uint8_t* ImageBuffer::NewPalette()
{
    // Two palettes alternate, so the one the current picture uses stays readable while the new,
    // zeroed one is built.
    lastPalette_ = 1 - lastPalette_;
    palettes_[lastPalette_].fill(0);
    return palettes_[lastPalette_].data();
}

void ImageBuffer::SetChannelMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    masks_ = {red, green, blue, alpha};
    for (int channel = 0; channel < kChannels; ++channel)
    {
        shifts_[channel] = ShiftOf(masks_[channel]);
    }
}

void ImageBuffer::SetPicture(ImageFormat format, int width, int height, int stride, uint8_t* pixels,
                             uint8_t* palette)
{
    format_ = format;
    width_ = width;
    height_ = height;
    stride_ = stride;
    pixels_ = pixels;
    palette_ = palette;
}

void ImageBuffer::To565()
{
    PackByMasks(ImageFormat::Rgb565, false);
}

void ImageBuffer::To4444()
{
    PackByMasks(ImageFormat::Argb4444, true);
}

uint8_t ImageBuffer::Unpack(uint32_t pixel, Channel channel) const
{
    // This reverses the packing: the masked bits go back up to bits 8..15 and their top byte is
    // taken. With mask 0x07E0 and shift 5, a field of all ones gives 0xFC.
    return static_cast<uint8_t>(((pixel & masks_[channel]) << shifts_[channel]) >> 8);
}

void ImageBuffer::PackByMasks(ImageFormat result, bool withAlpha)
{
    // When the picture is already in the wanted form, or there is none, nothing is done, even if
    // the masks changed since it was packed.
    if (format_ == result || format_ == ImageFormat::None)
    {
        return;
    }
    if (format_ != ImageFormat::Rgb24 && format_ != ImageFormat::Rgba32)
    {
        // Palette and other 16-bit pictures are expanded first, because PackRows reads only 3- or
        // 4-byte pixels.
        ToTrueColour();
    }
    const int stride = RoundUpTo4(2 * width_);
    uint8_t* const packed = RequestPictureWork(width_, height_).data();
    const PackedPicture target{packed, stride, width_, height_};
    const ChannelPacking packing{masks_, shifts_};
    if (format_ == ImageFormat::Rgb24)
    {
        PackRows<3>(pixels_, stride_, target, packing, withAlpha);
    }
    else
    {
        PackRows<4>(pixels_, stride_, target, packing, withAlpha);
    }
    SetPicture(result, width_, height_, stride, packed, nullptr);
}

void ImageBuffer::ToTrueColour()
{
    if (format_ == ImageFormat::Rgba32 || format_ == ImageFormat::None)
    {
        return;
    }
    const int stride = 4 * width_;
    uint8_t* const expanded = RequestPictureWork(width_, height_).data();
    const auto throughPalette = [this](uint8_t* target, unsigned index)
    {
        // Palette entries lie four bytes apart; only the first three bytes are copied, and the
        // pixel is made opaque.
        std::memcpy(target, palette_ + 4 * index, 3);
        target[3] = 0xFF;
    };
    for (int y = 0; y < height_; ++y)
    {
        const uint8_t* source = pixels_ + static_cast<size_t>(y) * stride_;
        uint8_t* target = expanded + static_cast<size_t>(y) * stride;
        switch (format_)
        {
            case ImageFormat::Palette8:
                for (int x = 0; x < width_; ++x)
                {
                    throughPalette(target + 4 * x, source[x]);
                }
                break;
            case ImageFormat::Palette4:
                // A row holds width / 2 bytes; an odd last column has no byte of its own.
                for (int x = 0; x < width_ / 2; ++x)
                {
                    throughPalette(target + 8 * x, source[x] >> 4);
                    throughPalette(target + 8 * x + 4, source[x] & 0x0F);
                }
                break;
            case ImageFormat::Rgb565:
            case ImageFormat::Argb4444:
                for (int x = 0; x < width_; ++x)
                {
                    uint16_t pixel = 0;
                    std::memcpy(&pixel, source + 2 * x, 2);
                    uint8_t* out = target + 4 * x;
                    out[0] = Unpack(pixel, kRed);
                    out[1] = Unpack(pixel, kGreen);
                    out[2] = Unpack(pixel, kBlue);
                    // Unpacking uses the current masks, which must match the layout the picture
                    // was packed with.
                    out[3] = format_ == ImageFormat::Argb4444 ? Unpack(pixel, kAlpha) : 0xFF;
                }
                break;
            case ImageFormat::Rgb24:
                for (int x = 0; x < width_; ++x)
                {
                    std::memcpy(target + 4 * x, source + 3 * x, 3);
                    target[4 * x + 3] = 0xFF;
                }
                break;
            case ImageFormat::None:
            case ImageFormat::Rgba32:
                break;
        }
    }
    SetPicture(ImageFormat::Rgba32, width_, height_, stride, expanded, nullptr);
}

bool ImageBuffer::ToPalette(int mode)
{
    // Mode 1 asks for 8-bit indices and mode 2 for 4-bit; any other mode is refused.
    const ImageFormat wanted = mode == 1   ? ImageFormat::Palette8
                               : mode == 2 ? ImageFormat::Palette4
                                           : ImageFormat::None;
    if (wanted == ImageFormat::None)
    {
        return false;
    }
    if (format_ == wanted)
    {
        return true;
    }
    ToTrueColour();
    if (format_ != ImageFormat::Rgba32 || width_ <= 0 || height_ <= 0)
    {
        return false;
    }
    // Sixteen leaves at most in 4-bit mode, so that every index fits its nibble.
    ColourOctree octree(wanted == ImageFormat::Palette8 ? 256 : 16);
    for (int y = 0; y < height_; ++y)
    {
        const uint8_t* source = pixels_ + static_cast<size_t>(y) * stride_;
        for (int x = 0; x < width_; ++x, source += 4)
        {
            // Every pixel goes into the tree before any index is taken, so the palette covers the
            // whole picture; alpha is ignored.
            octree.Insert(source[0], source[1], source[2]);
        }
    }
    uint8_t* const palette = NewPalette();
    octree.NumberLeaves(std::span<uint8_t, kPaletteBytes>(palette, kPaletteBytes));

    // Indices take one byte a pixel, with rows rounded up to four: width 5 gives stride 8, and
    // three padding bytes are cleared below.
    const int indexStride = RoundUpTo4(width_);
    uint8_t* const indices = RequestPictureWork(width_, height_).data();
    for (int y = 0; y < height_; ++y)
    {
        const uint8_t* source = pixels_ + static_cast<size_t>(y) * stride_;
        uint8_t* row = indices + static_cast<size_t>(y) * indexStride;
        for (int x = 0; x < width_; ++x, source += 4)
        {
            row[x] = octree.IndexOf(source[0], source[1], source[2]);
        }
        std::memset(row + width_, 0, static_cast<size_t>(indexStride - width_));
    }
    if (wanted == ImageFormat::Palette8)
    {
        SetPicture(ImageFormat::Palette8, width_, height_, indexStride, indices, palette);
        return true;
    }
    // Packed in place: every byte is written at or before the indices it is made of.
    const int packedStride = indexStride / 2;
    for (int y = 0; y < height_; ++y)
    {
        const uint8_t* row = indices + static_cast<size_t>(y) * indexStride;
        uint8_t* packed = indices + static_cast<size_t>(y) * packedStride;
        // For width 5 (stride 8), the bytes are (i0,i1), (i2,i3), (i4,0) and (0,0), with the left
        // index high and the zeros taken from the cleared padding.
        for (int x = 0; x < packedStride; ++x)
        {
            packed[x] = static_cast<uint8_t>(row[2 * x] << 4 | (row[2 * x + 1] & 0x0F));
        }
    }
    SetPicture(ImageFormat::Palette4, width_, height_, packedStride, indices, palette);
    return true;
}

}  // namespace render
