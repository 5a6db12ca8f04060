#include "LookupWindows.h"

#include "AdvancedSearchWindow.h"
#include "CharacterWindow.h"
#include "IdiomWindow.h"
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

    directory.add(WindowClass::Tchengyu, [] { return new Tchengyu; });

    directory.add(WindowClass::Tgjss, [] { return new Tgjss; });

    // Tqwjs: one line, as above.
}

} // namespace mirulan::ui
