#pragma once

class QString;

namespace mirulan::ui {

class CharacterWindow;

// The newest character window, which the pinyin and radical windows hand
// their character to; nullptr when none lives.
CharacterWindow *currentCharacterWindow();

// Puts the character into the current character window's input and runs its
// search as a click on "查字" does; without a character window, nothing.
void handOverCharacter(const QString &character);

} // namespace mirulan::ui
