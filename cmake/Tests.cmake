# Unit tests link the plug-in's shared code library; host tests load the built VST3 bundle
# through JUCE's own VST3 hosting, which needs JUCE compiled once more with hosting switched on.
find_package (GTest REQUIRED)
include (GoogleTest)

# Listing a program's tests takes a moment, under Wine or on a loaded machine several seconds;
# the limit only catches a program that hangs.
set (TRIVOLT_TEST_DISCOVERY_TIMEOUT 300)

#==============================================================================
file (GLOB TRIVOLT_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/unit/*.cpp)

add_executable (trivolt_unit_tests
    ${TRIVOLT_UNIT_TEST_SOURCES}
    tests/support/JuceTestMain.cpp)
trivolt_link_shared_code (trivolt_unit_tests)
trivolt_use_strict_warnings (trivolt_unit_tests)
target_include_directories (trivolt_unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_link_libraries (trivolt_unit_tests PRIVATE GTest::gtest GTest::gmock)
gtest_discover_tests (trivolt_unit_tests DISCOVERY_TIMEOUT ${TRIVOLT_TEST_DISCOVERY_TIMEOUT})

#==============================================================================
add_library (trivolt_vst3_host STATIC)
target_link_libraries (trivolt_vst3_host
    PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_extra
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    PUBLIC
        juce::juce_recommended_config_flags)
target_compile_definitions (trivolt_vst3_host PUBLIC
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)

# Like the shared code library, the host library keeps JUCE private; its users take over the
# module include directories.
function (trivolt_link_vst3_host target)
    target_include_directories (${target} PRIVATE $<TARGET_PROPERTY:trivolt_vst3_host,INCLUDE_DIRECTORIES>)
    target_compile_definitions (${target} PRIVATE $<TARGET_PROPERTY:trivolt_vst3_host,COMPILE_DEFINITIONS>)
    target_link_libraries (${target} PRIVATE trivolt_vst3_host)
endfunction()

file (GLOB TRIVOLT_HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/host/*.cpp)

add_executable (trivolt_host_tests
    ${TRIVOLT_HOST_TEST_SOURCES}
    tests/support/JuceTestMain.cpp
    tests/support/X11Screen.cpp)
target_include_directories (trivolt_host_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
trivolt_link_vst3_host (trivolt_host_tests)
trivolt_use_strict_warnings (trivolt_host_tests)
target_link_libraries (trivolt_host_tests PRIVATE GTest::gtest GTest::gmock)
# The bundle, and the module file inside it in the folder for the platform and architecture.
target_compile_definitions (trivolt_host_tests PRIVATE
    TRIVOLT_VST3_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:TrivoltVoskDistortion_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
    TRIVOLT_VST3_MODULE="$<TARGET_FILE:TrivoltVoskDistortion_VST3>")
add_dependencies (trivolt_host_tests TrivoltVoskDistortion_VST3)
gtest_discover_tests (trivolt_host_tests DISCOVERY_TIMEOUT ${TRIVOLT_TEST_DISCOVERY_TIMEOUT})

include (cmake/WindowsStateExchange.cmake)
