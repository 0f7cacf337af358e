/*
 * Reads a window's pixels back from the X server so tests can check what is really on screen. On
 * Linux and BSD, grabWindowFromScreen uses a lazily built Xlib singleton with its own display
 * connection. It asks XGetImage for the window's area as a ZPixmap and turns each pixel into RGB
 * by scaling each colour component under its mask to 0 to 255. Any missing piece (library,
 * display, function or peer) yields an invalid image. Other platforms get a stub that always
 * returns an invalid image.
 */
#include "support/X11Screen.h"

#if JUCE_LINUX || JUCE_BSD

// Xlib's macros (None, Bool, Status...) stay inside this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dlfcn.h>

namespace trivolt::test
{

namespace
{
    /** Xlib, reached through dlopen like JUCE itself does, with a connection of its own so that
        reading the screen never disturbs the connection JUCE draws through. */
    class Xlib
    {
    public:
        // If libX11 cannot be loaded, every member stays null, and grabWindowFromScreen returns an
        // empty image.
        Xlib() : library (dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL))
        {
            if (library == nullptr)
                return;

            getImage = reinterpret_cast<decltype (&XGetImage)> (dlsym (library, "XGetImage"));
            closeDisplay = reinterpret_cast<decltype (&XCloseDisplay)> (dlsym (library, "XCloseDisplay"));

            // Passing nullptr makes Xlib connect to the display named by the DISPLAY environment
            // variable.
            if (auto openDisplay = reinterpret_cast<decltype (&XOpenDisplay)> (dlsym (library, "XOpenDisplay")))
                display = openDisplay (nullptr);
        }

        // Runs at static destruction; the connection is closed only if both it and XCloseDisplay
        // were found.
        ~Xlib()
        {
            if (display != nullptr && closeDisplay != nullptr)
                closeDisplay (display);
        }

        static Xlib& get()
        {
            // A function-local static, so it is built on the first grab and shared by all later
            // ones.
            static Xlib xlib;
            return xlib;
        }

        void* library = nullptr;
        Display* display = nullptr;
        decltype (&XGetImage) getImage = nullptr;
        decltype (&XCloseDisplay) closeDisplay = nullptr;
    };

    /** The 8-bit value of a colour component that a TrueColor pixel holds under a mask. */
    juce::uint8 componentOf (unsigned long pixel, unsigned long mask)
    {
        // A zero mask would make the shift loop below run forever, so it yields 0 first.
        if (mask == 0)
            return 0;

        // Finds the mask's lowest set bit. For a 5-bit red mask 0xF800 the shift is 11.
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        // Scales the field to 0 to 255. With mask 0xF800, maximum is 31, so a field of 31 gives
        // 255 and a field of 16 gives 16 * 255 / 31 = 131.
        return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
    }
} // namespace

//==============================================================================
juce::Image grabWindowFromScreen (const juce::Component& window)
{
    auto& xlib = Xlib::get();
    auto* peer = window.getPeer();

    // A window not yet on screen has no peer, and so no X window to read.
    if (xlib.display == nullptr || xlib.getImage == nullptr || peer == nullptr)
        return {};

    const auto width = window.getWidth();
    const auto height = window.getHeight();
    // On X the peer's native handle is the X window ID.
    const auto windowId = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    // Captures the window's own area from (0, 0), including child windows of other programs
    // embedded in it.
    auto* image = xlib.getImage (xlib.display, windowId, 0, 0, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    // RGB with no clearing, because the loop writes every pixel.
    juce::Image picture (juce::Image::RGB, width, height, false);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // XGetPixel and XDestroyImage are Xutil macros that call through the image's own
            // function table, so they need no symbol from the dlopen'd library.
            const auto pixel = XGetPixel (image, x, y);
            picture.setPixelAt (x,
                                y,
                                juce::Colour (componentOf (pixel, image->red_mask),
                                              componentOf (pixel, image->green_mask),
                                              componentOf (pixel, image->blue_mask)));
        }

    XDestroyImage (image);
    return picture;
}

} // namespace trivolt::test

#else

namespace trivolt::test
{

// Without X there is nothing to read; screenCanBeRead is false here, so tests can skip.
juce::Image grabWindowFromScreen (const juce::Component&)
{
    return {};
}

} // namespace trivolt::test

#endif
