# JUCE's recommended strict warnings, for the project's own code and for it alone: the plug-in's
# shared code library also compiles JUCE's module sources, which keep JUCE's own settings. The
# flags therefore go on the target's own source files rather than on the target.
get_target_property (TRIVOLT_WARNING_FLAGS juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)

function (trivolt_use_strict_warnings target)
    get_target_property (sources ${target} SOURCES)

    foreach (source IN LISTS sources)
        cmake_path (ABSOLUTE_PATH source BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE path)
        cmake_path (IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_source_tree)
        cmake_path (IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)

        if (in_source_tree AND NOT generated AND path MATCHES "\\.cpp$")
            set_source_files_properties ("${source}" PROPERTIES COMPILE_OPTIONS "${TRIVOLT_WARNING_FLAGS}")
        endif()
    endforeach()
endfunction()
