#include "LookupWindows.h"

#include "CharacterWindow.h"
#include "PinyinWindow.h"
#include "RadicalWindow.h"
#include "WindowDirectory.h"
#include "WordWindow.h"

namespace mirulan::ui {

void addLookupWindows(WindowDirectory &directory)
{
    directory.add(WindowClass::TSinger, [] { return new TSinger; });

    directory.add(WindowClass::Tword, [] { return new Tword; });

    directory.add(WindowClass::Tpinyin, [] { return new Tpinyin; });

    directory.add(WindowClass::Tbushou, [] { return new Tbushou; });

    // Tchengyu, Tgjss, Tqwjs: one line each, as above.
}

} // namespace mirulan::ui
