// The settings file parser: option.ini may hold anything.  Reading must never
// fail, a write must keep what it wrote readable, and the conversions of the
// readers (numbers, colours) must raise AppError rather than misbehave.
#include "AppError.h"
#include "FuzzInputFile.h"
#include "SettingsFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace mirulan;
    const QString path = writeFuzzInputFile(QStringLiteral("option.ini"), data, size);
    if (path.isEmpty())
        return 0;
    SettingsFile ini(path);
    const QString values[] = {ini.ReadString(QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("12")),
        ini.ReadString(QStringLiteral("font"), QStringLiteral("color"), QStringLiteral("clblack")),
        ini.ReadString(QStringLiteral("update"), QStringLiteral("updateserver"), QStringLiteral("1"))};
    for (const QString &value : values) {
        if (value.size() > 2047)
            __builtin_trap();
        try {
            (void)strictToInt(value);
        } catch (const AppError &) {
        }
        try {
            (void)colorToText(textToColor(value));
        } catch (const AppError &) {
        }
    }
    // A write into whatever the file holds keeps the value it wrote, and the
    // other sections as they were.
    const QString before = ini.ReadString(QStringLiteral("option"), QStringLiteral("hide"), QStringLiteral("?"));
    ini.WriteString(QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("14"));
    if (ini.ReadString(QStringLiteral("font"), QStringLiteral("size"), QString()) != QStringLiteral("14"))
        __builtin_trap();
    // (Bytes that are no GBK cannot come back as they were.)
    const bool plain = !before.contains(QChar::ReplacementCharacter) && !before.contains(QLatin1Char('?'));
    if (plain && ini.ReadString(QStringLiteral("option"), QStringLiteral("hide"), QStringLiteral("?")) != before)
        __builtin_trap();
    // Erasing removes the section that reads found (a file may hold a second
    // one of the same name, as INI files may).
    const bool onlyOurFontSection
        = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).toLower().count("font") == 0;
    ini.EraseSection(QStringLiteral("font"));
    if (onlyOurFontSection && !ini.ReadString(QStringLiteral("font"), QStringLiteral("size"), QString()).isEmpty())
        __builtin_trap();
    return 0;
}
