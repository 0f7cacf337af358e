/*
 * Checks the editor's geometry: it opens as a 410 px square, stays within 250 to 720 px, turns any
 * size it is given into a square whose side is the integer mean of the two sides, and places seven
 * knobs and their caption strips by that side. Knobs finds each knob by its bound parameter, so
 * places can be checked knob by knob. SizeSettingWrapper sets the editor's bounds without asking
 * its constrainer, to show that the editor squares itself at once but reports the square to its
 * parent only after queued messages run. The constrainer is tested separately, since a corner grip
 * or host asks it before resizing.
 */
#include "support/EditorTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <vector>

using trivolt::test::createProductEditor;
using trivolt::test::findKnob;
using trivolt::test::runMessagesPostedSoFar;

namespace
{
    using Rect = juce::Rectangle<int>;

    // Expected bounds of the seven knobs, in the field order the aggregate initialisers below rely
    // on.
    struct KnobPlaces
    {
        Rect inputGain, amount, mode, lowCut, cannon, oversampling, highCut;
    };

    /** The editor's knobs by the parameter they are bound to. */
    struct Knobs
    {
        // findKnob gives nullptr for a parameter with no knob, so allFound must be checked before
        // any pointer is used; the cannon place is bound to the tweak parameter and the
        // oversampling place to quality.
        Knobs (MainAudioProcessor& processor, MainAudioProcessorEditor& editor)
            : inputGain (findKnob (editor, processor.inputGainParameter)),
              amount (findKnob (editor, processor.amountParameter)),
              mode (findKnob (editor, processor.modeParameter)),
              lowCut (findKnob (editor, processor.lowCutParameter)),
              cannon (findKnob (editor, processor.tweakParameter)),
              oversampling (findKnob (editor, processor.qualityParameter)),
              highCut (findKnob (editor, processor.highCutParameter))
        {
        }

        bool allFound() const
        {
            for (auto* knob : { inputGain, amount, mode, lowCut, cannon, oversampling, highCut })
                if (knob == nullptr)
                    return false;
            return true;
        }

        // Non-owning pointers into the editor's children, valid only while the editor lives.
        ParameterSlider *inputGain, *amount, *mode, *lowCut, *cannon, *oversampling, *highCut;
    };

    // Each mismatch is labelled with the case name and the knob, so a failure shows which place
    // moved.
    void expectPlaces (const Knobs& knobs, const KnobPlaces& places, const char* name)
    {
        EXPECT_EQ (knobs.inputGain->getBounds(), places.inputGain) << name << ": input gain";
        EXPECT_EQ (knobs.amount->getBounds(), places.amount) << name << ": amount";
        EXPECT_EQ (knobs.mode->getBounds(), places.mode) << name << ": mode";
        EXPECT_EQ (knobs.lowCut->getBounds(), places.lowCut) << name << ": low cut";
        EXPECT_EQ (knobs.cannon->getBounds(), places.cannon) << name << ": cannon";
        EXPECT_EQ (knobs.oversampling->getBounds(), places.oversampling) << name << ": oversampling";
        EXPECT_EQ (knobs.highCut->getBounds(), places.highCut) << name << ": high cut";
    }
    /** A plug-in wrapper's way with its editor, as JUCE 7's VST3 client has it: it gives the
        editor its own size without asking the editor's constrainer, does not listen to the editor
        while it does so, and takes every later change of the editor's size to the host. */
    class SizeSettingWrapper final : public juce::Component
    {
    public:
        explicit SizeSettingWrapper (juce::Component& editorToHold) : editor (editorToHold)
        {
            addAndMakeVisible (editor);
        }

        // Detaches the editor, which the test owns and which outlives the wrapper.
        ~SizeSettingWrapper() override { removeChildComponent (&editor); }

        void resized() override
        {
            // The flag is raised only for this call, so the resize the wrapper makes itself is not
            // recorded.
            const juce::ScopedValueSetter<bool> resizing (resizingEditor, true);
            editor.setBounds (getLocalBounds());
        }

        void childBoundsChanged (juce::Component* child) override
        {
            // Any size change the editor makes outside resized, such as a later squaring, is
            // recorded as taken to the host.
            if (! resizingEditor)
                sizesTakenToTheHost.push_back (child->getBounds());
        }

        std::vector<Rect> sizesTakenToTheHost;

    private:
        juce::Component& editor;
        bool resizingEditor = false;
    };
} // namespace

//==============================================================================
TEST (EditorLayout, OpensSquareAt410AndKeepsWithin250To720)
{
    MainAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 410, 410));
    EXPECT_TRUE (editor->isResizable());

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 250);
    EXPECT_EQ (constrainer->getMinimumHeight(), 250);
    EXPECT_EQ (constrainer->getMaximumWidth(), 720);
    EXPECT_EQ (constrainer->getMaximumHeight(), 720);

    // The corner grip is there besides the seven knobs, all of them visible before the first paint.
    int knobs = 0, grips = 0;
    // Counts direct children by type; the grip is counted apart from the knobs.
    for (auto* child : editor->getChildren())
    {
        if (auto* knob = dynamic_cast<ParameterSlider*> (child))
        {
            ++knobs;
            EXPECT_TRUE (knob->isVisible());
            EXPECT_NE (knob->parameter, nullptr);
        }
        grips += dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ (knobs, 7);
    EXPECT_EQ (grips, 1);
}

TEST (EditorLayout, KnobsLieWhereTheWindowSizeDictates)
{
    struct Case
    {
        const char* name;
        int width, height;
        Rect window;
        KnobPlaces places;
    };

    // At 450 px the side knobs are 128 px and the mode knob 171 px, with a 15 px left margin and
    // the top row at y 60; the oversampling knob is 10 px smaller and inset 5 px within the cannon
    // place.
    const KnobPlaces placesAt450 { { 15, 60, 128, 128 },  { 306, 60, 128, 128 },   { 139, 60, 171, 171 },
                                   { 15, 306, 128, 128 }, { 160, 306, 128, 128 }, { 165, 311, 118, 118 },
                                   { 306, 306, 128, 128 } };

    // Across these cases a side knob is about 0.285 of the side (410 → 117, 250 → 71), the mode
    // knob about 0.38 (410 → 156), and the right column starts at side − 16 − knob, so 410 − 16 −
    // 117 = 277.
    const Case cases[] {
        { "410", 410, 410, { 0, 0, 410, 410 },
          { { 15, 60, 117, 117 }, { 277, 60, 117, 117 }, { 126, 60, 156, 156 }, { 15, 277, 117, 117 },
            { 146, 277, 117, 117 }, { 151, 282, 107, 107 }, { 277, 277, 117, 117 } } },
        { "250", 250, 250, { 0, 0, 250, 250 },
          { { 15, 60, 71, 71 }, { 163, 60, 71, 71 }, { 77, 60, 95, 95 }, { 15, 163, 71, 71 },
            { 89, 163, 71, 71 }, { 94, 168, 61, 61 }, { 163, 163, 71, 71 } } },
        { "720", 720, 720, { 0, 0, 720, 720 },
          { { 15, 60, 205, 205 }, { 499, 60, 205, 205 }, { 222, 60, 274, 274 }, { 15, 499, 205, 205 },
            { 257, 499, 205, 205 }, { 262, 504, 195, 195 }, { 499, 499, 205, 205 } } },
        { "500 x 400 squares to 450", 500, 400, { 0, 0, 450, 450 }, placesAt450 },
        { "501 x 400: the halved sum is cut to 450", 501, 400, { 0, 0, 450, 450 }, placesAt450 },
        { "400 x 500 squares to 450 too", 400, 500, { 0, 0, 450, 450 }, placesAt450 },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);
        const Knobs knobs (processor, *editor);
        ASSERT_TRUE (knobs.allFound());

        // A non-square size is averaged: 500 and 400 give 450, and 501 and 400 give 450.5, cut to
        // 450.
        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getBounds(), c.window) << c.name;
        expectPlaces (knobs, c.places, c.name);
    }
}

TEST (EditorLayout, SquaringKeepsTheTopLeftCorner)
{
    MainAudioProcessor processor;
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);

    // The square keeps the top-left corner at x 30, y 40.
    editor->setBounds (30, 40, 500, 400);
    EXPECT_EQ (editor->getBounds(), Rect (30, 40, 450, 450));

    // The squaring step does not consult the limits; the mean of two allowed sides is allowed.
    editor->setBounds (0, 0, 250, 720);
    // 250 and 720 average to 485.
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 485, 485));
}

TEST (EditorLayout, AWrapperThatSetsAShapeWithoutAskingIsToldTheSquareOnceItsResizeIsOver)
{
    // Without a word after the wrapper's resize, the host's frame would keep the shape it set
    // around a square editor.
    struct Case
    {
        const char* name;
        Rect setByTheWrapper;
        Rect editor;
        std::vector<Rect> takenToTheHost;
    };

    // 100 × 900 averages to 500; 600 × 600 is already square, so nothing reaches the host.
    const Case cases[] {
        { "500 x 400", { 0, 0, 500, 400 }, { 0, 0, 450, 450 }, { { 0, 0, 450, 450 } } },
        { "100 x 900", { 0, 0, 100, 900 }, { 0, 0, 500, 500 }, { { 0, 0, 500, 500 } } },
        { "600 x 600 needs no word", { 0, 0, 600, 600 }, { 0, 0, 600, 600 }, {} },
    };

    for (const auto& c : cases)
    {
        MainAudioProcessor processor;
        auto editor = createProductEditor (processor);
        ASSERT_NE (editor, nullptr);
        SizeSettingWrapper wrapper (*editor);

        // The editor squares itself during this call, but the wrapper's flag keeps that out of the
        // host record.
        wrapper.setBounds (c.setByTheWrapper);
        EXPECT_EQ (editor->getBounds(), c.editor) << c.name << ": the editor squares itself at once";
        EXPECT_TRUE (wrapper.sizesTakenToTheHost.empty()) << c.name << ": during the resize, nothing is heard";

        // Running the queued messages lets the editor announce its square again; each case expects
        // exactly one announcement, or none when no squaring was needed.
        ASSERT_TRUE (runMessagesPostedSoFar());
        EXPECT_EQ (wrapper.sizesTakenToTheHost, c.takenToTheHost) << c.name;
    }
}

TEST (EditorLayout, ItsConstrainerAnswersAProposedSizeWithTheSquareTheEditorWouldTake)
{
    MainAudioProcessor processor;
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);

    struct Case
    {
        const char* name;
        Rect previous, proposed;
        bool stretchingTopLeft;
        Rect answer;
    };

    const Rect opened { 0, 0, 410, 410 };

    // Each side is clamped to 250..720 before averaging: 1000 × 200 becomes 720 × 250, with mean
    // 485, and 900 × 900 clamps to 720.
    const Case cases[] {
        { "500 x 400", opened, { 0, 0, 500, 400 }, false, { 0, 0, 450, 450 } },
        { "501 x 400: the halved sum is cut", opened, { 0, 0, 501, 400 }, false, { 0, 0, 450, 450 } },
        { "400 x 500", opened, { 0, 0, 400, 500 }, false, { 0, 0, 450, 450 } },
        { "1000 x 200: each side is limited first", opened, { 0, 0, 1000, 200 }, false, { 0, 0, 485, 485 } },
        { "100 x 900", opened, { 0, 0, 100, 900 }, false, { 0, 0, 485, 485 } },
        { "900 x 900", opened, { 0, 0, 900, 900 }, false, { 0, 0, 720, 720 } },
        { "100 x 100", opened, { 0, 0, 100, 100 }, false, { 0, 0, 250, 250 } },
        { "600 x 600 is kept", opened, { 0, 0, 600, 600 }, false, { 0, 0, 600, 600 } },
        { "dragged by the top left corner, the bottom right corner stays",
          { 200, 100, 400, 350 }, { 100, 50, 500, 400 }, true, { 150, 0, 450, 450 } },
    };

    for (const auto& c : cases)
    {
        auto bounds = c.proposed;
        // The four flags are stretching top, left, bottom and right; in the top-left drag the
        // previous bottom right (600, 450) stays put and the 450 square grows up and left from it,
        // to x 150, y 0.
        constrainer->checkBounds (bounds, c.previous, {}, c.stretchingTopLeft, c.stretchingTopLeft, ! c.stretchingTopLeft, ! c.stretchingTopLeft);
        EXPECT_EQ (bounds, c.answer) << c.name;
    }

    // The corner grip goes through the constrainer, so the editor never has to square its size.
    constrainer->setBoundsForComponent (editor.get(), Rect (0, 0, 1000, 200), false, false, true, true);
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 485, 485));
}

TEST (EditorLayout, CaptionsSitInAStripAboveEachKnob)
{
    MainAudioProcessor processor;
    auto editor = createProductEditor (processor);
    ASSERT_NE (editor, nullptr);
    const Knobs knobs (processor, *editor);
    ASSERT_TRUE (knobs.allFound());

    struct Case
    {
        const char* name;
        ParameterSlider* knob;
        Rect caption;
    };

    // Each caption is a 16 px strip 15 px above its knob, with the knob's x and width, so knobs at
    // y 60 get captions at y 45; the Cannon and Oversampling strips overlap because those knobs
    // share a place.
    const Case cases[] {
        { "Input gain", knobs.inputGain, { 15, 45, 117, 16 } },
        { "Amount", knobs.amount, { 277, 45, 117, 16 } },
        { "Mode", knobs.mode, { 126, 45, 156, 16 } },
        { "Low cut", knobs.lowCut, { 15, 262, 117, 16 } },
        { "High cut", knobs.highCut, { 277, 262, 117, 16 } },
        { "Cannon", knobs.cannon, { 146, 262, 117, 16 } },
        { "Oversampling", knobs.oversampling, { 151, 267, 107, 16 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (editor->getCaptionBounds (*c.knob), c.caption) << c.name;
}
