/*
 * Unit tests for a product's program list. A product with no programs added reports one "Default"
 * program; renaming it is ignored and selecting it loads nothing. Selecting a program records its
 * index at once, but its settings load only after the audio thread has taken up any pending
 * parameter update. Each load asks for a new update, so the next selection has to wait again, and
 * reselecting the program loaded last loads nothing. Program text is read as a settings element
 * through the state reader, and an index outside the list or text that cannot be parsed loads
 * nothing, yet later selections still work.
 */
#include "support/AudioBlocks.h"
#include "support/GenericTestProduct.h"
#include "support/StateChunks.h"

#include <gtest/gtest.h>

#include <climits>

using namespace trivolt::test;

namespace
{
/** A product with two programs that set "drive" apart from its initial value. */
struct TwoProgramProduct
{
    // Both programs give "drive" a value other than the initial one. Right after construction an
    // update is still pending, as the second test asserts, so a bare setCurrentProgram here would
    // only record the index.
    TwoProgramProduct()
    {
        product.addProgram ("Soft", R"(drive="0.2")");
        product.addProgram ("Hard", R"(drive="0.9" colour="red")");
    }

    /** Selects a program once the audio thread has taken up any pending update. */
    void selectWithUpdateTakenUp (int index)
    {
        // Running one sample lets the audio thread take up the pending update. Without it, the
        // selection that follows only records the index and loads nothing.
        runOneSample (product);
        product.setCurrentProgram (index);
    }

    GenericTestProduct product;
};
} // namespace

//==============================================================================
TEST (ProgramList, FrameworkAloneOffersOneDefaultProgramThatLoadsNothing)
{
    GenericTestProduct product;

    EXPECT_EQ (product.getCurrentProgram(), 0);
    // Nothing has been added yet, so the list is empty even though the count below reports one
    // program.
    EXPECT_TRUE (product.programs.empty());

    EXPECT_EQ (product.getNumPrograms(), 1);
    EXPECT_EQ (product.getProgramName (0), "Default");

    // The update is taken up first, so a selection that could load would load here. Nothing loads
    // and no new update is requested, which shows the default program carries no settings.
    runOneSample (product);
    product.setCurrentProgram (0);

    EXPECT_EQ (product.currentProgram, 0);
    EXPECT_TRUE (product.loadedChunks.empty());
    EXPECT_FALSE (product.parametersChanged.load());

    // Renaming the default program neither changes the name read back nor adds a second program to
    // the count.
    product.changeProgramName (0, "Renamed");
    EXPECT_EQ (product.getProgramName (0), "Default");
    EXPECT_EQ (product.getNumPrograms(), 1);

    // On a fresh product the rename is the first call on the list. Afterwards the list holds one
    // entry, and its name still reads back as "Default".
    GenericTestProduct renamedFirst;
    renamedFirst.changeProgramName (0, "Renamed");
    EXPECT_EQ (renamedFirst.getProgramName (0), "Default");
    EXPECT_EQ (renamedFirst.programs.size(), 1u);
}

TEST (ProgramList, SelectionOnlyStoresTheIndexWhileAnUpdateIsPending)
{
    TwoProgramProduct fixture;
    auto& product = fixture.product;
    // This is the precondition for the rest of the test: an update is still pending after setup,
    // so the next selection can only record its index.
    ASSERT_TRUE (product.parametersChanged.load());

    product.setCurrentProgram (1);

    EXPECT_EQ (product.getCurrentProgram(), 1);
    EXPECT_TRUE (product.loadedChunks.empty());
    EXPECT_FLOAT_EQ (product.valueOf ("drive"), GenericTestProduct::initialValue);
    // lastLoadedProgram stays at -1 until a program has loaded.
    EXPECT_EQ (product.lastLoadedProgram, -1);

    // Once the update is taken up, the same index loads; the load requests an update itself,
    // so the next selection waits again.
    fixture.selectWithUpdateTakenUp (1);

    EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.9f);
    EXPECT_EQ (product.lastLoadedProgram, 1);
    EXPECT_TRUE (product.parametersChanged.load());

    // The load above set parametersChanged again, so this selection only records index 0. "drive"
    // keeps Hard's 0.9, and there is still only one loaded chunk.
    product.setCurrentProgram (0);

    EXPECT_EQ (product.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.9f);
    EXPECT_EQ (product.loadedChunks.size(), 1u);
}

TEST (ProgramList, TheProgramLoadedLastIsNotLoadedAgain)
{
    // index is the program to select, loads says whether that selection loads its chunk, and
    // driveAfter is the value "drive" should then have.
    struct Step
    {
        int index;
        bool loads;
        float driveAfter;
    };

    // Trace: selecting 1 loads Hard (0.9). Selecting 1 again loads nothing, so the hand-set 0.6
    // survives. Selecting 0 loads Soft (0.2), reselecting 0 leaves 0.6, and moving back to 1 loads
    // Hard again.
    const Step steps[] {
        { 1, true, 0.9f },
        { 1, false, 0.9f },
        { 0, true, 0.2f },
        { 0, false, 0.2f },
        { 1, true, 0.9f },
    };

    TwoProgramProduct fixture;
    auto& product = fixture.product;
    size_t loads = 0;

    for (const auto& step : steps)
    {
        SCOPED_TRACE (testing::Message() << "step to " << step.index << " after " << loads << " loads");

        // A change made by hand between two selections is not undone by reselecting.
        product.setValueOf ("drive", 0.6f);
        fixture.selectWithUpdateTakenUp (step.index);

        if (step.loads)
            ++loads;

        EXPECT_EQ (product.loadedChunks.size(), loads);
        EXPECT_EQ (product.getCurrentProgram(), step.index);
        // When nothing loads, the 0.6 set by hand at the start of the step is what remains.
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), step.loads ? step.driveAfter : 0.6f);
    }
}

TEST (ProgramList, ProgramTextIsLoadedAsASettingsElementThroughTheStateReader)
{
    TwoProgramProduct fixture;
    auto& product = fixture.product;
    // The empty-text program becomes index 2, after Soft and Hard.
    product.addProgram ("Empty", "");
    // "tone" is in neither program, so this hand-set value shows that parameters a program leaves
    // out keep their values.
    product.setValueOf ("tone", 0.3f);

    fixture.selectWithUpdateTakenUp (1);

    ASSERT_EQ (product.loadedChunks.size(), 1u);
    const auto hard = elementOf (product.loadedChunks.back());
    ASSERT_NE (hard, nullptr);
    EXPECT_EQ (hard->getTagName(), "settings");
    // Hard's text carries two attributes, drive and colour, and both are copied onto the element.
    EXPECT_EQ (hard->getNumAttributes(), 2);

    // After Hard loads, the saved state writes drive with four decimals and keeps the colour
    // attribute as well.
    const auto saved = saveSettings (product);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("drive"), "0.9000");
    EXPECT_EQ (saved->getStringAttribute ("colour"), "red");

    // Selecting the empty program yields a settings element with no attributes and no children.
    fixture.selectWithUpdateTakenUp (2);

    ASSERT_EQ (product.loadedChunks.size(), 2u);
    const auto empty = elementOf (product.loadedChunks.back());
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getTagName(), "settings");
    EXPECT_EQ (empty->getNumAttributes(), 0);
    EXPECT_EQ (empty->getNumChildElements(), 0);

    // An empty program keeps every parameter but forgets the attributes of the last one.
    EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.9f);
    EXPECT_FLOAT_EQ (product.valueOf ("tone"), 0.3f);
    EXPECT_TRUE (product.extraStateValues.empty());
}

TEST (ProgramList, IndicesOutsideTheListAndBrokenProgramTextsLoadNothing)
{
    // Each index lies outside the three-program list, ranging from one step past either end out to
    // the int extremes.
    const int outsideIndices[] { -1, 3, 100, INT_MAX, INT_MIN };

    for (const auto index : outsideIndices)
    {
        SCOPED_TRACE (index);
        TwoProgramProduct fixture;
        auto& product = fixture.product;
        product.addProgram ("Third", R"(drive="0.4")");

        fixture.selectWithUpdateTakenUp (index);

        // The out-of-range index is still recorded as current, while its name reads back empty and
        // nothing loads.
        EXPECT_EQ (product.getCurrentProgram(), index);
        EXPECT_TRUE (product.loadedChunks.empty());
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), GenericTestProduct::initialValue);
        EXPECT_EQ (product.getProgramName (index), "");

        // A valid selection made afterwards still loads, so the bad index left the list usable.
        fixture.selectWithUpdateTakenUp (2);
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.4f);
    }

    // None of these texts parses as an attribute list: one has an unterminated quote, and the
    // others are stray brackets or a bare ampersand.
    const char* brokenTexts[] { R"(drive="0.7)", "><", "&", "<" };

    for (const auto* text : brokenTexts)
    {
        SCOPED_TRACE (text);
        TwoProgramProduct fixture;
        auto& product = fixture.product;
        product.addProgram ("Broken", text);

        // The take-up runs first, so the broken program is selected at a point where a valid one
        // would load.
        fixture.selectWithUpdateTakenUp (2);

        EXPECT_EQ (product.getCurrentProgram(), 2);
        EXPECT_TRUE (product.loadedChunks.empty());
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), GenericTestProduct::initialValue);

        // Soft still loads after the broken program, so the failed parse left nothing behind that
        // blocks later loads.
        fixture.selectWithUpdateTakenUp (0);
        EXPECT_FLOAT_EQ (product.valueOf ("drive"), 0.2f);
    }
}
