#pragma once

class QString;

namespace mirulan::ui {

class TSinger;
class Tpinyin;

// The program-wide window references: the newest character window, which
// the pinyin and radical windows hand their character to, and the pinyin
// window made once at start-up.
TSinger *currentCharacterWindow();
void setCurrentCharacterWindow(TSinger *window);

// Made once by start-up, after the main window; later calls return it.
Tpinyin *createPinyinWindow();
Tpinyin *pinyinWindow(); // nullptr before start-up made it

// Puts the character into the current character window's input and runs its
// search as a click on "查字" does; without a character window, nothing.
void handOverCharacter(const QString &character);

} // namespace mirulan::ui
