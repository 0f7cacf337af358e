#pragma once

#include <string>

namespace juce
{

/** The current time in UTC as "%FT%TZ", e.g. 2026-12-14T09:37:42Z, independent of the locale. */
std::string formatCurrentUtcTime();

} // namespace juce
