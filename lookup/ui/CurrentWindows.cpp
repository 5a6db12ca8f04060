/*
 * Finds the newest character window through the window directory and hands it a character to
 * search for at once.
 */
#include "CurrentWindows.h"

#include "CharacterWindow.h"
#include "WindowDirectory.h"

namespace mirulan::ui {

TSinger *currentCharacterWindow()
{
    return windows().newest<TSinger>(WindowClass::TSinger);
}

void handOverCharacter(const QString &character)
{
    if (TSinger *window = currentCharacterWindow())
        window->presetAndSearch(character);
}

} // namespace mirulan::ui
