/*
 * Reads per-character data from rime tables, an SQLite table of Wubi codes and npm packages, and
 * returns it keyed by character: codes, stroke orders, readings, radicals, structures and
 * compositions. The text tables go through one line walker that strips the header and passes on
 * single-character entries, and the bundled scripts through one helper that cuts out their JSON.
 * Both kinds of stroke letters become the digits 1 to 5, so orders from either source can be
 * compared directly. The readers keep no state between calls; an unusable entry is skipped, while
 * a bundle without its data object raises AppError.
 */
#include "Sources.h"

#include "AppError.h"
#include "Decompress.h"
#include "Readings.h"
#include "TextLines.h"

// Must come before the include, because sqlcipher's header declares its key functions only when
// this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "WubiCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <future>

namespace mirulan::data {

// The place of a letter in "hspnz" plus one is its digit, so "hsh" becomes "121". One unknown
// letter rejects the whole order, and callers take an empty result to mean no order.
QString rimeStrokeDigits(const QString &letters)
{
    QString digits;
    for (const QChar c : letters) {
        const int at = QStringLiteral("hspnz").indexOf(c);
        if (at < 0)
            return {};
        digits.append(QChar(u'1' + at));
    }
    return digits;
}

QString cncharStrokeDigits(const QString &letters)
{
    // 横 and 提 count as 1, 竖 and 竖钩 as 2, 撇 as 3, the dots and 捺 as 4,
    // every turning stroke as 5.
    QString digits;
    for (const QChar c : letters) {
        const char16_t l = c.unicode();
        // The named letters have to be tested before the a-z range below, which would otherwise
        // count them as turning strokes. For example, "jfs" gives "123".
        if (l == u'j' || l == u'i')
            digits.append(u'1');
        else if (l == u'f' || l == u'g')
            digits.append(u'2');
        else if (l == u's')
            digits.append(u'3');
        else if (l == u'k' || l == u'l' || l == u'd')
            digits.append(u'4');
        else if (l >= u'a' && l <= u'z')
            digits.append(u'5');
        else
            return {};
    }
    return digits;
}

// Takes lines of the form name:kind(part,part): "好:a(女,子)" gives the kind "a" and the parts 女 and
// 子. Lines of another shape are passed over, which also disposes of any script text around the
// data. If a name comes twice, the later line wins.
QHash<QString, Composition> parseCompositions(const QByteArray &text)
{
    QHash<QString, Composition> out;
    forEachLine(text, [&](QByteArrayView line) {
        const QString l = QString::fromUtf8(line).trimmed();
        const qsizetype colon = l.indexOf(QLatin1Char(':'));
        const qsizetype open = l.indexOf(QLatin1Char('('), colon);
        // The search for the bracket starts at the colon, so it cannot find one inside the name.
        // Without a colon that search starts from a meaningless position, and this test discards
        // its result.
        if (colon <= 0 || open < 0 || !l.endsWith(QLatin1Char(')')))
            return;
        Composition c;
        c.kind = l.mid(colon + 1, open - colon - 1);
        c.parts = l.mid(open + 1, l.size() - open - 2).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!c.kind.isEmpty() && !c.parts.isEmpty())
            out.insert(l.left(colon), c);
    });
    return out;
}

// An empty path or an absent file gives an empty map, but a file that exists and cannot be opened
// or queried throws. Codes of a character stay in the order of the table's ids, without repeats.
std::map<char32_t, QStringList> readWubiTable(const QString &path)
{
    std::map<char32_t, QStringList> codes;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return codes;
    sqlite3 *db = nullptr;
    // immutable=1 tells SQLite that the file will not change, so it takes no locks and looks for
    // no journal. The parameter is honoured only because SQLITE_OPEN_URI is passed.
    const QByteArray uri = "file:" + QFile::encodeName(path) + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it must be closed here
        // too; closing a null one does nothing.
        sqlite3_close(db);
        throw AppError(QStringLiteral("cannot open %1").arg(path));
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT tabkeys, phrase FROM phrases ORDER BY id", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw AppError(QStringLiteral("%1: no table of phrases").arg(path));
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The text is copied into a QString at once, since SQLite's pointer is valid only until
        // the next step. A NULL column becomes an empty string.
        const auto text = [st](int column) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
        };
        const char32_t cp = singleCodePoint(text(1));
        const QString code = text(0);
        if (cp && isWubiCode(code) && !codes[cp].contains(code))
            codes[cp].append(code);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return codes;
}

namespace {
// Lines "character<TAB>code<TAB>..." after the "..." that ends a rime header.
template <typename Fn> void forRimeEntries(const QByteArray &text, Fn &&fn)
{
    qsizetype start = text.indexOf("\n...\n");
    // Five is the length of the marker with both its line breaks. A text without the marker is
    // read from its beginning.
    start = start < 0 ? 0 : start + 5;
    forEachLine(QByteArrayView(text).sliced(start), [&](QByteArrayView line) {
        if (line.isEmpty() || line.front() == '#')
            return;
        const qsizetype t1 = line.indexOf('\t');
        if (t1 <= 0)
            return;
        const char32_t cp = singleCodePoint(QString::fromUtf8(line.first(t1)));
        if (!cp)
            return;
        const qsizetype t2 = line.indexOf('\t', t1 + 1);
        // The code ends at the next tab or at the end of the line; "好<TAB>hao3<TAB>90%" gives the
        // code "hao3" and the rest "90%".
        const QByteArrayView code = t2 < 0 ? line.sliced(t1 + 1) : line.sliced(t1 + 1, t2 - t1 - 1);
        const QByteArrayView rest = t2 < 0 ? QByteArrayView() : line.sliced(t2 + 1);
        fn(cp, QString::fromUtf8(code).trimmed(), rest);
    });
}

// The JSON object inside a webpack bundle's JSON.parse('...') call, the first
// one from `from` on.
QJsonObject bundledObject(const QByteArray &js, qsizetype from, const QString &path)
{
    const qsizetype start = js.indexOf("JSON.parse('", from);
    const qsizetype end = start < 0 ? -1 : js.indexOf("')", start);
    if (end < 0)
        throw AppError(QStringLiteral("%1: no data object found").arg(path));
    // Twelve is the length of "JSON.parse('", so the body starts right after the opening quote.
    const QByteArray body = js.mid(start + 12, end - start - 12);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        throw AppError(QStringLiteral("%1: the data object is not JSON").arg(path));
    return doc.object();
}
} // namespace

// The three tables are parsed in parallel. The tasks hold rimeDir by reference, which is sound
// because a future from std::async waits for its task when destroyed, even if an earlier get()
// throws. An exception in a task surfaces at its get().
RimeSource readRime(const QString &rimeDir)
{
    auto wubi = std::async(std::launch::async, [&] {
        std::map<char32_t, QStringList> all;
        forRimeEntries(readWholeFile(rimeDir + QStringLiteral("/wubi86.dict.yaml")),
            [&](char32_t cp, const QString &code, QByteArrayView) {
                if (isWubiCode(code) && !all[cp].contains(code))
                    all[cp].append(code);
            });
        return all;
    });
    auto strokes = std::async(std::launch::async, [&] {
        std::map<char32_t, QStringList> order;
        forRimeEntries(readWholeFile(rimeDir + QStringLiteral("/stroke.dict.yaml")),
            [&](char32_t cp, const QString &code, QByteArrayView) {
                const QString digits = rimeStrokeDigits(code);
                // A character's later line, where it has two, is in the
                // mainland convention (江 nnhhsh after nnnhsh, 扌 hsh after
                // hzh): it goes first.  The earlier one is another form's,
                // now and then the standard's (坰 with 8 strokes, not 9).
                if (!digits.isEmpty() && !order[cp].contains(digits))
                    order[cp].prepend(digits);
            });
        return order;
    });
    auto readingsOf = std::async(std::launch::async, [&] {
        std::map<char32_t, std::vector<std::pair<int, QString>>> weighted;
        forRimeEntries(readWholeFile(rimeDir + QStringLiteral("/terra_pinyin.dict.yaml")),
            [&](char32_t cp, const QString &code, QByteArrayView rest) {
                const QString marked = readings::fromNumbered(code);
                if (marked.isEmpty())
                    return;
                QByteArray share = rest.toByteArray();
                share = share.trimmed();
                if (share.endsWith('%'))
                    share.chop(1);
                // An entry without a share counts as 100, so it sorts level with a full one. "90%"
                // gives 90, a fraction is cut off, and text that is not a number gives 0.
                const int weight = share.isEmpty() ? 100 : int(share.toDouble());
                weighted[cp].push_back({weight, marked});
            });
        std::map<char32_t, QStringList> out;
        for (auto &[cp, list] : weighted) {
            // The sort is stable so that readings of equal weight stay in file order. As the
            // heaviest come first, dropping repeats below keeps each reading at its highest place.
            std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
            QStringList &r = out[cp];
            for (const auto &[w, m] : list)
                if (!r.contains(m))
                    r.append(m);
        }
        return out;
    });
    RimeSource s;
    s.wubiCodes = wubi.get();
    s.strokeOrder = strokes.get();
    s.readings = readingsOf.get();
    return s;
}

NpmSource readNpm(const QString &nodeModules)
{
    NpmSource s;
    const QString orderPath = nodeModules + QStringLiteral("/cnchar-order/cnchar.order.min.js");
    const QJsonObject order = bundledObject(readWholeFile(orderPath), 0, orderPath);
    for (auto it = order.begin(); it != order.end(); ++it) {
        const char32_t cp = singleCodePoint(it.key());
        const QString digits = cncharStrokeDigits(it.value().toString());
        if (cp && !digits.isEmpty())
            s.strokeOrder.emplace(cp, digits);
    }
    // cnchar-radical: {"口": "3:呤a古b...", ...}, each character followed by a
    // letter for its structure.
    const QString radicalPath = nodeModules + QStringLiteral("/cnchar-radical/cnchar.radical.min.js");
    const QByteArray js = readWholeFile(radicalPath);
    // The first object names the structures; the second holds the radicals.
    const qsizetype second = js.indexOf("JSON.parse('", js.indexOf("JSON.parse('") + 1);
    const QJsonObject radicals = bundledObject(js, second, radicalPath);
    for (auto it = radicals.begin(); it != radicals.end(); ++it) {
        if (it.key() == QLatin1String("*"))
            continue;
        const QString radical = it.key();
        QString chars = it.value().toString();
        // Drops the count before the colon: "3:呤a古b" leaves "呤a古b". Without a colon indexOf gives
        // -1, and the whole string is kept.
        chars = chars.mid(chars.indexOf(QLatin1Char(':')) + 1);
        // Whole code points are needed here: in UTF-16 a character beyond the basic plane takes
        // two units, and the next element would not be its structure letter.
        const QList<uint> cps = chars.toUcs4();
        for (qsizetype i = 0; i < cps.size(); ++i) {
            const auto cp = static_cast<char32_t>(cps[i]);
            // Passes over the structure letters themselves, which the loop also visits; they are
            // read by looking ahead from their character.
            if (cp < 0x2E80)
                continue;
            s.radical.emplace(cp, radical);
            // A character at the end, or one not followed by a letter from a to h, gets a radical
            // but no structure.
            if (i + 1 < cps.size() && cps[i + 1] >= 'a' && cps[i + 1] <= 'h')
                s.structure.emplace(cp, QChar(char16_t(cps[i + 1])));
        }
    }
    // Optional: hanzi's decompositions, for checking stroke orders against
    // the orders of the parts.
    const QString decompositions = nodeModules + QStringLiteral("/hanzi/lib/data/cjk-decomp.txt.js");
    if (QFileInfo::exists(decompositions))
        s.compositions = parseCompositions(readWholeFile(decompositions));
    return s;
}

} // namespace mirulan::data
