/*
 * Tells the window directory how to make each lookup window: one factory per WindowClass, which
 * does not run here but when the directory calls it, and which returns a new window without a
 * parent.
 */
#include "LookupWindows.h"

#include "AdvancedSearchWindow.h"
#include "CharacterWindow.h"
#include "FullTextWindow.h"
#include "HandwritingWindow.h"
#include "IdiomWindow.h"
#include "PinyinWindow.h"
#include "RadicalWindow.h"
#include "StrokeOrderWindow.h"
#include "WindowDirectory.h"
#include "WordWindow.h"

namespace mirulan::ui {

void addLookupWindows(WindowDirectory &directory)
{
    directory.add(WindowClass::Character, [] { return new CharacterWindow; });

    directory.add(WindowClass::Word, [] { return new WordWindow; });

    directory.add(WindowClass::Pinyin, [] { return new PinyinWindow; });

    directory.add(WindowClass::Radical, [] { return new RadicalWindow; });

    directory.add(WindowClass::Idiom, [] { return new IdiomWindow; });

    // The type has to match the key: IdiomWindow casts what it gets for AdvancedSearch without a
    // check.
    directory.add(WindowClass::AdvancedSearch, [] { return new AdvancedSearchWindow; });

    directory.add(WindowClass::FullText, [] { return new FullTextWindow; });

    directory.add(WindowClass::StrokeOrder, [] { return new StrokeOrderWindow; });

    // No recogniser is passed, so the window opens its own.
    directory.add(WindowClass::Handwriting, [] { return new HandwritingWindow; });
}

} // namespace mirulan::ui
