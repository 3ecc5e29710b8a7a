# Compiler settings shared by every target.

option(ZARVO_WERROR "Treat warnings as errors" OFF)
set(ZARVO_SANITIZE "" CACHE STRING "Sanitizers to build with: address, thread, or empty")
option(ZARVO_FUZZ "Build the libFuzzer targets (clang only)" OFF)
# A precompiled header differs from build to build, so that nothing compiled with it is ever
# found in a shared compiler cache; but it halves a build from scratch. With clang only: GCC's
# loses the system-header status of what it holds, and warns inside the standard library.
option(ZARVO_PRECOMPILED_HEADERS "Precompile the headers most sources and every test read (clang)" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)
if(ZARVO_WERROR)
    add_compile_options(-Werror)
endif()

# Linking dozens of test programs dominates a build that changed little; mold is much faster
# than the default linker where the system has it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold ZARVO_HAVE_MOLD)
if(ZARVO_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Lock-step network play needs the same float results on every peer.
add_compile_options(-ffp-contract=off -fno-fast-math)

# The fuzz targets share the AddressSanitizer build: everything they reach carries the coverage
# that guides them, which the tests built beside them do without.
if(ZARVO_SANITIZE STREQUAL "address" OR ZARVO_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(ZARVO_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT ZARVO_SANITIZE STREQUAL "")
    message(FATAL_ERROR "Unknown ZARVO_SANITIZE value '${ZARVO_SANITIZE}'")
endif()

if(ZARVO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZARVO_FUZZ needs clang")
    endif()
    if(ZARVO_SANITIZE STREQUAL "thread")
        message(FATAL_ERROR "ZARVO_FUZZ goes with AddressSanitizer, not ThreadSanitizer")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zarvo_render_library(NAME EXPORTS [SOURCES...]): the render library as a shared library that
# exports only the entry points of its version script.
function(zarvo_render_library name exports)
    add_library(${name} SHARED ${ARGN} ${exports})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zarvo_render>")
    target_link_options(${name} PRIVATE "-Wl,--version-script=${exports}")
    # Every symbol resolved within the library; but clang's sanitizer runtimes live in the
    # program alone, where the library finds them when it is loaded.
    if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ZARVO_SANITIZE OR ZARVO_FUZZ)))
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LINKER_LANGUAGE CXX
        LINK_DEPENDS ${exports}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# zarvo_precompile_libraries(DIR): every library built in DIR and the folders below it reads
# the standard headers most sources include precompiled, which nearly halves their compile time.
function(zarvo_precompile_libraries dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
            target_precompile_headers(${target} PRIVATE
                <algorithm> <array> <cmath> <cstdint> <cstring> <memory> <optional> <span>
                <string> <string_view> <vector>)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(folder ${folders})
        zarvo_precompile_libraries(${folder})
    endforeach()
endfunction()
