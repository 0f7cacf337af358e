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
