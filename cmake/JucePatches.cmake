# JUCE 7.0.5 trusts the sizes and counts in the state a host restores, in its VST3 client and in
# the binary readers the client uses for its private data, so a crafted project could crash or
# hang the host. Its VST3 client also answers a host's proposed editor size without asking the
# editor's constrainer, so the host's frame would take a shape the square editor refuses. The
# project's fixes (juce-patches/) are applied to private copies of the modules they touch, and the
# build compiles those modules from the copies; everything else still comes from the installed
# JUCE. Each configure copies the modules afresh from the installed package and applies the
# patches without fuzz, so a JUCE they do not fit exactly stops the configuration instead of
# building the plug-in without them.
find_program (TRIVOLT_PATCH_PROGRAM patch REQUIRED)
set (TRIVOLT_PATCHED_JUCE_DIR "${PROJECT_BINARY_DIR}/juce-patched")

# Copies one module into ${TRIVOLT_PATCHED_JUCE_DIR}/<module>/<module>, applies PATCHES to it, and
# points the sources that SOURCE_TARGETS (JUCE's interface libraries) take from it at the copy.
function (trivolt_patch_juce_module module)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "" "PATCHES;SOURCE_TARGETS")
    set (installed "${JUCE_MODULES_DIR}/${module}")
    set (patched "${TRIVOLT_PATCHED_JUCE_DIR}/${module}")
    set (staging "${PROJECT_BINARY_DIR}/juce-patches-staging")

    # The patches go into a staging copy; only files whose contents differ reach the copy the
    # build compiles, so configuring again rebuilds nothing.
    file (REMOVE_RECURSE "${staging}")
    file (COPY "${installed}" DESTINATION "${staging}")

    foreach (patch_file IN LISTS arg_PATCHES)
        execute_process (
            COMMAND "${TRIVOLT_PATCH_PROGRAM}" --strip=1 --fuzz=0 --forward --batch --no-backup-if-mismatch
                    --directory "${staging}" --input "${PROJECT_SOURCE_DIR}/${patch_file}"
            RESULT_VARIABLE patch_result
            OUTPUT_VARIABLE patch_output
            ERROR_VARIABLE patch_output)

        if (NOT patch_result EQUAL 0)
            message (FATAL_ERROR "${patch_file} does not apply to ${installed} (JUCE ${JUCE_VERSION}); "
                "the plug-in must not be built without it:\n${patch_output}")
        endif()
    endforeach()

    file (GLOB_RECURSE staged_files RELATIVE "${staging}" "${staging}/*")
    foreach (staged_file IN LISTS staged_files)
        get_filename_component (folder "${patched}/${staged_file}" DIRECTORY)
        file (MAKE_DIRECTORY "${folder}")
        file (COPY_FILE "${staging}/${staged_file}" "${patched}/${staged_file}" ONLY_IF_DIFFERENT)
    endforeach()
    file (REMOVE_RECURSE "${staging}")

    # A changed patch, or an updated JUCE package, configures again.
    file (GLOB_RECURSE installed_files "${installed}/*")
    list (TRANSFORM arg_PATCHES PREPEND "${PROJECT_SOURCE_DIR}/")
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_PATCHES} ${installed_files})

    foreach (source_target IN LISTS arg_SOURCE_TARGETS)
        get_target_property (interface_library ${source_target} ALIASED_TARGET)
        get_target_property (sources ${interface_library} INTERFACE_SOURCES)
        set (moved_sources ${sources})
        list (TRANSFORM moved_sources REPLACE "^${installed}/" "${patched}/${module}/")

        if ("${moved_sources}" STREQUAL "${sources}")
            message (FATAL_ERROR "${source_target} takes no sources from ${installed}; "
                "the patched copy cannot take their place")
        endif()

        set_property (TARGET ${interface_library} PROPERTY INTERFACE_SOURCES "${moved_sources}")
    endforeach()
endfunction()

trivolt_patch_juce_module (juce_core
    PATCHES juce-patches/juce_core-var-stream-counts.patch
    SOURCE_TARGETS juce::juce_core)

trivolt_patch_juce_module (juce_data_structures
    PATCHES juce-patches/juce_data_structures-value-tree-stream-counts.patch
    SOURCE_TARGETS juce::juce_data_structures)

trivolt_patch_juce_module (juce_audio_plugin_client
    PATCHES juce-patches/juce_audio_plugin_client-vst3-private-data.patch
            juce-patches/juce_audio_plugin_client-vst3-size-constraint.patch
    SOURCE_TARGETS juce::juce_audio_plugin_client_VST3)

# Compiles JUCE's VST3 client into a target from the patched copy. Unlike the other modules, the
# client reaches its own headers through its module header's public name as well, so the copy
# comes first on the target's include path: every header of the module is then the copy's and
# none is seen twice.
function (trivolt_compile_patched_vst3_client target)
    target_include_directories (${target} BEFORE PRIVATE "${TRIVOLT_PATCHED_JUCE_DIR}/juce_audio_plugin_client")
    target_link_libraries (${target} PRIVATE juce::juce_audio_plugin_client_VST3)
endfunction()

trivolt_compile_patched_vst3_client (TrivoltVoskDistortion_VST3)
