/*
 * Both functions look up the newest character window in the window directory on each call and keep
 * no pointer themselves.
 */
#include "CurrentWindows.h"

#include "CharacterWindow.h"
#include "WindowDirectory.h"

namespace mirulan::ui {

CharacterWindow *currentCharacterWindow()
{
    return windows().newest<CharacterWindow>(WindowClass::Character);
}

void handOverCharacter(const QString &character)
{
    if (CharacterWindow *window = currentCharacterWindow())
        window->presetAndSearch(character);
}

} // namespace mirulan::ui
