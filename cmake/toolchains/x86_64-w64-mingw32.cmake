# 64-bit Windows module, cross-built with Debian's MinGW-w64.
set (CMAKE_SYSTEM_PROCESSOR x86_64)
set (TRIVOLT_MINGW_TRIPLE x86_64-w64-mingw32)

include ("${CMAKE_CURRENT_LIST_DIR}/MinGWCommon.cmake")
