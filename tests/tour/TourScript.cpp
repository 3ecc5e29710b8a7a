/*
 * Builds a tour's steps by appending one TourStep per call to steps_, in call order, and returning
 * the script itself so that calls chain. Each builder fills only the fields its kind uses and
 * leaves the rest at TourStep's defaults, and whatever wait or limit it takes goes into frames.
 */
#include "tests/tour/TourScript.h"

TourScript& TourScript::Click(int32_t x, int32_t y, uint32_t wait)
{
    steps_.push_back({.kind = TourStep::Kind::Click, .x = x, .y = y, .frames = wait});
    return *this;
}

TourScript& TourScript::RightClick(int32_t x, int32_t y, uint32_t wait)
{
    steps_.push_back({.kind = TourStep::Kind::RightClick, .x = x, .y = y, .frames = wait});
    return *this;
}

TourScript& TourScript::Drag(int32_t x, int32_t y, int32_t toY, uint32_t wait)
{
    steps_.push_back({.kind = TourStep::Kind::Drag, .x = x, .y = y, .toY = toY, .frames = wait});
    return *this;
}

TourScript& TourScript::Key(uint8_t key, uint32_t wait)
{
    steps_.push_back({.kind = TourStep::Kind::Key, .key = key, .frames = wait});
    return *this;
}

// Hold and Release take no wait, so their frames stays 0.
TourScript& TourScript::Hold(uint8_t key)
{
    steps_.push_back({.kind = TourStep::Kind::Hold, .key = key});
    return *this;
}

TourScript& TourScript::Release(uint8_t key)
{
    steps_.push_back({.kind = TourStep::Kind::Release, .key = key});
    return *this;
}

TourScript& TourScript::Wait(uint32_t frames)
{
    steps_.push_back({.kind = TourStep::Kind::Wait, .frames = frames});
    return *this;
}

TourScript& TourScript::Until(std::string what, std::function<bool(const VisibleItems&)> condition,
                              uint32_t withinFrames)
{
    // Until puts its description in page, the field that names the page for Page steps, so the
    // same field says what was awaited.
    steps_.push_back({.kind = TourStep::Kind::Until,
                      .frames = withinFrames,
                      .page = std::move(what),
                      .condition = std::move(condition)});
    return *this;
}

TourScript& TourScript::Page(std::string name)
{
    steps_.push_back({.kind = TourStep::Kind::Page, .page = std::move(name)});
    return *this;
}

// One limit covers all the watched pages together, not each page on its own.
TourScript& TourScript::Collect(std::vector<TourStep::Watched> pages, uint32_t withinFrames)
{
    steps_.push_back(
        {.kind = TourStep::Kind::Collect, .frames = withinFrames, .watched = std::move(pages)});
    return *this;
}

TourScript& TourScript::Call(std::function<void()> call, uint32_t wait)
{
    steps_.push_back({.kind = TourStep::Kind::Call, .frames = wait, .call = std::move(call)});
    return *this;
}

TourScript& TourScript::Quantum(uint32_t ms)
{
    // frames carries milliseconds here, not a count of frames.
    steps_.push_back({.kind = TourStep::Kind::Quantum, .frames = ms});
    return *this;
}
