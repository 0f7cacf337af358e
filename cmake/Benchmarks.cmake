# Processing benchmarks on Google Benchmark. Built by default so that CI keeps them compiling;
# nothing runs them automatically: timings belong to a quiet machine, not to the test suite.
option (TRIVOLT_BUILD_BENCHMARKS "Build the processing benchmarks" ON)

if (TRIVOLT_BUILD_BENCHMARKS)
    find_package (benchmark REQUIRED)

    add_executable (trivolt_benchmarks benchmarks/ProcessBlockBenchmarks.cpp benchmarks/DenormalBenchmarks.cpp)
    trivolt_link_shared_code (trivolt_benchmarks)
    trivolt_use_strict_warnings (trivolt_benchmarks)
    # The test suite's parameter helpers (tests/support) set the modes and factors.
    target_include_directories (trivolt_benchmarks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    target_link_libraries (trivolt_benchmarks PRIVATE benchmark::benchmark)
endif()
