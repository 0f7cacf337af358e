#include "framework/AudioParameterFloatTrivoltValueText.h"

#include "framework/AudioParameterFloatTrivolt.h"
#include "framework/FixedPointText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace juce
{

namespace
{
    //==============================================================================
    // Numbers are written with std::to_chars, which rounds as printf does in the "C" locale but
    // never looks at the process locale: a host running with a decimal comma still gets "-8.1 dB".
    struct NumberFormat
    {
        int decimals;
        bool alwaysSigned; // printf's "+": a sign before zero and positive numbers too
    };

    constexpr NumberFormat noDecimals { 0, false };
    constexpr NumberFormat oneDecimal { 1, false };
    constexpr NumberFormat twoDecimals { 2, false };
    constexpr NumberFormat signedOneDecimal { 1, true };

    constexpr NumberFormat signedIfNegativeMinimum (NumberFormat format, float minimum) noexcept
    {
        return { format.decimals, minimum < 0.0f };
    }

    std::string withSign (std::string text, bool alwaysSigned)
    {
        if (alwaysSigned && ! text.empty() && text.front() != '-')
            text.insert (text.begin(), '+');

        return text;
    }

    std::string writeNumber (double value, NumberFormat format)
    {
        return withSign (formatFixedPoint (value, format.decimals), format.alwaysSigned);
    }

    std::string writeInteger (int value, bool alwaysSigned)
    {
        return withSign (std::to_string (value), alwaysSigned);
    }

    std::string withLabel (const std::string& number, const std::string& label)
    {
        return number + " " + label;
    }

    //==============================================================================
    /** Halves go away from zero. A value in 0..1 always lands well inside an int; anything else
        (a host may hand over a value that is not a number) is pinned instead of being left to an
        undefined conversion. */
    int roundHalfAwayFromZero (double value) noexcept
    {
        if (std::isnan (value))
            return 0;

        constexpr auto lowest = (double) std::numeric_limits<int>::min();
        constexpr auto highest = (double) std::numeric_limits<int>::max();
        return (int) std::clamp (std::round (value), lowest, highest);
    }

    bool roundsIntoInt (float value) noexcept
    {
        constexpr auto twoToThe31 = 2147483648.0f;
        return std::abs (value) < twoToThe31; // false for a value that is not a number
    }

    /** The point at x on the logarithmic scale from minimum to maximum, worked in single
        precision. A minimum or maximum of zero or below gives a value that is not a number. */
    float logarithmicInterpolation (float minimum, float maximum, float x) noexcept
    {
        const auto logMinimum = std::log (minimum);
        return std::exp (logMinimum + (std::log (maximum) - logMinimum) * x);
    }

    bool isZeroOrNotANumber (double value) noexcept
    {
        return value == 0.0 || std::isnan (value);
    }

    //==============================================================================
    struct DurationUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    constexpr std::array<DurationUnit, 8> durationUnits { {
        { 31536000.0, " year", " years" },
        { 2592000.0, " month", " months" },
        { 86400.0, " day", " days" },
        { 3600.0, " hour", " hours" },
        { 60.0, " minute", " minutes" },
        { 1.0, " sec", " sec" },
        { 0.001, " ms", " ms" },
        { 0.000001, " micros", " micros" },
    } };

    // Counts are cut, never rounded up: 119 seconds are 1 minute. A count too large for an int
    // is still written whole; anything under a microsecond (or not a number) is 0 micros.
    std::string durationText (double seconds)
    {
        for (const auto& unit : durationUnits)
        {
            const auto count = std::floor (seconds / unit.seconds);

            if (count >= 1.0)
                return writeNumber (count, noDecimals) + (count == 1.0 ? unit.singular : unit.plural);
        }

        return std::string ("0") + durationUnits.back().plural;
    }

    //==============================================================================
    std::string formatPercent (float x, const std::string& label)
    {
        const auto percent = 100.0f * x;
        return withLabel (writeInteger (roundHalfAwayFromZero (percent), false), label);
    }

    std::string formatCubic (float x, float minimum, float maximum, const std::string& label)
    {
        if (! (x > 0.0f))
            return "OFF";

        const auto range = maximum - minimum;
        const auto cube = (double) x * (double) x * (double) x;
        return withLabel (writeNumber ((double) minimum + (double) range * cube, signedOneDecimal), label);
    }

    /** Decibels of a cubed gain, gainAtFullScale being the linear gain at x = 1. */
    std::string formatCubedDecibels (float x, double gainAtFullScale, const std::string& label)
    {
        if (! (x > 0.0f))
            return "OFF";

        const auto gain = (double) x;
        const auto cube = gain * gain * gain;
        return withLabel (writeNumber (20.0 * std::log10 (gainAtFullScale * cube), signedOneDecimal), label);
    }

    /** The first band whose limit the frequency has not reached picks the format; at and above
        the limit belongs to the next band. */
    std::string formatLowFrequency (double frequency, const std::string& label)
    {
        if (frequency < 3.0)
            return withLabel (writeNumber (frequency, twoDecimals), label);

        if (frequency < 30.0)
            return withLabel (writeNumber (frequency, oneDecimal), label);

        return withLabel (writeNumber (frequency, noDecimals), label);
    }

    std::string formatLogarithmic (double value, const std::string& label)
    {
        if (isZeroOrNotANumber (value))
            return withLabel ("0", label);

        return formatLowFrequency (value, label);
    }

    std::string formatScaleToFifteen (float x, const std::string& label)
    {
        return withLabel (writeNumber (15.0f * x, signedOneDecimal), label);
    }

    std::string formatOctaves (float x, const std::string& label)
    {
        const auto square = x * x;
        return withLabel (writeNumber ((double) square * 4.9 + 0.1, oneDecimal), label);
    }

    std::string formatSignedLinear (float x, float minimum, float maximum, const std::string& label)
    {
        // A wide range shows whole steps, a narrow one tenths; a centred value drops its sign
        // and is padded to about the width of a signed one.
        constexpr auto widestRangeWithTenths = 11.0f;
        constexpr auto smallestShownTenth = 0.1f;

        const auto range = maximum - minimum;
        const auto value = range * x + minimum;

        if (range >= widestRangeWithTenths)
        {
            const auto whole = roundHalfAwayFromZero (value);
            return whole != 0 ? withLabel (writeInteger (whole, true), label) : withLabel ("  0", label);
        }

        if (std::abs (value) >= smallestShownTenth)
            return withLabel (writeNumber (value, signedOneDecimal), label);

        return withLabel ("  0.0", label);
    }

    double reciprocalOrZero (double value) noexcept
    {
        return value != 0.0 ? 1.0 / value : 0.0;
    }

    std::string formatRatio (float x, float minimum, float maximum, const std::string& label)
    {
        const auto atMinimum = reciprocalOrZero (minimum);
        const auto atMaximum = reciprocalOrZero (maximum);
        const auto root = std::sqrt (x);
        const auto ratio = reciprocalOrZero (atMinimum + (atMaximum - atMinimum) * (double) root);

        // The label follows a ratio directly ("4.0:1", "20:1").
        return writeNumber (ratio, ratio >= 10.0 ? noDecimals : oneDecimal) + label;
    }

    std::string formatTime (double seconds, const std::string& label)
    {
        return seconds > 0.0 ? durationText (seconds) : withLabel ("0", label);
    }

} // namespace

//==============================================================================
std::string formatFrequencyText (double frequency, const std::string& labelText)
{
    // Below 0.3 Hz a frequency reads better as its period.
    constexpr auto lowestShownFrequency = 0.3;
    constexpr auto highestPlainHertz = 1000.0;
    constexpr auto highestKiloWithDecimal = 19000.0;

    if (isZeroOrNotANumber (frequency))
        return withLabel ("0", labelText);

    if (frequency < lowestShownFrequency)
        return durationText (1.0 / frequency);

    if (frequency <= highestPlainHertz)
        return formatLowFrequency (frequency, labelText);

    const auto kilo = frequency * 0.001;
    const auto format = frequency <= highestKiloWithDecimal ? oneDecimal : noDecimals;
    return writeNumber (kilo, format) + " k" + labelText;
}

//==============================================================================
std::string AudioParameterFloatTrivolt::formatValue (float normalisedValue) const
{
    constexpr auto gainAtFullScaleToTen = 3.162278;  // +10 dB
    constexpr auto gainAtFullScaleToEighteen = 8.0;  // about +18 dB

    const auto x = normalisedValue;
    const auto labelText = unitLabel.toStdString();

    switch (unitType)
    {
        case 2: return formatPercent (x, labelText);
        case 3: return formatCubic (x, minValue, maxValue, labelText);
        case 4: return formatCubedDecibels (x, gainAtFullScaleToTen, labelText);
        case 5: return formatCubedDecibels (x, gainAtFullScaleToEighteen, labelText);
        case 6: return formatFrequencyText (logarithmicInterpolation (minValue, maxValue, x), labelText);
        case 7: return formatLogarithmic (logarithmicInterpolation (minValue, maxValue, x), labelText);
        case 8: return formatScaleToFifteen (x, labelText);
        case 9: return formatOctaves (x, labelText);
        case listUnitType: return formatListStep (x);
        case 11: return formatSignedLinear (x, minValue, maxValue, labelText);
        case 12: return formatRatio (x, minValue, maxValue, labelText);
        case 13: return formatTime (logarithmicInterpolation (minValue, maxValue, x), labelText);
        default: return formatLinear (x, labelText);
    }
}

std::string AudioParameterFloatTrivolt::formatListStep (float normalisedValue) const
{
    if (choiceNames.empty())
        return "Modes not set!";

    // Far outside 0..1, or not a number: no step, and so no name.
    if (stepCount > 1 && ! roundsIntoInt ((float) (stepCount - 1) * normalisedValue))
        return {};

    const auto index = getChoiceIndexForValue (normalisedValue);

    if (index < 0 || (size_t) index >= choiceNames.size())
        return {};

    return choiceNames[(size_t) index];
}

std::string AudioParameterFloatTrivolt::formatLinear (float normalisedValue,
                                                      const std::string& labelText) const
{
    constexpr auto wholeNumberUnitType = 1;
    constexpr auto largestMaximumWithDecimal = 29.0f;
    constexpr auto largestMaximumWithTwoDecimals = 2.9f;

    if (minValue == 0.0f && maxValue == 1.0f)
        return withLabel (writeNumber (convertFrom0to1 (normalisedValue), oneDecimal), labelText);

    const auto displayed = (maxValue - minValue) * normalisedValue + minValue;

    auto format = twoDecimals;

    if (unitType == wholeNumberUnitType || maxValue > largestMaximumWithDecimal)
        format = noDecimals;
    else if (maxValue > largestMaximumWithTwoDecimals)
        format = oneDecimal;

    return withLabel (writeNumber (displayed, signedIfNegativeMinimum (format, minValue)), labelText);
}

std::string AudioParameterFloatTrivolt::formatDuration (double seconds) const
{
    return durationText (seconds);
}

} // namespace juce
