// The list-file loader and the readers of the list texts: a damaged data file
// of any content goes through loadListFile and then through every reader the
// windows use on that text.
#include "AppError.h"
#include "CharacterFields.h"
#include "FuzzInputFile.h"
#include "Gbk.h"
#include "ListFile.h"
#include "PinyinIndexReader.h"
#include "PinyinTable.h"
#include "RadicalListReader.h"

#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace mirulan;
    const QString path = writeFuzzInputFile(QStringLiteral("data1.dat"), data, size);
    if (path.isEmpty())
        return 0;
    QByteArray text;
    try {
        text = loadListFile(path, QByteArrayLiteral("qvk27"));
    } catch (const AppError &) {
        return 0; // reported to the user as an error box
    }
    if (text.contains('\0'))
        __builtin_trap(); // a NUL ends the text
    const QString utf16 = gbk::decode(text);

    // Radical list (data1).
    for (const QString &label : {QStringLiteral("一"), QStringLiteral("礻(示)"), QStringLiteral("难检字")}) {
        const QString section = radicals::section(text, label);
        const QString current = section + QLatin1Char('(');
        for (const QString &strokes : radicals::strokeLabels(section))
            (void)radicals::group(current, strokes);
        const QString all = radicals::allCharacters(section);
        const int columns = radicals::gridColumns(int(all.size()));
        for (int c = 0; c < columns && c < 4; ++c)
            (void)radicals::gridCell(all, c, 0);
    }
    // Character fields (data2, data5, data8) and the radical of a character.
    const QByteArray zhong = gbk::encode(u"中");
    (void)fields::strokeCount(text, zhong);
    (void)fields::strokeOrderNames(QString::fromLatin1(fields::strokeOrderDigits(text, zhong)));
    (void)fields::wubi(text, zhong);
    (void)fields::radical(utf16, QStringLiteral("中"));
    // Pinyin index (data6) and pinyin table (data7).
    (void)pinyinindex::syllableItems(utf16, QStringLiteral("zhong"));
    (void)pinyinindex::tonedItems(utf16, QStringLiteral("zhōng"));
    const PinyinTable table(text);
    const QString annotated = table.annotate(utf16.left(200));
    if (annotated.size() < utf16.left(200).size())
        __builtin_trap(); // annotation only adds
    (void)table.containsAfterSpace(utf16.left(4));
    return 0;
}
