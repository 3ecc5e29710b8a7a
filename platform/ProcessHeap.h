#pragma once

// How the game's heap takes memory from the system. Start-up alone fills tens of megabytes of
// fresh heap (the window's surface, the frame buffers, the race's tables, the pictures as they
// are decoded), and the system hands in every fresh page with a fault of its own: microseconds
// each, more than filling the page, and far more on a virtual machine.

#include <cstddef>

// Made before every other object of the program and kept for the process: pictures read one
// after another through large buffers reuse the heap's memory instead of mapping it afresh,
// and the heap grows in large steps whose memory the system backs with large pages where it
// offers them, one fault for 2 MB. Where it does not, nothing changes but the time.
class ProcessHeap
{
public:
    ProcessHeap();
    ~ProcessHeap();
    ProcessHeap(const ProcessHeap&) = delete;
    ProcessHeap& operator=(const ProcessHeap&) = delete;

private:
    // The heap's top below its first large page, held so that the blocks made after start on
    // one.
    void* belowLargePages_ = nullptr;
};

// Memory the caller reserved apart from the heap (whole large pages of it) backed the same way.
void PreferLargePages(void* begin, size_t bytes);
