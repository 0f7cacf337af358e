# The state fuzzer: a configuration of its own, built with clang, in which the shared code (JUCE
# included) carries libFuzzer's coverage instrumentation. Configure it together with
# -DTRIVOLT_SANITIZER=address so that every finding is also checked by ASan and UBSan;
# scripts/run-fuzz.sh does both.
option (TRIVOLT_FUZZ "Build the libFuzzer state fuzzer (clang only)" OFF)

if (TRIVOLT_FUZZ)
    if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message (FATAL_ERROR "TRIVOLT_FUZZ needs clang (configure with CC=clang CXX=clang++)")
    endif()

    target_compile_options (TrivoltVoskDistortion PRIVATE -fsanitize=fuzzer-no-link)

    # Both programs compile JUCE's VST3 client in, so that the fuzzer reaches the state reader
    # through the component's setState as a host does.
    add_executable (trivolt_state_fuzzer tests/fuzz/StateFuzzer.cpp)
    trivolt_link_shared_code (trivolt_state_fuzzer)
    trivolt_use_strict_warnings (trivolt_state_fuzzer)
    trivolt_compile_patched_vst3_client (trivolt_state_fuzzer)
    target_compile_options (trivolt_state_fuzzer PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options (trivolt_state_fuzzer PRIVATE -fsanitize=fuzzer)

    # Writes the seed corpus (chunks the processor and the component save); it needs the coverage
    # callbacks the instrumented library calls, but not libFuzzer's main.
    add_executable (trivolt_state_seed_writer tests/fuzz/StateSeedWriter.cpp)
    trivolt_link_shared_code (trivolt_state_seed_writer)
    trivolt_use_strict_warnings (trivolt_state_seed_writer)
    target_include_directories (trivolt_state_seed_writer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    trivolt_compile_patched_vst3_client (trivolt_state_seed_writer)
    target_link_options (trivolt_state_seed_writer PRIVATE -fsanitize=fuzzer-no-link)
endif()
