/*
 * Registers a maker for each of two window classes; every call of a maker creates a new,
 * parentless window.
 */
#include "OtherWindows.h"

#include "AppendixWindow.h"
#include "OtherLookupWindow.h"
#include "WindowDirectory.h"

namespace mirulan::ui {

void addOtherWindows(WindowDirectory &directory)
{
    directory.add(WindowClass::Tqt, [] { return new Tqt; });
    directory.add(WindowClass::Tfulu, [] { return new Tfulu; });
}

} // namespace mirulan::ui
