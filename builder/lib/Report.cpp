/*
 * Measures what a built program directory can answer and prints the figures. measureCoverage reads
 * the database and the list files, asks them through the field, pinyin and index readers, and
 * gathers the counts in one Coverage, which printCoverage writes out. ContentStats arrives already
 * filled: printContentStats prints its totals and contentDisagreements turns its notes into lines
 * for a file. The slow scans run as parallel tasks, each returning counts of its own that are
 * added up on the calling thread, so the tasks share only data they read.
 */
#include "Report.h"

// Must stand before the include: SQLCipher's header declares sqlite3_key only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "CharacterFields.h"
#include "CharacterInput.h"
#include "Database.h"
#include "DatabaseKey.h"
#include "Gbk.h"
#include "ListFile.h"
#include "OutsideGbkCodes.h"
#include "PinyinIndexReader.h"
#include "PinyinTable.h"
#include "PinyinTree.h"
#include "WordReadings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <future>

namespace mirulan::data {

// Finds the word followed by "~" in a GBK list and returns the bytes after it up to the end of the
// line. An empty result means that there is no such headword, that nothing follows it, or that the
// line does not end within the window.
QByteArray relationAnswer(const QByteArray &listText, const QString &word)
{
    const QByteArray needle = gbk::encode(word) + '~';
    const qsizetype at = gbk::find(listText, needle);
    if (at < 0)
        return {};
    // The window is counted in bytes and shrinks with the word's length in characters. For a word
    // of two characters it is 18 bytes, and the CR LF must lie inside it, which leaves at most 16
    // bytes of answer, or eight two-byte characters.
    const QByteArray window = listText.mid(at + needle.size(), 20 - word.size());
    const qsizetype end = window.indexOf("\r\n");
    return end < 0 ? QByteArray() : window.left(end);
}

namespace {
// Row counts and the zi headwords, read with the settings' password.
// The explanations of the characters in `wanted` go to wantedTexts.
void readDatabase(const QString &path, const BuilderSettings &settings, Coverage &c, QSet<QString> &ziKeys,
    QSet<QString> &ciKeys, QSet<QString> &ciEnglishOnly, const QSet<QString> &wanted,
    QHash<QString, QString> &wantedTexts)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed
        // before the throw.
        sqlite3_close(db);
        throw AppError(QStringLiteral("cannot open %1").arg(path));
    }
    const QByteArray &password = settings.dbPassword;
    // The key must be given before anything reads the database. Opening does not check it: with a
    // wrong key it is the first statement that fails.
    sqlite3_key(db, password.constData(), static_cast<int>(password.size()));
    // The page size has to follow the key and precede the first read, because SQLCipher needs it
    // to decrypt the first page. It must be the size the database was written with.
    const QByteArray pageSize = "PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize);
    sqlite3_exec(db, pageSize.constData(), nullptr, nullptr, nullptr);
    // The order is that of Coverage::rows, which printCoverage prints by index as zi, ci, cy and
    // xhy.
    const char *counts[]
        = {"SELECT count(*) FROM zi", "SELECT count(*) FROM ci", "SELECT count(*) FROM cy", "SELECT count(*) FROM xhy"};
    for (int t = 0; t < 4; ++t) {
        sqlite3_stmt *st = nullptr;
        // A table that cannot be read leaves its count as Coverage set it, and the loop goes on
        // with the next one.
        if (sqlite3_prepare_v2(db, counts[t], -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            c.rows[t] = sqlite3_column_int64(st, 0);
        // Runs on each path; finalizing a null statement does nothing, so a failed prepare needs
        // no branch of its own.
        sqlite3_finalize(st);
    }
    sqlite3_stmt *st = nullptr;
    // total() gives 0.0 over no rows where sum() would give NULL. Its result is a floating-point
    // number, which is why the second column is read as a double and then converted.
    if (sqlite3_prepare_v2(db,
            "SELECT count(*), total(length(headword_ends) + length(headwords) + length(explanation_ends) "
            "+ length(explanations)) FROM ci_search",
            -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        c.searchCopyBlocks = sqlite3_column_int64(st, 0);
        c.searchCopyBytes = qint64(sqlite3_column_double(st, 1));
    }
    sqlite3_finalize(st);
    // Cleared after finalizing, since the finalize further down takes whatever st holds.
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT hanzi, jieshi FROM zi", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            ziKeys.insert(key);
            // Only the wanted characters are decoded; the other rows give just their headword.
            if (wanted.contains(key)) {
                // The view points into SQLite's own row buffer, which holds only until the next
                // step, so it is decoded within this pass of the loop.
                const QByteArrayView stored(
                    static_cast<const char *>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
                QString &text = wantedTexts[key];
                // Appended, not assigned: several rows with the same headword end up as one text,
                // and the later checks look at all of them together.
                text += DecodeJieshi(settings.ziMasks, stored);
            }
        }
    sqlite3_finalize(st);
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ciyu, jieshi FROM ci", -1, &st, nullptr) == SQLITE_OK) {
        const QString englishAlone = QStringLiteral("【英文释义】");
        // Declared outside the loop so that one buffer serves all the rows of ci.
        QString text;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            ciKeys.insert(key);
            DecodeJieshiInto(settings.ciMasks,
                QByteArrayView(static_cast<const char *>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1)),
                text);
            // One row with this heading is enough to put the word in the set, even if another row
            // of the same word lacks it.
            if (text.contains(englishAlone))
                ciEnglishOnly.insert(key);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

QString percent(int part, int whole)
{
    // 1 of 3 gives "33.33 %"; the 100.0 makes the division a floating-point one. A whole of 0
    // gives "n/a", so callers need not check for an empty measure.
    return whole ? QString::number(100.0 * part / whole, 'f', 2) + QStringLiteral(" %") : QStringLiteral("n/a");
}
} // namespace

bool hasHeadwordNote(const QString &headword)
{
    // Matches a bracket pair, ASCII or full-width, that holds at least one Latin letter or digit:
    // "甲(1900)" matches and "甲(乙)" does not. The classes exclude closing brackets, so a letter
    // between two pairs, as in "甲(乙)A(丙)", does not count. Full-width digits are listed apart
    // because \d covers only the ASCII ones here.
    static const QRegularExpression note(QStringLiteral("[(（][^)）]*[\\p{Latin}\\d０-９][^)）]*[)）]"));
    return note.match(headword).hasMatch();
}

// Reads lines of the form "word count tag", the tag being optional, and returns the words with the
// highest counts first. Fewer than count are returned when the dictionary has fewer that qualify.
QList<FrequencyWord> commonestTaggedWords(const QByteArray &dictionary, int count)
{
    struct Counted {
        qint64 count;
        FrequencyWord entry;
    };
    std::vector<Counted> words;
    for (const QByteArray &raw : dictionary.split('\n')) {
        const QList<QByteArray> f = raw.simplified().split(' ');
        if (f.size() < 2)
            continue;
        const QString w = QString::fromUtf8(f[0]);
        // Two to four characters, each in the range U+4E00 to U+9FFF; a word with a letter, a
        // digit or a character of an extension block is left out before the ranking, so it takes
        // no place in it.
        const bool han = w.size() >= 2 && w.size() <= 4
            && std::all_of(w.cbegin(), w.cend(), [](QChar ch) { return ch >= QChar(0x4E00) && ch <= QChar(0x9FFF); });
        if (han)
            words.push_back({f[1].toLongLong(), {w, f.size() > 2 ? QString::fromUtf8(f[2]) : QString()}});
    }
    // Stable, so words with equal counts keep the dictionary's order and the cut at count falls at
    // the same word in each run.
    std::stable_sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.count > b.count; });
    QList<FrequencyWord> out;
    for (const Counted &w : words) {
        if (out.size() >= count)
            break;
        out.append(w.entry);
    }
    return out;
}

// Shares the selection and order of commonestTaggedWords, so the two give the same words for the
// same count.
QStringList commonestWords(const QByteArray &dictionary, int count)
{
    QStringList out;
    for (const FrequencyWord &w : commonestTaggedWords(dictionary, count))
        out.append(w.word);
    return out;
}

namespace {
// Whether an entry's header gives a reading: 【拼音】 and a syllable.
bool entryReads(const QString &ziText)
{
    const qsizetype at = ziText.indexOf(QStringLiteral("【拼音】"));
    // The heading is four characters long, so at + 4 is the first one after it. An entry whose
    // heading is empty has the next "【" there, which is no letter.
    return at >= 0 && at + 4 < ziText.size() && ziText[at + 4].isLetter();
}

// The standard list's characters, each looked up as 单字 looks it up.
StandardListCoverage measureStandardList(const QStringList &standardList, const QSet<QString> &ziKeys,
    const QHash<QString, QString> &texts, const fields::CodeLists &lists, const OutsideGbkCodes &outsideGbk)
{
    StandardListCoverage s;
    for (const QString &ch : standardList) {
        ++s.characters;
        // The same reading of the input as a typed one decides the kind and the GBK bytes; an
        // empty gbk below marks the character as outside that set.
        const CharacterInput input = readCharacterInput(ch);
        bool found = false;
        if (input.kind == CharacterInput::Kind::Character) {
            // The exact headword is tried first. Only when it fails are the keys walked for one
            // that contains the character, so found can be true while row, which wants a headword
            // of its own, is false.
            found = ziKeys.contains(input.text);
            for (auto it = ziKeys.cbegin(); !found && it != ziKeys.cend(); ++it)
                found = it->contains(input.text);
        }
        // A character that is not found gets empty codes, so its radical, strokes and Wubi count
        // as lacking too, even where the lists have them.
        const CharacterCodes codes = found ? fields::codesOf(input, lists, outsideGbk) : CharacterCodes();
        const QString text = texts.value(ch);
        // An empty or unreadable count becomes 0, which fails both the count and the order below.
        const int count = codes.strokes.trimmed().toInt();
        const bool row = ziKeys.contains(ch), reading = entryReads(text), explanation = entryExplains(text);
        // The catch-all line 难检字 is no real radical, so it counts as lacking. The comparison is
        // with the label as codesOf gives it, ending in 部.
        const bool radical = !codes.radical.isEmpty() && codes.radical != QStringLiteral("难检字部");
        // An order counts only when it has one digit for each stroke: with a count of 4, "3154"
        // passes and "315" does not.
        const bool order = count > 0 && codes.strokeOrder.trimmed().size() == count;
        const bool wubi = !codes.wubi.isEmpty();
        // The flags are added as 0 or 1.
        s.found += found;
        s.row += row;
        s.reading += reading;
        s.radical += radical;
        s.strokes += count > 0;
        s.strokeOrder += order;
        s.wubi += wubi;
        s.explanation += explanation;
        // The stroke count needs no term of its own, since order is false unless the count is
        // above 0.
        const bool complete = found && row && reading && radical && order && wubi && explanation;
        s.complete += complete;
        s.completeButExplanation += found && row && reading && radical && order && wubi;
        if (explanation && !entryExplainsInChinese(text)) {
            // The level comes from the place in the list, which must therefore be in the
            // standard's order. characters was raised at the top of the loop and counts from 1:
            // the 3,500th is still of the first level, the 3,501st of the second and the 6,501st
            // of the third.
            const int level = s.characters <= 3500 ? 0 : s.characters <= 6500 ? 1 : 2;
            ++s.englishOnly[level];
            // Characters of the third level are only counted; those of the first two are also
            // listed by name.
            if (level < 2) {
                s.englishOnlyCharacters.append(ch);
                // The entry's readings and English, to write and check an own explanation against.
                static const QRegularExpression section(QStringLiteral("【([^】]+)】([^【]*)"));
                QStringList said;
                // Walks the entry as pairs of a heading and the text up to the next "【", keeping
                // the reading and the sections whose heading begins with 英文. simplified() folds
                // line breaks and tabs into spaces, so the result stays one line with tabs only
                // between its columns.
                for (auto it = section.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    if (m.captured(1) == QStringLiteral("拼音") || m.captured(1).startsWith(QStringLiteral("英文")))
                        said.append(m.captured(2).simplified());
                }
                s.englishOnlyLines.append(ch + QLatin1Char('\t') + said.join(QLatin1Char('\t')));
            }
        }
        s.completeButWubi += found && row && reading && radical && order && explanation;
        if (input.gbk.isEmpty()) {
            ++s.outsideGbk;
            s.outsideGbkComplete += complete;
        }
        // Names what is missing, as in "X: Wubi,explanation". A character without a row fails
        // several tests at once and lists them all.
        if (!complete) {
            QStringList lacks;
            const std::pair<bool, const char *> parts[]
                = {{found, "单字"}, {row, "row"}, {reading, "reading"}, {radical, "radical"}, {count > 0, "count"},
                    {order, "order"}, {wubi, "Wubi"}, {explanation, "explanation"}};
            for (const auto &[has, name] : parts)
                if (!has)
                    lacks.append(QString::fromUtf8(name));
            s.lacking.append(ch + QStringLiteral(": ") + lacks.join(QLatin1Char(',')));
        }
    }
    return s;
}
} // namespace

Coverage measureCoverage(const QString &programDir, const BuilderSettings &settings, const QStringList &synonymWords,
    const QStringList &antonymWords, const QString &frequencyList, const QHash<QString, QStringList> &standardReadings,
    const QStringList &standardList)
{
    Coverage c;
    QSet<QString> ziKeys, ciKeys, ciEnglishOnly;
    const QSet<QString> standardSet(standardList.cbegin(), standardList.cend());
    QHash<QString, QString> standardTexts;
    // Fills the counts and sets that everything below draws on; it throws if the database cannot
    // be opened, and then nothing is measured.
    readDatabase(programDir + QStringLiteral("/data.db"), settings, c, ziKeys, ciKeys, ciEnglishOnly, standardSet,
        standardTexts);
    QStringList noted;
    for (const QString &k : std::as_const(ciKeys))
        if (hasHeadwordNote(k))
            noted.append(k);
    // A QSet has no fixed order, so without the sort the twenty examples could differ from run to
    // run.
    std::sort(noted.begin(), noted.end());
    c.notedHeadwords = static_cast<int>(noted.size());
    c.notedExamples = noted.mid(0, 20);
    // Lists 7 and 9, the pinyin table and the word readings, are stored under another key than the
    // rest.
    auto list = [&](int n) {
        return loadListFile(programDir + QStringLiteral("/data/data%1.dat").arg(n),
            n == 7 || n == 9 ? settings.pinyinKey : settings.listKey);
    };
    const QByteArray pinyinTable = list(7);
    QStringList readingCommon;
    if (!frequencyList.isEmpty()) {
        QFile f(frequencyList);
        if (f.open(QIODevice::ReadOnly)) {
            // Set only once the file is open: printCoverage takes an empty name to mean that no
            // words were measured and skips those lines.
            c.frequencyList = frequencyList;
            // One ranking of 5,000 serves three measures: the explanations and readings use all of
            // it, the search test its first 3,000 and, within those, its first 1,000.
            const QList<FrequencyWord> tagged = commonestTaggedWords(f.readAll(), 5000);
            for (const FrequencyWord &w : tagged)
                readingCommon.append(w.word);
            c.explanations = measureCommonWordExplanations(tagged, ciKeys, ciEnglishOnly);
            const QStringList common = readingCommon.mid(0, 3000);
            for (qsizetype i = 0; i < common.size(); ++i) {
                const bool found = ciKeys.contains(common[i]);
                if (i < 1000) {
                    ++c.common1000;
                    c.found1000 += found;
                }
                ++c.common3000;
                c.found3000 += found;
                if (!found)
                    c.missing.append(common[i]);
            }
        }
    }
    if (!readingCommon.isEmpty()) {
        // Each word annotated on its own, as the pane annotates it.
        PinyinTable annotation(pinyinTable);
        annotation.setWordReadings(std::make_shared<const WordReadings>(list(9)));
        for (const QString &w : readingCommon) {
            // Words without a row were dealt with above, so readingWords is smaller than the list
            // by those.
            if (!ciKeys.contains(w))
                continue;
            ++c.readingWords;
            const auto it = standardReadings.constFind(w);
            // The standard must give one syllable for each character. A word that has no reading,
            // or one of another length, is undecided and stays out of readingStandard, the whole
            // the agreement is measured against.
            if (it == standardReadings.constEnd() || it->size() != w.size()) {
                c.readingUndecided.append(w);
                continue;
            }
            ++c.readingStandard;
            QString expected;
            // Builds character and syllable in turn, "银yín行háng" for 银行, the form annotate must
            // return to the letter. A single differing tone makes the whole word a miss.
            for (qsizetype i = 0; i < w.size(); ++i)
                expected += w[i] + it->at(i);
            const QString annotated = annotation.annotate(w);
            if (annotated == expected)
                ++c.readingAgreeing;
            else
                c.readingMisses.append(QStringLiteral("%1 %2 (%3)").arg(w, annotated, it->join(QLatin1Char(' '))));
        }
    }
    // The radical list and the pinyin index are searched as text and so are decoded once here; the
    // other lists stay in GBK and are searched with the character's bytes.
    const QString radicals = gbk::decode(list(1));
    const QByteArray strokeOrders = list(2), antonyms = list(3), synonyms = list(4), wubi = list(5);
    const QString pinyinIndex = gbk::decode(list(6));
    const QByteArray strokeCounts = list(8);

    // The readers scan their lists from the start for every character: the
    // rows of GB2312 are measured in parallel.
    const PinyinTable table(pinyinTable);
    table.pinyin(u"一"); // index once, before the threads share it
    std::vector<std::future<Coverage>> parts;
    // Lead bytes B0 to F7 and trail bytes A1 to FE give 72 rows of 94, or 6,768 pairs. The five
    // from D7FA to D7FE hold no character, which leaves the 6,763 that gb2312 ends up with.
    for (int hi = 0xB0; hi <= 0xF7; ++hi) {
        // hi is copied because the loop changes it while the tasks run; the lists, the table and
        // ziKeys are taken by reference and must stay unchanged until the last get(). Each task
        // fills a Coverage of its own, so no lock is needed.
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
                // A character that is in the table with an empty reading counts as having none.
                p.pinyin += py.has_value() && !py->isEmpty();
            }
            return p;
        }));
    }
    for (auto &f : parts) {
        // get() waits for the row, and an exception thrown in its task comes out here.
        const Coverage p = f.get();
        c.gb2312 += p.gb2312;
        c.zi += p.zi;
        c.radical += p.radical;
        c.strokes += p.strokes;
        c.strokeOrder += p.strokeOrder;
        c.wubi += p.wubi;
        c.pinyin += p.pinyin;
    }
    // A program directory built before the list existed has no data10.dat.
    const QString outsideGbkPath = programDir + QStringLiteral("/data/data10.dat");
    const QByteArray outsideGbkList
        = QFileInfo::exists(outsideGbkPath) ? loadListFile(outsideGbkPath, settings.listKey) : QByteArray();
    // Without a standard list the member keeps its zero count, by which printCoverage knows to
    // leave its lines out. The four lists in braces are passed by position.
    if (!standardList.isEmpty())
        c.standard = measureStandardList(standardList, ziKeys, standardTexts,
            {strokeCounts, strokeOrders, radicals, wubi}, OutsideGbkCodes(outsideGbkList));
    // The tree has three levels: letters, syllables and toned syllables. The two lower ones are
    // looked up in the index separately, so a syllable may list characters while one of its toned
    // forms lists none and goes to tonedEmpty.
    for (const PinyinNode &letter : pinyinTree()) {
        for (const PinyinNode &syllable : letter.children) {
            ++c.syllables;
            c.syllablesListed += !pinyinindex::syllableItems(pinyinIndex, syllable.text).isEmpty();
            for (const PinyinNode &toned : syllable.children) {
                ++c.toned;
                const bool listed = !pinyinindex::tonedItems(pinyinIndex, toned.text).isEmpty();
                c.tonedListed += listed;
                if (!listed)
                    c.tonedEmpty.append(toned.text);
            }
        }
    }
    // Each answer is a scan of the whole list: the words are shared out.
    auto answered = [](const QByteArray &listText, const QStringList &words) {
        // 5,000 words make three tasks, starting at 0, 2,000 and 4,000, the last one cut short by
        // qMin; an empty list makes no task and gives 0.
        const qsizetype chunk = 2000;
        std::vector<std::future<int>> counts;
        // from is copied for each task. The list and the words are references, which hold because
        // all the results are fetched before the lambda returns.
        for (qsizetype from = 0; from < words.size(); from += chunk)
            counts.push_back(std::async(std::launch::async, [&, from] {
                int n = 0;
                // A headword that is present but has an empty or overlong answer does not count,
                // as relationAnswer returns nothing for it.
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

// Writes one line for each group of checks, with shares where a whole is known. It only formats:
// apart from a few sums and differences taken in place, the numbers are those the builder
// collected.
void printContentStats(const ContentStats &s, QTextStream &out)
{
    out << "  character entries with an unclosed 《 or “, a quotation ending in \"--\" or an empty sense number: "
        << s.ziBroken << "/" << s.ziRows << " (" << percent(s.ziBroken, s.ziRows) << "); lines of the GB2312 "
        << "entries' 详细释义 ending cut short: " << s.gbDetailedCutLines << "; entries with CC-CEDICT's English "
        << "(【英文】): " << s.ziWithEnglish << "; with the project's own explanation, no source explaining them in "
        << "Chinese: " << s.ownCharacterExplanations << " (" << s.ownCharacterNotes.size()
        << " to review again in the disagreement file)\n";
    // Only the first 20 characters with a debris mark are named, though the number before them
    // covers them all.
    const ReadingCoverage &rc = s.readingCoverage;
    out << "  readings of the 3,500 first-level characters of the 2013 standard list (sure: the current standard, "
           "pinyin-pro, and a modern table, Unihan's kMandarin, kXHC1983, kTGHZ2013 or kHanyuPinlu, or rime for a "
           "character none of them has): "
        << rc.lackingSure << "/" << rc.common << " entries lack a sure reading; of " << rc.polyphones << " polyphones, "
        << rc.polyphonesInHeader << " list every sure reading, " << rc.polyphonesWithSenses
        << " give each its own senses; " << rc.withoutSenses << " entries with no senses under any reading; "
        << rc.olderReadings
        << " readings Unihan and rime agree on but the standard lacks (abolished, sandhi tones) left out; "
        << rc.outOfUseReadings << " readings of the standard that only rime confirms (out of current use: 女 rǔ) "
        << "left out; " << rc.withDebris.size()
        << " entries with a debris mark (a symbol for a lost full stop and character: § 『 ◇ ◆ ∥…) "
        << rc.withDebris.mid(0, 20).join(u' ') << "\n";
    // Compared and agreeing counts come in pairs: a character that only one source covers does not
    // lower the share.
    const CharacterChecks &c = s.characters;
    out << "  check main reading (pinyin-pro) against Unihan: " << c.readingAgreesUnihan << "/" << c.readingCompared
        << " (" << percent(c.readingAgreesUnihan, c.readingCompared)
        << "), against the first source: " << c.readingAgreesSource << "/" << c.readingCompared << " ("
        << percent(c.readingAgreesSource, c.readingCompared) << "); " << c.neutralMoved
        << " neutral main readings put behind a toned one\n";
    out << "  check radical (cnchar-radical against the first source): " << c.radicalAgreeing << "/"
        << c.radicalCompared << " (" << percent(c.radicalAgreeing, c.radicalCompared) << "); " << c.radicalNotComponent
        << " radicals refused as no component of their character; " << c.radicalsWithoutLine
        << " characters whose radical has no line filed by their own form, a part or their first stroke\n";
    out << "  check stroke order (the first two sources that have one): " << c.strokeOrderAgreeing << "/"
        << c.strokeOrderCompared << " (" << percent(c.strokeOrderAgreeing, c.strokeOrderCompared) << "); radical forms "
        << c.radicalForms << ", of which " << c.radicalFormOrdersMended << " had an order not their own\n";
    out << "  check stroke order against the parts (GB2312 characters of two parts side by side or one above the "
           "other, "
           "hanzi's cjk-decomp): "
        << c.partsAgreeing << "/" << c.partsCompared << " (" << percent(c.partsAgreeing, c.partsCompared) << ") agree; "
        << c.partsDecided << " took another source's order that the parts confirm; " << c.strokeCountsDisagreeing
        << " characters whose sources give different stroke counts, " << c.strokeOrdersLeftOut
        << " left without an order of the agreed count, " << c.ordersFromParts
        << " of any given theirs by their parts\n";
    out << "  stroke counts of the 2013 standard list by its order (each level by count, then by the strokes): "
        << c.countsFromListPlace << " counts the list's place gave where the sources' count was another form's; "
        << c.ordersOfListCount << " orders of that count from a source, " << c.ordersFromTraditional
        << " made from the traditional form with a part simplified (checked on the characters whose order is "
           "confirmed: "
        << c.traditionalAgreeing << "/" << c.traditionalChecked << ", "
        << percent(c.traditionalAgreeing, c.traditionalChecked) << ")\n";
    out << "  check Wubi 86 full code (rime's table against ibus-table-wubi's Haifeng table, GB2312): "
        << c.wubiAgreeing << "/" << c.wubiCompared << " (" << percent(c.wubiAgreeing, c.wubiCompared) << ") the same; "
        << c.wubiShorterOnly << " where one table gives only a shorter code whose letters agree; " << c.wubiDisagreeing
        << " differ, of which " << c.wubiSecondChosen << " decided for the second table by the identification letter\n";
    const MergeStats &w = s.words;
    // The rows written are the sum of the three sources, and they are the whole for the shares
    // below. Folded duplicates and dropped entries are reported beside them and not added.
    const int rows = w.fromWordList + w.fromMore + w.fromCedict;
    out << "  words by source: word list " << w.fromWordList << ", detailed dictionaries " << w.fromMore
        << ", CC-CEDICT only " << w.fromCedict << " (" << w.duplicates
        << " entries folded into the row of the same word, " << w.dropped
        << " without text or with a lost character left out; " << w.headwordNotes
        << " headwords whose note in brackets went to the reading or the explanation)\n";
    out << "  words with a Chinese explanation " << w.chinese << " (" << percent(w.chinese, rows) << "), English only "
        << w.englishOnly << ", with a reading " << w.withReading << " (" << percent(w.withReading, rows) << "), "
        << w.chineseWithEnglish
        << " of the Chinese with CC-CEDICT's English under it; Chinese from the idiom table or the characters' "
           "sub-entries "
        << w.fromOtherTables << ", own explanations: " << w.ownExplanations << " (" << w.ownNotes.size()
        << " to review again in the disagreement file)\n";
    // Each pair reads as found before the repair and left after it, so a number after the arrow
    // that is not 0 points at damage still in the rows. References to a word without a row have no
    // count of their own for the first number: it is the sum of those resolved and those left out.
    out << "  damaged word text (lines found -> left in the rows): mojibake " << w.mojibakeLines << " -> "
        << w.mojibakeLeft << " (" << w.mojibakeRepaired << " repaired, the rest left out); \"?\" for a lost character "
        << w.lostLines << " -> " << w.lostLeft << " (" << w.lostFilled << " filled from another source; "
        << percent(w.lostLeft, rows) << " of the rows; " << w.questionMarks
        << " lines whose question marks became full-width); examples with another word's gloss " << w.otherGlosses
        << " -> " << w.otherGlossesLeft << "; lines running senses on " << w.runOnLines << " -> " << w.runOnLeft
        << " (split); cross-references by homograph number (见盘1) " << w.numberedReferences << " -> "
        << w.numberedReferencesLeft << " (" << w.referencesLeftOut << " to no entry left out); references to a word "
        << "without a row of its own (见“某词”) " << w.wordReferencesResolved + w.wordReferencesLeftOut << " -> "
        << w.referencesToNoRow << " (" << w.wordReferencesResolved << " pointed at the word, "
        << w.wordReferencesLeftOut << " left out)\n";
    // The whole here is the words that at least two sources read; a word with one reading source
    // says nothing about agreement.
    out << "  check word readings (pinyin-pro, detailed dictionaries, CC-CEDICT, idiom table; tones included): of "
        << w.readingsCompared << " words more than one source reads, " << w.readingsAgreeing << " ("
        << percent(w.readingsAgreeing, w.readingsCompared) << ") have a reading two agree on; "
        << w.disagreements.size() << " words where a source reads otherwise are in the disagreement file\n";
    const IdiomStats &i = s.idioms;
    out << "  idioms: " << i.placeholders << " placeholder sources or examples stored empty, " << i.namesRepaired
        << " corrupted names repaired, " << i.namesDropped
        << " dropped; check one syllable per character: " << i.pinyinAgreeing << "/" << i.pinyinChecked << " ("
        << percent(i.pinyinAgreeing, i.pinyinChecked) << "), " << i.pinyinRebuilt
        << " pinyin rebuilt from the word readings\n";
    out << "  sayings: " << s.sayings.splitInBrackets << " split inside a bracketed gloss (second part lost) left out, "
        << s.sayings.glossCut << " second parts cut before a broken gloss\n";
    // The animations written are those kept after comparison plus those with no stroke order to
    // compare. compared - kept gives the ones left out, so the characters compared are all
    // accounted for.
    const StrokeAnimationChecks &a = s.strokeAnimations;
    out << "  stroke animations (hanzi-writer-data against the dictionary's stroke order): " << a.characters
        << " characters of the dictionary, " << a.malformed << " files not drawable left out; of " << a.compared
        << " with a stroke order, " << a.countAgreeing << " (" << percent(a.countAgreeing, a.compared)
        << ") have as many strokes, " << a.otherOrder << " of those the same kinds of stroke in another order; "
        << a.compared - a.kept << " disagreeing left out (digits only), " << a.kept + a.withoutOrder << " written ("
        << a.withoutOrder << " without a stroke order to compare)\n";
}

// Gathers the notes of all the checks into one list of tab-separated lines whose first column
// tells the kind of note. The lists that hold bare notes get their kind here.
QStringList contentDisagreements(const ContentStats &s)
{
    QStringList lines = s.characters.disagreements;
    for (const QString &d : s.words.disagreements)
        lines.append(QStringLiteral("word reading\t") + d);
    for (const QString &d : s.words.leftOutReferences)
        lines.append(QStringLiteral("reference to no entry left out\t") + d);
    for (const QString &d : s.words.ownNotes)
        lines.append(QStringLiteral("own explanation\t") + d);
    for (const QString &d : s.ownCharacterNotes)
        lines.append(QStringLiteral("own character explanation\t") + d);
    // Appended as they are: the reading coverage, for one, already begins its lines with a kind
    // such as "older reading".
    lines.append(s.idioms.disagreements);
    lines.append(s.readingCoverage.disagreements);
    lines.append(s.strokeAnimations.disagreements);
    return lines;
}

// Prints what measureCoverage found, each line beginning with "report:". Parts that were not
// measured are recognised by a zero count or an empty name and left out, so the output has fewer
// lines without a standard list or a frequency list.
void printCoverage(const Coverage &c, QTextStream &out)
{
    out << "report: rows zi " << c.rows[0] << ", ci " << c.rows[1] << ", cy " << c.rows[2] << ", xhy " << c.rows[3]
        << "\n";
    out << "report: headwords of ci with a note in brackets (a reading, dates, a name in Latin letters): "
        << c.notedHeadwords;
    if (!c.notedExamples.isEmpty())
        out << ", such as " << c.notedExamples.join(QLatin1Char(' '));
    out << "\n";
    out << "report: full-text search copy ci_search: " << c.searchCopyBlocks << " blocks, " << c.searchCopyBytes
        << " bytes\n";
    out << "report: of the " << c.gb2312 << " GB2312 characters: zi row " << percent(c.zi, c.gb2312) << ", radical "
        << percent(c.radical, c.gb2312) << ", stroke count " << percent(c.strokes, c.gb2312) << ", stroke order "
        << percent(c.strokeOrder, c.gb2312) << ", Wubi " << percent(c.wubi, c.gb2312) << ", pinyin "
        << percent(c.pinyin, c.gb2312) << "\n";
    // characters is 0 when no standard list was given, and then the whole block is skipped.
    if (const StandardListCoverage &s = c.standard; s.characters) {
        out << "report: of the " << s.characters << " characters of the 2013 standard list (Unihan kTGH), looked up "
            << "as 单字 looks them up: found " << s.found << ", zi row " << s.row << ", reading " << s.reading
            << ", radical (not 难检字) " << s.radical << ", stroke count " << s.strokes
            << ", stroke order as long as the count " << s.strokeOrder << ", Wubi " << s.wubi << ", explanation "
            << s.explanation << " (no source here explains the other " << s.characters - s.explanation
            << "); every field " << s.complete << " (" << percent(s.complete, s.characters)
            << "); every field, an explanation wherever a source has one, " << s.completeButExplanation << " ("
            << percent(s.completeButExplanation, s.characters) << "); every field but Wubi, which no table here "
            << "gives for " << s.characters - s.wubi << ", " << s.completeButWubi << " ("
            << percent(s.completeButWubi, s.characters) << "); of the " << s.outsideGbk << " outside GBK, every field "
            << s.outsideGbkComplete << "; explained in English only: " << s.englishOnly[0] << " of the first level, "
            << s.englishOnly[1] << " of the second, " << s.englishOnly[2] << " of the third";
        // The characters are joined without a separator, as each is a single one. They cover the
        // first two levels only, although the third is counted in the line before.
        if (!s.englishOnlyCharacters.isEmpty())
            out << " (" << s.englishOnlyCharacters.join(QString()) << ")";
        out << "\n";
        // Cut to 40 so that a directory lacking a whole list does not print thousands of
        // characters; lacking itself keeps them all.
        if (!s.lacking.isEmpty())
            out << "report: standard characters lacking a field (first 40): "
                << s.lacking.mid(0, 40).join(QStringLiteral("; ")) << "\n";
    }
    out << "report: pinyin tree: syllables listing characters " << c.syllablesListed << "/" << c.syllables << " ("
        << percent(c.syllablesListed, c.syllables) << "), toned forms " << c.tonedListed << "/" << c.toned << " ("
        << percent(c.tonedListed, c.toned) << ")";
    // Toned forms without characters are named in full, since an empty one can be quite right: not
    // each syllable exists in each tone.
    if (!c.tonedEmpty.isEmpty())
        out << "; no character in current use is read " << c.tonedEmpty.join(QLatin1Char(' '));
    out << "\n";
    out << "report: synonym headwords answered " << c.synonymAnswered << "/" << c.synonymWords << " ("
        << percent(c.synonymAnswered, c.synonymWords) << "), antonym headwords answered " << c.antonymAnswered << "/"
        << c.antonymWords << " (" << percent(c.antonymAnswered, c.antonymWords) << ")\n";
    // The name is set only when the file could be opened, so a path that cannot be read prints
    // nothing here. The missing words are in order of frequency, the commonest first.
    if (!c.frequencyList.isEmpty())
        out << "report: commonest words of 2-4 characters in " << c.frequencyList
            << " found by an exact search: " << c.found1000 << "/" << c.common1000 << " ("
            << percent(c.found1000, c.common1000) << ") of the first 1,000, " << c.found3000 << "/" << c.common3000
            << " (" << percent(c.found3000, c.common3000)
            << ") of the first 3,000; missing: " << c.missing.mid(0, 40).join(QLatin1Char(' ')) << "\n";
    // 5,000 must match the number of words measureCoverage took from the frequency list.
    if (!c.frequencyList.isEmpty())
        printCommonWordExplanations(c.explanations, 5000, out);
    // readingStandard, the whole of the share, leaves out the undecided words, which are counted
    // and sampled at the end of the line; the two together make up readingWords.
    if (c.readingWords)
        out << "report: annotation of the " << c.readingWords
            << " of the commonest 5,000 words that are in ci, against the reading two independent sources agree "
               "on (pinyin-pro, the detailed dictionaries, CC-CEDICT, the idiom table; tones included, sandhi not "
               "applied): "
            << c.readingAgreeing << "/" << c.readingStandard << " (" << percent(c.readingAgreeing, c.readingStandard)
            << ") agree; first differing: " << c.readingMisses.mid(0, 30).join(QStringLiteral(", ")) << "; "
            << c.readingUndecided.size()
            << " without two sources that agree: " << c.readingUndecided.mid(0, 30).join(QLatin1Char(' ')) << "\n";
}

} // namespace mirulan::data
