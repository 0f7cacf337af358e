# The Windows modules, cross-built on Linux with Debian's MinGW-w64 (cmake/toolchains) against the
# same Debian JUCE. Included before JUCE is found; inert unless the build targets Windows.
if (NOT (CMAKE_CROSSCOMPILING AND MINGW))
    return()
endif()

# The file version the Windows version resource shows: <release series>.<build number>, while the
# VST3 factory keeps the plug-in's own VERSION.
set (TRIVOLT_RELEASE_SERIES 30)

# Timings taken under Wine would say nothing about Windows.
set (TRIVOLT_BUILD_BENCHMARKS OFF)

#==============================================================================
# JUCE from Debian: its version file refuses any project whose pointer size differs from the
# package's, so a 32-bit build would not find it at all. Its config file itself is plain CMake
# and serves both architectures; find_package reads it through a redirect of our own.
file (GLOB TRIVOLT_JUCE_CONFIG_FILES /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake)
list (GET TRIVOLT_JUCE_CONFIG_FILES 0 TRIVOLT_JUCE_CONFIG_FILE)
string (REGEX MATCH "JUCE-([0-9.]+)" TRIVOLT_JUCE_VERSION_FOLDER "${TRIVOLT_JUCE_CONFIG_FILE}")

file (WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/juce-config.cmake"
    "include (\"${TRIVOLT_JUCE_CONFIG_FILE}\")\n")
file (WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/juce-config-version.cmake"
    "set (PACKAGE_VERSION \"${CMAKE_MATCH_1}\")\nset (PACKAGE_VERSION_COMPATIBLE TRUE)\n")

#==============================================================================
# Debian's JUCE leaves out its bundled image codecs and zlib. On Linux its CMake links the
# system's libpng and libjpeg through pkg-config; here the MinGW builds that
# scripts/install-windows-dependencies.sh made stand in under the same target name, so every
# JUCE consumer (the plug-in, the test host) links them alike. zlib comes with JUCE's juce_core.
find_path (TRIVOLT_MINGW_PNG_INCLUDE_DIR png.h REQUIRED)
find_path (TRIVOLT_MINGW_JPEG_INCLUDE_DIR jpeglib.h REQUIRED)
find_library (TRIVOLT_MINGW_PNG_LIBRARY NAMES libpng16.a REQUIRED)
find_library (TRIVOLT_MINGW_JPEG_LIBRARY NAMES libjpeg.a REQUIRED)

add_library (trivolt_windows_image_codecs INTERFACE)
target_include_directories (trivolt_windows_image_codecs INTERFACE
    ${TRIVOLT_MINGW_PNG_INCLUDE_DIR} ${TRIVOLT_MINGW_JPEG_INCLUDE_DIR})
target_link_libraries (trivolt_windows_image_codecs INTERFACE
    ${TRIVOLT_MINGW_PNG_LIBRARY} ${TRIVOLT_MINGW_JPEG_LIBRARY} z)
add_library (juce::pkgconfig_JUCE_IMG_LINUX_DEPS ALIAS trivolt_windows_image_codecs)

#==============================================================================
enable_language (RC)

# Runs once the whole project is declared, so that it sees the plug-in and test targets.
function (trivolt_set_up_windows_targets)
    target_link_libraries (TrivoltVoskDistortion PRIVATE trivolt_windows_image_codecs)

    # 32-bit MinGW: JUCE 7.0.5 replaces MinGW's __uuidof with a substitute that does not compile
    # in juce_gui_basics; see cmake/windows/MinGW32ComFix.h.
    if (CMAKE_SIZEOF_VOID_P EQUAL 4)
        set_source_files_properties ("${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp"
            PROPERTIES COMPILE_OPTIONS "-include;${PROJECT_SOURCE_DIR}/cmake/windows/MinGW32ComFix.h;-fconcepts")
    endif()

    # JUCE 7.0.5 announces with a #warning that MinGW builds draw text through GDI rather than
    # DirectWrite; known and accepted, so it need not stand in every build log.
    set_source_files_properties ("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        PROPERTIES COMPILE_OPTIONS "-Wno-cpp")

    get_target_property (TRIVOLT_COMPANY_NAME TrivoltVoskDistortion JUCE_COMPANY_NAME)
    get_target_property (TRIVOLT_PRODUCT_NAME TrivoltVoskDistortion JUCE_PRODUCT_NAME)
    set (TRIVOLT_FILE_VERSION_TEXT "${TRIVOLT_RELEASE_SERIES}.${TRIVOLT_BUILD_NUMBER}")
    set (TRIVOLT_FILE_VERSION_NUMBERS "0,0,${TRIVOLT_RELEASE_SERIES},${TRIVOLT_BUILD_NUMBER}")
    configure_file ("${PROJECT_SOURCE_DIR}/resources/VersionInfo.rc.in"
        "${PROJECT_BINARY_DIR}/VersionInfo.rc" @ONLY)
    target_sources (TrivoltVoskDistortion_VST3 PRIVATE "${PROJECT_BINARY_DIR}/VersionInfo.rc")

    # GCC ignores the MSVC export pragma that gives the 32-bit GetPluginFactory its plain name,
    # so MinGW would export only the stdcall-decorated one. --add-stdcall-alias would also alias
    # the decorated extra name, hence a .def entry for each name instead.
    if (CMAKE_SIZEOF_VOID_P EQUAL 4)
        target_sources (TrivoltVoskDistortion_VST3 PRIVATE "${PROJECT_SOURCE_DIR}/resources/VST3Module-x86.def")
    endif()

    # The shipped module carries no debugging symbols (they would nearly double its size).
    target_link_options (TrivoltVoskDistortion_VST3 PRIVATE "$<$<CONFIG:Release>:-s>")

    # The test suites are written on Linux; the few POSIX calls they make get Windows spellings.
    foreach (suite trivolt_unit_tests trivolt_host_tests)
        if (TARGET ${suite})
            target_include_directories (${suite} PRIVATE "${PROJECT_SOURCE_DIR}/tests/windows/posix")
            target_compile_definitions (${suite} PRIVATE _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
            target_compile_options (${suite} PRIVATE -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixCalls.h")
        endif()
    endforeach()

    if (BUILD_TESTING)
        include ("${PROJECT_SOURCE_DIR}/cmake/WindowsTests.cmake")
    endif()
endfunction()

cmake_language (DEFER CALL trivolt_set_up_windows_targets)
