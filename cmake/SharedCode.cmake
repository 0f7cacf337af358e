# Lets a test, benchmark or tool link the plug-in's shared code library without compiling JUCE
# again: the library keeps JUCE's modules private (as JUCE's own plug-in wrappers expect), so a
# consumer takes over its include directories and JUCE definitions explicitly.
function (trivolt_link_shared_code target)
    target_include_directories (${target} PRIVATE
        $<TARGET_PROPERTY:TrivoltVoskDistortion,INCLUDE_DIRECTORIES>)
    target_compile_definitions (${target} PRIVATE
        $<TARGET_PROPERTY:TrivoltVoskDistortion,COMPILE_DEFINITIONS>)
    target_link_libraries (${target} PRIVATE TrivoltVoskDistortion)
endfunction()
