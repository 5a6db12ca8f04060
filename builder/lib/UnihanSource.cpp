/*
 * Turns the tab-separated lines of the Unihan text files into one record per code point.
 * readUnihan picks the plain or the compressed file for each name, loads the files in parallel,
 * then parses them one after another on the calling thread, so the shared map needs no lock. Each
 * file adds its own fields to the same records, which is how a character's readings, strokes and
 * variants come together.
 */
#include "Sources.h"

#include "Decompress.h"
#include "Readings.h"
#include "TextLines.h"

#include <QDir>
#include <QFileInfo>
#include <future>

namespace mirulan::data {

namespace {
// Zero stands for failure, and the callers test for it. The whole rest must be hexadecimal:
// "U+8BED" gives 0x8BED, but "U+8BED<kLau" gives 0, so a source tag has to be cut off first.
char32_t parseCodePoint(QByteArrayView text)
{
    if (!text.startsWith("U+"))
        return 0;
    bool ok = false;
    const uint cp = text.sliced(2).toByteArray().toUInt(&ok, 16);
    return ok ? static_cast<char32_t>(cp) : 0;
}

QString firstVariant(QByteArrayView value)
{
    // "U+8BED" or "U+8BED<kLau" ...: the first code point.
    const qsizetype end = value.indexOf(' ');
    QByteArrayView first = end < 0 ? value : value.first(end);
    const qsizetype lt = first.indexOf('<');
    if (lt >= 0)
        first = first.first(lt);
    const char32_t cp = parseCodePoint(first);
    return cp ? fromCodePoint(cp) : QString();
}

// "1494.100:zhōng 1501.040:zhòng" or "10028.100:zhōng,zhòng" -> the readings.
QStringList locatedReadings(const QString &value)
{
    QStringList out;
    for (const QString &item : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        // Without a colon indexOf gives -1, so mid(0) takes the whole item as readings.
        for (const QString &r : item.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString n = readings::normalizeMarked(r);
            if (!n.isEmpty() && !out.contains(n))
                out.append(n);
        }
    }
    return out;
}
} // namespace

// Adds to the map without clearing it, so several files can be parsed in turn. When a character
// has the same key twice, the later line replaces the earlier value. Keys not handled below create
// no record.
void parseUnihanLines(const QByteArray &text, std::map<char32_t, UnihanCharacter> &into)
{
    forEachLine(text, [&](QByteArrayView line) {
        if (!line.startsWith("U+"))
            return;
        const qsizetype t1 = line.indexOf('\t');
        const qsizetype t2 = t1 < 0 ? -1 : line.indexOf('\t', t1 + 1);
        if (t2 < 0)
            return;
        const QByteArrayView key = line.sliced(t1 + 1, t2 - t1 - 1);
        QByteArrayView value = line.sliced(t2 + 1);
        // forEachLine strips only the LF, so the CR of a CRLF file is still here and would end up
        // in the definition.
        while (!value.isEmpty() && (value.back() == '\r' || value.back() == ' '))
            value.chop(1);
        const char32_t cp = parseCodePoint(line.first(t1));
        // This comes before the first into[cp], which would otherwise create a record for code
        // point 0.
        if (!cp)
            return;
        if (key == "kMandarin") {
            QStringList list;
            for (const QString &r : QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString m = readings::normalizeMarked(r);
                if (!m.isEmpty())
                    list.append(m);
            }
            into[cp].mandarin = list;
        } else if (key == "kXHC1983") {
            into[cp].xhc = locatedReadings(QString::fromUtf8(value));
        } else if (key == "kTGHZ2013") {
            into[cp].tghz = locatedReadings(QString::fromUtf8(value));
        } else if (key == "kHanyuPinyin") {
            into[cp].hanyu = locatedReadings(QString::fromUtf8(value));
        } else if (key == "kHanyuPinlu") {
            // "huǒ(402) huo(117)": readings with their frequency.
            QStringList list;
            for (QString r : QString::fromUtf8(value).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const qsizetype paren = r.indexOf(QLatin1Char('('));
                if (paren >= 0)
                    r.truncate(paren);
                const QString m = readings::normalizeMarked(r);
                if (!m.isEmpty())
                    list.append(m);
            }
            into[cp].pinlu = list;
        } else if (key == "kDefinition") {
            into[cp].definition = QString::fromUtf8(value);
        } else if (key == "kTotalStrokes") {
            const qsizetype sp = value.indexOf(' ');
            into[cp].totalStrokes = (sp < 0 ? value : value.first(sp)).toByteArray().toInt();
        } else if (key == "kRSUnicode") {
            // "85.2", "120'.3": radical number, ' for its simplified form, residual strokes.
            const qsizetype sp = value.indexOf(' ');
            const QByteArray first = (sp < 0 ? value : value.first(sp)).toByteArray();
            const qsizetype dot = first.indexOf('.');
            if (dot < 0)
                return;
            QByteArray radical = first.left(dot);
            UnihanCharacter &c = into[cp];
            // "120'.3" gives the radical "120'": the mark is noted, then removed because toInt
            // would return 0 with it in place, which leaves 120 and 3 residual strokes.
            c.simplifiedRadical = radical.contains('\'');
            radical.replace("'", "");
            c.radicalNumber = radical.toInt();
            c.residualStrokes = first.mid(dot + 1).toInt();
        } else if (key == "kTGH") {
            // "2013:1234"
            const qsizetype colon = value.indexOf(':');
            into[cp].standardNumber = colon < 0 ? 0 : value.sliced(colon + 1).toByteArray().toInt();
        } else if (key == "kSimplifiedVariant") {
            into[cp].simplifiedVariant = firstVariant(value);
        } else if (key == "kTraditionalVariant") {
            QStringList all;
            // Each item is a variant of its own here, and firstVariant only strips its tag. Empty
            // items from doubled spaces give an empty string and are skipped.
            for (const QByteArray &item : value.toByteArray().split(' ')) {
                const QString v = firstVariant(item);
                if (!v.isEmpty() && !all.contains(v))
                    all.append(v);
            }
            into[cp].traditionalVariants = all;
        }
    });
}

std::map<char32_t, UnihanCharacter> readUnihan(const QString &unicodeDir)
{
    // Whichever of the plain or compressed file the system has.
    auto pathOf = [&unicodeDir](const QString &name) {
        const QString plain = unicodeDir + QLatin1Char('/') + name + QStringLiteral(".txt");
        // The compressed name is returned without a check that it exists, so the optional file is
        // tested again below.
        return QFileInfo::exists(plain) ? plain : plain + QStringLiteral(".bz2");
    };
    QStringList names = {QStringLiteral("Unihan_Readings"), QStringLiteral("Unihan_IRGSources"),
        QStringLiteral("Unihan_RadicalStrokeCounts"), QStringLiteral("Unihan_Variants")};
    // The standard list's numbers (kTGH) bring in its characters that GBK lacks
    // and feed the report: the file may be missing.
    if (QFileInfo::exists(pathOf(QStringLiteral("Unihan_OtherMappings"))))
        names.append(QStringLiteral("Unihan_OtherMappings"));
    std::vector<std::future<QByteArray>> texts;
    // The path is captured by value, so each task holds its own copy and does not depend on the
    // loop variable.
    for (const QString &name : names)
        texts.push_back(std::async(std::launch::async, [path = pathOf(name)] { return readMaybeCompressed(path); }));
    std::map<char32_t, UnihanCharacter> all;
    // Files are merged in the order of names, whichever loads first. get() also rethrows here what
    // a load threw.
    for (auto &t : texts)
        parseUnihanLines(t.get(), all);
    return all;
}

} // namespace mirulan::data
