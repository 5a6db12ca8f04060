/*
 * Hands the directory one factory per lookup window class. Each factory is a lambda that news a
 * window without a parent, so the window is constructed when the lambda is called and passing it
 * in constructs nothing by itself.
 */
#include "LookupWindows.h"

#include "AdvancedSearchWindow.h"
#include "CharacterWindow.h"
#include "FullTextWindow.h"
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

    directory.add(WindowClass::Tqwjs, [] { return new Tqwjs; });
}

} // namespace mirulan::ui
