# A compiler cache, where one is installed, makes every build after the first cheap: the test
# command compiles JUCE in several configurations, and each of them is the same from run to run.
if (NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program (TRIVOLT_CCACHE ccache)

    if (TRIVOLT_CCACHE)
        set (CMAKE_C_COMPILER_LAUNCHER "${TRIVOLT_CCACHE}")
        set (CMAKE_CXX_COMPILER_LAUNCHER "${TRIVOLT_CCACHE}")
    endif()
endif()
