/*
 * Opens the backend library when constructed, looks up its decoder-creating entry point once, and
 * closes the library when destroyed. Create calls that entry point, so every decoder it hands out
 * must be destroyed before this object is.
 */
#include "sound/MovieDecoderLibrary.h"

MovieDecoderLibrary::MovieDecoderLibrary(std::string_view fileName)
    : platform_(CurrentPlatform()), library_(platform_.OpenLibrary(fileName))
{
    if (library_ != nullptr)
    {
        create_ = reinterpret_cast<CreateMovieDecoderFunction>(
            platform_.LibrarySymbol(library_, kCreateMovieDecoderEntryPoint));
    }
}

MovieDecoderLibrary::~MovieDecoderLibrary()
{
    if (library_ != nullptr)
    {
        platform_.CloseLibrary(library_);
    }
}

std::unique_ptr<MovieDecoder> MovieDecoderLibrary::Create() const
{
    return std::unique_ptr<MovieDecoder>(create_ != nullptr ? create_() : nullptr);
}
