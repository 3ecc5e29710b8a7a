#pragma once

// The library that holds the decoder layer's real backend, opened through the platform for as
// long as an object of this class lives. The backend links the decoding libraries, and they
// pull in many more: opened only while a movie plays, none of them is mapped at the game's
// start, and a machine without them still runs the game (its movies cannot play). The library
// is opened on the platform installed when the object is made.
//
// Threads: one thread at a time.

#include <memory>
#include <string_view>

#include "platform/Platform.h"
#include "sound/MovieDecoder.h"

class MovieDecoderLibrary
{
public:
    static constexpr std::string_view kFileName = "ZarvoMovies.so";

    // A file name as the platform takes it: a bare name is looked for in the working directory
    // and then beside the executable.
    explicit MovieDecoderLibrary(std::string_view fileName = kFileName);
    ~MovieDecoderLibrary();
    MovieDecoderLibrary(const MovieDecoderLibrary&) = delete;
    MovieDecoderLibrary& operator=(const MovieDecoderLibrary&) = delete;

    // A new decoder of the library, which must go before the library does; nullptr when the
    // library or its entry point is missing.
    std::unique_ptr<MovieDecoder> Create() const;

private:
    Platform& platform_;
    Platform::LibraryHandle library_ = nullptr;
    CreateMovieDecoderFunction create_ = nullptr;
};
