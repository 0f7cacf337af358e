# Tests that only a Windows build has: the module as Windows sees it from outside. The unit and
# host test suites run under Wine through CTest's cross-compiling emulator (cmake/toolchains).
if (CMAKE_SIZEOF_VOID_P EQUAL 8)
    set (TRIVOLT_WINDOWS_ARCHITECTURE x86_64)
else()
    set (TRIVOLT_WINDOWS_ARCHITECTURE x86)
endif()

add_test (NAME WindowsModule.FormatExportsImportsAndVersionResource
    COMMAND bash "${PROJECT_SOURCE_DIR}/tests/windows/check-module.sh"
        ${TRIVOLT_WINDOWS_ARCHITECTURE} "${CMAKE_OBJDUMP}" "$<TARGET_FILE:TrivoltVoskDistortion_VST3>")

# Needs a Linux build tree of the same sources: scripts/run-tests.sh passes its own through
# scripts/build-windows.sh --test.
set (TRIVOLT_LINUX_BUILD_DIR "" CACHE PATH "A Linux build of the plug-in and trivolt_state_exchange, for the state exchange test")

if (TRIVOLT_LINUX_BUILD_DIR)
    get_target_property (TRIVOLT_PRODUCT_NAME TrivoltVoskDistortion JUCE_PRODUCT_NAME)
    add_test (NAME WindowsModule.StateExchangeWithLinuxModule
        COMMAND bash "${PROJECT_SOURCE_DIR}/tests/windows/state-exchange.sh"
            "${TRIVOLT_LINUX_BUILD_DIR}/trivolt_state_exchange"
            "${TRIVOLT_LINUX_BUILD_DIR}/TrivoltVoskDistortion_artefacts/Release/VST3/${TRIVOLT_PRODUCT_NAME}.vst3"
            "$<TARGET_FILE:trivolt_state_exchange>"
            "$<TARGET_FILE:TrivoltVoskDistortion_VST3>"
            ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
