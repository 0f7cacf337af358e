# 32-bit Windows module, cross-built with Debian's MinGW-w64.
set (CMAKE_SYSTEM_PROCESSOR x86)
set (TRIVOLT_MINGW_TRIPLE i686-w64-mingw32)

# Debian's i686 GCC defaults to x87 maths, whose 80-bit intermediates change the audio and the
# restored parameter values (1.0 came back as 0.999999978) and on which the denormal guard has no
# effect. Hosts may call in with a 4-byte aligned stack, so SSE code must not assume 16 bytes.
set (CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set (CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")

include ("${CMAKE_CURRENT_LIST_DIR}/MinGWCommon.cmake")
