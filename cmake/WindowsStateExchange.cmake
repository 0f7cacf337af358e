# The host program with which the Windows tests carry a saved state between the Windows and the
# Linux module (tests/windows/state-exchange.sh): the Linux build makes the Linux side of it.
add_executable (trivolt_state_exchange tests/windows/StateExchange.cpp)
trivolt_link_vst3_host (trivolt_state_exchange)
trivolt_use_strict_warnings (trivolt_state_exchange)
