/*
 * Registers a factory for each of two window classes; a window is constructed only when its
 * factory is called.
 */
#include "OtherWindows.h"

#include "AppendixWindow.h"
#include "OtherLookupWindow.h"
#include "WindowDirectory.h"

namespace mirulan::ui {

void addOtherWindows(WindowDirectory &directory)
{
    directory.add(WindowClass::OtherLookups, [] { return new OtherLookupWindow; });
    directory.add(WindowClass::Appendix, [] { return new AppendixWindow; });
}

} // namespace mirulan::ui
