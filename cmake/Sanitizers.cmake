# Sanitizer builds are whole configurations of their own (JUCE included), so that a report points
# into any frame. ASan and UBSan go together; TSan cannot share a build with them.
set (TRIVOLT_SANITIZER "" CACHE STRING "Sanitizer build: empty, 'address' (ASan + UBSan) or 'thread'")
set_property (CACHE TRIVOLT_SANITIZER PROPERTY STRINGS "" address thread)

if (TRIVOLT_SANITIZER STREQUAL "address")
    add_compile_options (-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options (-fsanitize=address,undefined)
elseif (TRIVOLT_SANITIZER STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (NOT TRIVOLT_SANITIZER STREQUAL "")
    message (FATAL_ERROR "Unknown TRIVOLT_SANITIZER '${TRIVOLT_SANITIZER}'")
endif()

# Build sanitized configurations as RelWithDebInfo: at -O1, the level the sanitizers recommend,
# JUCE compiles in about 60 % of the time that the -O3 of JUCE's Release flags takes, and each
# sanitizer build compiles JUCE twice (the plain Release build covers -O3). The minimal debug
# information gives reports their line numbers at almost no cost.
if (TRIVOLT_SANITIZER)
    set (CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    set (CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()
