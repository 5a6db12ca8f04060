#include "OtherWindows.h"

#include "OtherLookupWindow.h"
#include "WindowDirectory.h"

namespace mirulan::ui {

void addOtherWindows(WindowDirectory &directory)
{
    directory.add(WindowClass::Tqt, [] { return new Tqt; });
}

} // namespace mirulan::ui
