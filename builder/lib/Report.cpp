#include "Report.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "CharacterFields.h"
#include "DatabaseKey.h"
#include "Gbk.h"
#include "ListFile.h"
#include "PinyinIndexReader.h"
#include "PinyinTable.h"
#include "PinyinTree.h"

#include <QFile>
#include <QSet>
#include <future>

namespace mirulan::data {

QByteArray relationAnswer(const QByteArray &listText, const QString &word)
{
    const QByteArray needle = gbk::encode(word) + '~';
    const qsizetype at = gbk::find(listText, needle);
    if (at < 0)
        return {};
    const QByteArray window = listText.mid(at + needle.size(), 20 - word.size());
    const qsizetype end = window.indexOf("\r\n");
    return end < 0 ? QByteArray() : window.left(end);
}

namespace {
// Row counts and the zi headwords, read with the settings' password.
void readDatabase(const QString &path, const QByteArray &password, Coverage &c, QSet<QString> &ziKeys)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw AppError(QStringLiteral("cannot open %1").arg(path));
    }
    sqlite3_key(db, password.constData(), static_cast<int>(password.size()));
    const QByteArray pageSize = "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize);
    sqlite3_exec(db, pageSize.constData(), nullptr, nullptr, nullptr);
    const char *counts[] = {"SELECT count(*) FROM zi", "SELECT count(*) FROM ci", "SELECT count(*) FROM cy",
                            "SELECT count(*) FROM xhy"};
    for (int t = 0; t < 4; ++t) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, counts[t], -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            c.rows[t] = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT hanzi FROM zi", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            ziKeys.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

QString percent(int part, int whole)
{
    return whole ? QString::number(100.0 * part / whole, 'f', 2) + QStringLiteral(" %") : QStringLiteral("n/a");
}
} // namespace

Coverage measureCoverage(const QString &programDir, const BuilderSettings &settings, const QStringList &synonymWords,
                         const QStringList &antonymWords)
{
    Coverage c;
    QSet<QString> ziKeys;
    readDatabase(programDir + QStringLiteral("/data.db"), settings.dbPassword, c, ziKeys);
    auto list = [&](int n) {
        return loadListFile(programDir + QStringLiteral("/data/data%1.dat").arg(n),
                            n == 7 ? settings.pinyinKey : settings.listKey);
    };
    const QString radicals = gbk::decode(list(1));
    const QByteArray strokeOrders = list(2), antonyms = list(3), synonyms = list(4), wubi = list(5);
    const QString pinyinIndex = gbk::decode(list(6));
    const QByteArray pinyinTable = list(7), strokeCounts = list(8);

    // The readers scan their lists from the start for every character: the
    // rows of GB2312 are measured in parallel.
    const PinyinTable table(pinyinTable);
    table.pinyin(u"一"); // index once, before the threads share it
    std::vector<std::future<Coverage>> parts;
    for (int hi = 0xB0; hi <= 0xF7; ++hi) {
        parts.push_back(std::async(std::launch::async, [&, hi] {
            Coverage p;
            for (int lo = 0xA1; lo <= 0xFE; ++lo) {
                if (hi == 0xD7 && lo >= 0xFA)
                    continue;
                const char pair[2] = {static_cast<char>(hi), static_cast<char>(lo)};
                const QByteArray g(pair, 2);
                const QString ch = gbk::decode(g);
                ++p.gb2312;
                p.zi += ziKeys.contains(ch);
                p.radical += !fields::radical(radicals, ch).isEmpty();
                p.strokes += !fields::strokeCount(strokeCounts, g).isEmpty();
                p.strokeOrder += !fields::strokeOrderDigits(strokeOrders, g).isEmpty();
                p.wubi += !fields::wubi(wubi, g).isEmpty();
                const std::optional<QString> py = table.pinyin(ch);
                p.pinyin += py.has_value() && !py->isEmpty();
            }
            return p;
        }));
    }
    for (auto &f : parts) {
        const Coverage p = f.get();
        c.gb2312 += p.gb2312;
        c.zi += p.zi;
        c.radical += p.radical;
        c.strokes += p.strokes;
        c.strokeOrder += p.strokeOrder;
        c.wubi += p.wubi;
        c.pinyin += p.pinyin;
    }
    for (const PinyinNode &letter : pinyinTree()) {
        for (const PinyinNode &syllable : letter.children) {
            ++c.syllables;
            c.syllablesListed += !pinyinindex::syllableItems(pinyinIndex, syllable.text).isEmpty();
            for (const PinyinNode &toned : syllable.children) {
                ++c.toned;
                c.tonedListed += !pinyinindex::tonedItems(pinyinIndex, toned.text).isEmpty();
            }
        }
    }
    // Each answer is a scan of the whole list: the words are shared out.
    auto answered = [](const QByteArray &listText, const QStringList &words) {
        const qsizetype chunk = 2000;
        std::vector<std::future<int>> counts;
        for (qsizetype from = 0; from < words.size(); from += chunk)
            counts.push_back(std::async(std::launch::async, [&, from] {
                int n = 0;
                for (qsizetype i = from; i < qMin(from + chunk, words.size()); ++i)
                    n += !relationAnswer(listText, words[i]).isEmpty();
                return n;
            }));
        int total = 0;
        for (auto &f : counts)
            total += f.get();
        return total;
    };
    c.synonymWords = static_cast<int>(synonymWords.size());
    c.synonymAnswered = answered(synonyms, synonymWords);
    c.antonymWords = static_cast<int>(antonymWords.size());
    c.antonymAnswered = answered(antonyms, antonymWords);
    return c;
}

void printCoverage(const Coverage &c, QTextStream &out)
{
    out << "report: rows zi " << c.rows[0] << ", ci " << c.rows[1] << ", cy " << c.rows[2] << ", xhy " << c.rows[3]
        << "\n";
    out << "report: of the " << c.gb2312 << " GB2312 characters: zi row " << percent(c.zi, c.gb2312) << ", radical "
        << percent(c.radical, c.gb2312) << ", stroke count " << percent(c.strokes, c.gb2312) << ", stroke order "
        << percent(c.strokeOrder, c.gb2312) << ", Wubi " << percent(c.wubi, c.gb2312) << ", pinyin "
        << percent(c.pinyin, c.gb2312) << "\n";
    out << "report: pinyin tree: syllables listing characters " << c.syllablesListed << "/" << c.syllables << " ("
        << percent(c.syllablesListed, c.syllables) << "), toned forms " << c.tonedListed << "/" << c.toned << " ("
        << percent(c.tonedListed, c.toned) << ")\n";
    out << "report: synonym headwords answered " << c.synonymAnswered << "/" << c.synonymWords << " ("
        << percent(c.synonymAnswered, c.synonymWords) << "), antonym headwords answered " << c.antonymAnswered << "/"
        << c.antonymWords << " (" << percent(c.antonymAnswered, c.antonymWords) << ")\n";
}

} // namespace mirulan::data
