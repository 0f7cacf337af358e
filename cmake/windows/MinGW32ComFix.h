#pragma once

/*  Force-included into JUCE's juce_gui_basics.cpp by the 32-bit MinGW build only.

    For 32-bit MinGW, JUCE 7.0.5's juce_win32_ComSmartPtr.h swaps MinGW's own __uuidof for a
    substitute built on a UUIDGetter template, and makes JUCE_COMCLASS specialise that template
    wherever the interface is declared. In juce_gui_basics that breaks three ways: interfaces
    declared inside juce::ComTypes specialise the template from the wrong namespace (an error);
    MinGW's IID_PPV_ARGS hands the substitute an expression where it takes only a type; and any
    interface that JUCE never registered (IRawElementProviderSimple, the DXGI ones) silently
    yields GUID_NULL. 64-bit MinGW never takes that path and works with MinGW's __uuidof, whose
    GUIDs come from the Windows headers and from JUCE's own __CRT_UUID_DECL lists.

    So juce_core.h is read first, with the substitute as JUCE sets it, and then MinGW's __uuidof
    and the plain JUCE_COMCLASS are put back for the rest of the unit. Templates in juce_core.h
    that were already written against UUIDGetter are sent on to MinGW's __mingw_uuidof: an
    interface without a registered GUID then fails to link instead of asking Windows for
    GUID_NULL.
*/

// What juce_gui_basics.cpp asks of juce_core.h (the same definitions it makes itself), since
// juce_core.h is read only once.
#define JUCE_CORE_INCLUDE_OBJC_HELPERS 1
#define JUCE_CORE_INCLUDE_COM_SMART_PTR 1
#define JUCE_CORE_INCLUDE_JNI_HELPERS 1
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1

#include <juce_core/juce_core.h>

#if JUCE_MINGW && JUCE_32BIT

 #undef __uuidof
 #define __uuidof(type) __mingw_uuidof<__typeof (type)>()

 #undef JUCE_COMCLASS
 #define JUCE_COMCLASS(name, guid) struct name

namespace juce
{

// More specialised than UUIDGetter's unconstrained primary template, less than JUCE's explicit
// IUnknown one. Constrained partial specialisations need -fconcepts before C++20.
template <typename Interface>
    requires (sizeof (Interface) > 0)
struct UUIDGetter<Interface>
{
    static CLSID get() { return __mingw_uuidof<Interface>(); }
};

} // namespace juce

#endif
