#include "CurrentWindows.h"

#include "CharacterWindow.h"
#include "PinyinWindow.h"

#include <QPointer>

namespace mirulan::ui {

namespace {
QPointer<TSinger> g_character;
QPointer<Tpinyin> g_pinyin;
} // namespace

TSinger *currentCharacterWindow()
{
    return g_character;
}

void setCurrentCharacterWindow(TSinger *window)
{
    g_character = window;
}

Tpinyin *createPinyinWindow()
{
    if (!g_pinyin)
        g_pinyin = new Tpinyin; // owned by the application: lives until the program ends
    return g_pinyin;
}

Tpinyin *pinyinWindow()
{
    return g_pinyin;
}

void handOverCharacter(const QString &character)
{
    if (TSinger *window = g_character)
        window->presetAndSearch(character);
}

} // namespace mirulan::ui
