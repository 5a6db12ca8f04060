/*
 * Builds the complete dictionary output: data.db and the ten list files beside it, with an
 * optional coverage report. The sources are read on parallel tasks, joined, and merged into one
 * character table. From then on the table and the sources are only read, so the database task and
 * the list building on the calling thread can share them. Sources that are absent make a smaller
 * dictionary instead of stopping the build. The database task must be joined before its counts are
 * printed and before the report measures the finished files.
 */
#include "DataBuilder.h"

#include "AppError.h"
#include "BuilderSettings.h"
#include "CharacterTable.h"
#include "StrokeAnimationData.h"
#include "DatabaseWriter.h"
#include "Decompress.h"
#include "DictionaryContent.h"
#include "ListTexts.h"
#include "MisassignedRows.h"
#include "OwnExplanations.h"
#include "RadicalFiling.h"
#include "Report.h"
#include "SeededEncryption.h"
#include "Sources.h"
#include "WordIndexes.h"
#include "WordMerge.h"
#include "ZiText.h"
#include "Readings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <future>
#include <optional>

namespace mirulan::data {

namespace {
// One file stands for the whole source. The empty check matters, since an empty directory would
// turn the path into one at the file system's root.
bool hasFirstSource(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/xinhua/word.json.gz"));
}

// Looks at two packages only. The stroke animations and word sources depend on npmDir being set,
// not on this result.
bool hasNpm(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/cnchar-order/cnchar.order.min.js"))
        && QFileInfo::exists(dir + QStringLiteral("/cnchar-radical/cnchar.radical.min.js"));
}

// The second Wubi table: the one named, else the set-up's copy (unpacked
// into the cache beside the npm packages), else the installed one.
QString wubiTablePath(const BuildOptions &options)
{
    // A table named in the options is returned without checking that it exists, so a mistyped path
    // is not silently replaced by another copy.
    if (!options.wubiTable.isEmpty())
        return options.wubiTable;
    const QString table = QStringLiteral("ibus-table-wubi/usr/share/ibus-table/tables/wubi-haifeng86.db");
    if (!options.npmDir.isEmpty()) {
        // Climbs two levels from the npm directory: /c/npm/node_modules leads to
        // /c/deb/ibus-table-wubi/…
        const QString cached = QDir(options.npmDir).absoluteFilePath(QStringLiteral("../../deb/") + table);
        if (QFileInfo::exists(cached))
            return QDir::cleanPath(cached);
    }
    const QString installed = QStringLiteral("/usr/share/ibus-table/tables/wubi-haifeng86.db");
    return QFileInfo::exists(installed) ? installed : QString();
}

// jieba's dictionary (in the nodejieba package): words and idioms with how
// often each occurs in its corpora.
QString jiebaDictionary(const QString &npmDir)
{
    return npmDir + QStringLiteral("/nodejieba/submodules/cppjieba/dict/jieba.dict.utf8");
}

// The words a character's explanation explains itself: "【城邦】古代…" lines.
QList<std::pair<QString, QString>> subEntries(const QString &explanation)
{
    // The text runs to the end of the line and must hold a Han character, so a second 【…】 on the
    // same line belongs to the first word's text.
    static const QRegularExpression entry(QStringLiteral("【(\\p{Han}{2,8})】([^\\n]*\\p{Han}[^\\n]*)"));
    QList<std::pair<QString, QString>> out;
    for (QRegularExpressionMatchIterator it = entry.globalMatch(explanation); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.captured(1), m.captured(2).trimmed()});
    }
    return out;
}

// Everything that goes into data.db, so that the same dictionary is always
// encrypted the same way and any change gives a new salt and new IVs.
QByteArray contentSeed(const BuilderSettings &settings, const QList<TextRow> &zi, const QList<TextRow> &ci,
    const QList<IdiomRow> &cy, const QStringList &xhy, const WordIndexes &indexes)
{
    // Anything new that is written to data.db must be added to this hash as well, or changed
    // content would keep the old salt and IVs. The order of the calls is part of the result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](QByteArrayView bytes) {
        // The length goes before each field so that "ab" + "c" and "a" + "bc" hash differently;
        // the fixed byte order gives the same seed on every machine.
        const quint64 size = qToLittleEndian(quint64(bytes.size()));
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(bytes);
    };
    auto addText = [&add](const QString &text) { add(text.toUtf8()); };
    add(settings.dbPassword);
    const char masks[] = {char(settings.ziMasks.low), char(settings.ziMasks.high), char(settings.ciMasks.low),
        char(settings.ciMasks.high)};
    add(QByteArrayView(masks, sizeof masks));
    for (const QList<TextRow> *rows : {&zi, &ci}) {
        // The row counts mark where one table ends, so a row moved from the end of zi to the start
        // of ci changes the seed.
        add(QByteArray::number(rows->size()));
        for (const TextRow &r : *rows) {
            addText(r.key);
            addText(r.text);
        }
    }
    add(QByteArray::number(cy.size()));
    for (const IdiomRow &r : cy)
        for (const QString *field : {&r.name, &r.py, &r.nr, &r.cc, &r.lz})
            addText(*field);
    add(QByteArray::number(xhy.size()));
    for (const QString &r : xhy)
        addText(r);
    add(indexes.fingerprint());
    return hash.result();
}

void writeDatabase(const QString &path, const BuilderSettings &settings, const QList<TextRow> &zi,
    const QList<TextRow> &ci, const QList<IdiomRow> &cy, const QStringList &xhy,
    const std::map<char32_t, QByteArray> &strokes, const WordIndexes &indexes)
{
    // Built beside the target and moved into place, so a failed run never
    // leaves a half-written database behind.
    const QString building = path + QStringLiteral(".building");
    {
        QByteArray seed = contentSeed(settings, zi, ci, cy, xhy, indexes);
        // Stroke data is mixed in as a second hash over the first. The map runs in code point
        // order, so the seed doesn't depend on the order in which characters were read.
        if (!strokes.empty()) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(seed);
            for (const auto &[cp, packed] : strokes) {
                hash.addData(QByteArray::number(quint32(cp)) + ':' + QByteArray::number(packed.size()));
                hash.addData(packed);
            }
            seed = hash.result();
        }
        // Constructed before the writer and, as locals are destroyed in reverse, gone only after
        // it. Swapping the two lines would open the database before the seed is in place.
        const SeededEncryption seeded(seed);
        DatabaseWriter db(building, settings.dbPassword, settings.ziMasks, settings.ciMasks);
        for (const TextRow &r : zi)
            db.addZi(r.key, r.text);
        for (const TextRow &r : ci)
            db.addCi(r.key, r.text);
        for (const IdiomRow &r : cy)
            db.addCy(r.name, r.py, r.nr, r.cc, r.lz);
        for (const QString &r : xhy)
            db.addXhy(r);
        for (const auto &[cp, packed] : strokes)
            db.addStrokes(cp, packed);
        // Takes the same indexes whose fingerprint went into the seed, so the two can't disagree.
        db.addWordIndexes(indexes);
        db.finish();
    }
    // QFile::rename does not overwrite an existing file, so the old database has to be removed
    // first. The writer's block has ended by now, so its object is already destroyed.
    QFile::remove(path);
    if (!QFile::rename(building, path))
        throw AppError(QStringLiteral("Unable to move %1 into place").arg(path));
}
} // namespace

// The reading tasks capture locals by reference. Futures from std::async wait in their
// destructors, so even when an exception leaves this function early, the tasks end before the
// locals they use are destroyed; keep those locals declared ahead of the futures. An exception
// inside a task comes out at its get().
void buildDictionary(const BuildOptions &options, QTextStream &out)
{
    QElapsedTimer clock;
    clock.start();
    const BuilderSettings settings = readBuilderSettings(options.settingsFile);
    const bool first = hasFirstSource(options.sourceDir);
    const bool npm = hasNpm(options.npmDir);
    if (!first)
        out << "mirulan-databuilder: no source data in \"" << options.sourceDir
            << "\": building the smaller dictionary from Debian's tables alone (characters only; no words, idioms, "
               "sayings, synonyms or antonyms)\n";
    if (!npm)
        out << "mirulan-databuilder: no npm data packages in \"" << options.npmDir
            << "\": stroke orders and radicals from the other sources only\n";
    if (wubiTablePath(options).isEmpty())
        out << "mirulan-databuilder: no second Wubi table (ibus-table-wubi): Wubi codes from rime's table unchecked\n";

    // Every source is read and parsed on its own thread.
    auto xinhua = std::async(std::launch::async, [&]() -> std::optional<XinhuaSource> {
        if (!first)
            return std::nullopt;
        return readXinhua(options.sourceDir + QStringLiteral("/xinhua"));
    });
    // The lexicon is optional even when the first source is there; without it the synonym and
    // antonym lists are built from empty input.
    auto lexicon = std::async(std::launch::async, [&]() -> LexiconSource {
        if (!first || !QFileInfo::exists(options.sourceDir + QStringLiteral("/lexicon")))
            return {};
        return readLexicon(options.sourceDir + QStringLiteral("/lexicon"));
    });
    auto unihan = std::async(std::launch::async, [&] { return readUnihan(options.unicodeDir); });
    auto rime = std::async(std::launch::async, [&] { return readRime(options.rimeDir); });
    // Resolved on this thread and kept as a local because the task below refers to it. It is empty
    // when no table was found.
    const QString wubiTable = wubiTablePath(options);
    auto secondWubi = std::async(std::launch::async, [&] { return readWubiTable(wubiTable); });
    auto npmData = std::async(std::launch::async, [&]() -> std::optional<NpmSource> {
        if (!npm)
            return std::nullopt;
        return readNpm(options.npmDir);
    });
    // Needs only an npm directory, so stroke animations can be read even when the stroke order and
    // radical packages are missing.
    auto strokeData = std::async(std::launch::async, [&]() -> StrokeDataFiles {
        if (options.npmDir.isEmpty())
            return {};
        return readStrokeDataFiles(strokeDataDirectory(options.npmDir));
    });
    auto wordData = std::async(std::launch::async, [&]() -> WordSources {
        if (options.npmDir.isEmpty())
            return {};
        return readWordSources(options.npmDir);
    });
    // The project's own explanations are read first: a malformed line stops
    // the build before anything is written.
    QList<OwnExplanation> own;
    if (!options.ownExplanationsFile.isEmpty() && QFileInfo::exists(options.ownExplanationsFile))
        own = parseOwnExplanations(readWholeFile(options.ownExplanationsFile), options.ownExplanationsFile);
    else
        out << "mirulan-databuilder: no own explanations (\"" << options.ownExplanationsFile
            << "\"): common words no source explains in Chinese keep their English alone\n";
    // Each character has a list, since the file is parsed as one explanation per reading and
    // several lines can share a character.
    QHash<QString, QList<OwnExplanation>> ownCharacters;
    if (!options.ownCharacterExplanationsFile.isEmpty() && QFileInfo::exists(options.ownCharacterExplanationsFile))
        for (const OwnExplanation &e : parseOwnExplanations(readWholeFile(options.ownCharacterExplanationsFile),
                 options.ownCharacterExplanationsFile, OwnEntries::OnePerReading)) {
            // Counts code points, not UTF-16 units, so a character outside the basic plane, two
            // units long, passes as one.
            if (e.word.toUcs4().size() != 1)
                throw AppError(QStringLiteral("%1 line %2: \"%3\" is not one character")
                                   .arg(options.ownCharacterExplanationsFile)
                                   .arg(e.line)
                                   .arg(e.word));
            ownCharacters[e.word].append(e);
        }
    std::map<int, QString> kangxi, kangxiSimplified;
    readKangxiRadicals(
        readWholeFile(options.unicodeDir + QStringLiteral("/CJKRadicals.txt")), kangxi, kangxiSimplified);
    const RadicalFiling filing(kangxi, kangxiSimplified);

    // Not const, because dropMisassignedRows below removes rows from it in place.
    std::optional<XinhuaSource> x = xinhua.get();
    const LexiconSource lex = lexicon.get();
    const std::map<char32_t, UnihanCharacter> u = unihan.get();
    // Needs both the first source and Unihan, and must run before the character table is built, or
    // the table would take in the rows that belong to other characters.
    const int misassigned = x ? dropMisassignedRows(x->characters, u) : 0;
    const RimeSource r = rime.get();
    const std::map<char32_t, QStringList> wubi = secondWubi.get();
    const std::optional<NpmSource> n = npmData.get();
    const WordSources words = wordData.get();
    const StrokeDataFiles strokeFiles = strokeData.get();
    // Wall time up to the last join, which includes the explanation and radical files read on this
    // thread.
    const qint64 readMs = clock.elapsed();

    // Holds plain pointers to the locals above, so these must outlive it. A null xinhua or npm
    // means the source is absent.
    SourceSet sources;
    sources.xinhua = x ? &*x : nullptr;
    sources.unihan = &u;
    sources.rime = &r;
    sources.npm = n ? &*n : nullptr;
    sources.radicals = &filing;
    sources.standardReadings = &words.standardReadings;
    sources.secondWubi = &wubi;
    const CharacterTable table(sources);
    // The entries point into table, which therefore has to stay alive and unchanged while the
    // lists are built.
    const QList<const CharacterFacts *> chars = lists::commonFirst(table);

    // The database and the lists are independent of each other.
    QDir().mkpath(options.outDir + QStringLiteral("/data"));
    // Filled in by the database task and read here only after database.get(), so no lock is
    // needed.
    struct {
        int pinyin = 0, english = 0, ranked = 0;
    } indexCounts;
    auto database = std::async(std::launch::async, [&] {
        // The table's readings come first and the standard's are appended if new, so the first
        // entry stays the table's main reading: "hé" joined with "hé", "hè" gives "hé", "hè". A
        // character known to neither gives an empty list.
        const CharacterReadings readingsOf = [&](const QString &ch) {
            QStringList list;
            if (const CharacterFacts *f = table.find(ch))
                list = f->readings;
            if (const auto it = words.standardReadings.find(singleCodePoint(ch)); it != words.standardReadings.end())
                for (const QString &r : it->second)
                    if (!list.contains(r))
                        list.append(r);
            return list;
        };
        // Stays unset without an npm directory, since the readings are computed with a package
        // from there.
        ComputedReadings computeReadings;
        if (!options.npmDir.isEmpty())
            computeReadings = [&](const QStringList &list) { return pinyinProWordReadings(options.npmDir, list); };
        QHash<QString, QString> idiomReadings, tableExplanations;
        if (x)
            for (const IdiomEntry &i : x->idioms) {
                // insert replaces, so of two idiom rows for one word the later counts. The
                // character entries below only fill gaps: an idiom's explanation wins over them,
                // and among them the first wins.
                idiomReadings.insert(i.word, i.pinyin);
                tableExplanations.insert(i.word, i.explanation);
            }
        // A character entry explains some words of its own (【城邦】古代…).
        if (x)
            for (const XinhuaCharacter &c : x->characters)
                for (const auto &[word, text] : subEntries(c.explanation))
                    if (!tableExplanations.contains(word))
                        tableExplanations.insert(word, text);
        const MergedWords merged = mergeWords(x ? x->words : QList<WordEntry>(), x ? x->moreWords : QList<MoreWord>(),
            words.cedict, words.wordReadings, readingsOf, computeReadings, idiomReadings, tableExplanations, own);
        // Read once and used three times: for segmenting, for idiom names and for word
        // frequencies. If the file can't be opened it stays empty, and so do the names taken from
        // it.
        QByteArray jieba;
        if (QFile dictionary(jiebaDictionary(options.npmDir)); dictionary.open(QIODevice::ReadOnly))
            jieba = dictionary.readAll();
        const WordsByReading wordsByReading(merged.standard, merged.readings, segmenterCounts(jieba));
        const CharacterEnglish english(words.cedict);
        // Declared before ziRows because that call gets pointers to two of its fields; the other
        // fields are set one by one afterwards, which leaves those two intact.
        ContentStats stats;
        const QList<TextRow> zi = ziRows(table, sources.xinhua, u,
            {&wordsByReading, &english, &ownCharacters, &stats.ownCharacterNotes, &stats.ownCharacterExplanations});
        stats.characters = table.checks();
        stats.ziRows = static_cast<int>(zi.size());
        stats.readingCoverage = measureReadingCoverage(zi, table, u, r);
        // Broken text and English are counted over every row, but cut lines only for characters
        // that GB2312 has.
        for (const TextRow &r : zi) {
            stats.ziBroken += hasBrokenText(r.text);
            stats.ziWithEnglish += r.text.contains(QStringLiteral("【英文】"));
            if (isGb2312(gbkOf(r.key)))
                stats.gbDetailedCutLines += cutDetailedLines(r.text);
        }
        stats.words = merged.stats;
        // Must be filled completely before cyRows gets it: the merged words, jieba's entries of
        // three or more UTF-16 units, and the readings of characters and words.
        IdiomChecks checks;
        for (const TextRow &r : merged.rows)
            checks.knownWords.append(r.key);
        // jieba's dictionary lists idioms no other source has (沧海横流,
        // 七病八倒): a second source of names for those the scrape damaged.
        for (const QByteArray &line : jieba.split('\n'))
            if (const QString w = QString::fromUtf8(line.left(line.indexOf(' '))); w.size() >= 3)
                checks.otherNames.append(w);
        // It also counts how often each word occurs: the word window's frequency order.
        const QHash<QString, qint64> wordCounts = parseWordCounts(jieba);
        checks.readingsOf = readingsOf;
        checks.wordReadings = merged.readings;
        // Without the first source the idiom and saying lists are empty, and the database is
        // written all the same.
        const QList<IdiomRow> cy = x ? cyRows(x->idioms, &checks, &stats.idioms) : QList<IdiomRow>();
        const QStringList xhy = x ? xhyRows(x->sayings, &stats.sayings) : QStringList();
        StrokeAnimationChecks strokeChecks;
        const std::map<char32_t, QByteArray> strokes = checkedStrokeAnimations(
            strokeFiles,
            [&table](char32_t cp) -> std::optional<QString> {
                // No value means the character is not in the table, which the caller can tell from
                // a character whose stroke order is an empty string.
                const CharacterFacts *f = table.find(fromCodePoint(cp));
                if (!f)
                    return std::nullopt;
                return f->strokeOrder;
            },
            &strokeChecks);
        stats.strokeAnimations = strokeChecks;
        // The readings annotation reads words with: the words' own, the
        // current standard's, and the one-character words whose reading as a
        // word is not the character's main reading (的 de, 了 le).
        QHash<QString, QStringList> wordReadings = merged.readings;
        // Fills gaps only, so the merged readings keep precedence. The source has one string per
        // word, split at spaces into syllables.
        for (auto it = words.wordReadings.cbegin(); it != words.wordReadings.cend(); ++it)
            if (!wordReadings.contains(it.key()))
                wordReadings.insert(it.key(), it.value().split(QLatin1Char(' '), Qt::SkipEmptyParts));
        // Here insert replaces what the steps above put in, so this loop has to come last. It acts
        // only where the standard's first reading has tone 5 and differs from the table's first
        // reading.
        for (const auto &[cp, list] : words.standardReadings) {
            const CharacterFacts *f = table.find(fromCodePoint(cp));
            if (f && !f->readings.isEmpty() && !list.isEmpty() && readings::split(list.first()).tone == 5
                && f->readings.first() != list.first())
                wordReadings.insert(f->ch, {list.first()});
        }
        // The word window's pinyin, English and frequency indexes.
        QStringList ciWords;
        // Keeps the order of merged.rows, which is also the order in which writeDatabase adds the
        // ci rows.
        ciWords.reserve(merged.rows.size());
        for (const TextRow &r : merged.rows)
            ciWords.append(r.key);
        const auto mainReading = [&](const QString &ch) {
            const QStringList list = readingsOf(ch);
            return list.isEmpty() ? QString() : list.first();
        };
        const WordIndexes indexes(ciWords, wordReadings, mainReading, words.cedict, wordCounts);
        // Assigned by position, so the order must match the struct's fields: pinyin, english,
        // ranked.
        indexCounts = {indexes.pinyinWordCount(), indexes.englishWordCount(), indexes.rankedRows()};
        writeDatabase(
            options.outDir + QStringLiteral("/data.db"), settings, zi, merged.rows, cy, xhy, strokes, indexes);
        // data9.dat is written inside this task because it needs the word readings collected here.
        writeListFile(
            options.outDir + QStringLiteral("/data/data9.dat"), lists::wordReadings(wordReadings), settings.pinyinKey);
        // The order must match the names bound at database.get(). The standard word list goes
        // along because the coverage report needs it after this task's locals are gone.
        return std::make_tuple(zi.size(), merged.rows.size(), cy.size(), xhy.size(), stats, merged.standard);
    });
    // Runs on the calling thread while the database task works.
    const lists::RadicalListResult radicals = lists::radicalList(chars, filing);
    // The index is the number in the file name, so element 0 stays empty and texts[3] goes to
    // data3.dat.
    QByteArray texts[9];
    texts[1] = radicals.text;
    texts[2] = lists::strokeOrders(chars);
    texts[3] = lists::relationList(lists::antonymRelations(lex.antonyms));
    texts[4] = lists::relationList(lists::synonymRelations(lex.synonymGroups));
    texts[5] = lists::wubiCodes(chars);
    texts[6] = lists::pinyinIndex(chars);
    texts[7] = lists::pinyinTable(chars);
    texts[8] = lists::strokeCounts(chars);
    // Only number 7 in this loop takes pinyinKey, as data9.dat does; the others take listKey.
    for (int i = 1; i <= 8; ++i)
        writeListFile(options.outDir + QStringLiteral("/data/data%1.dat").arg(i), texts[i],
            i == 7 ? settings.pinyinKey : settings.listKey);
    writeListFile(options.outDir + QStringLiteral("/data/data10.dat"), lists::outsideGbkCodes(table), settings.listKey);
    // Waits for the task and rethrows its exception. Neither indexCounts nor data.db may be read
    // before this.
    const auto [ziCount, ciCount, cyCount, xhyCount, wordStats, standardReadings] = database.get();

    out << "mirulan-databuilder: wrote " << options.outDir << "/data.db (zi " << ziCount << ", ci " << ciCount
        << ", cy " << cyCount << ", xhy " << xhyCount << " rows) and data/data1.dat ... data10.dat in "
        << clock.elapsed() << " ms (sources read in " << readMs << " ms)\n";
    if (x)
        out << "  characters: " << misassigned << " second rows whose reading belongs to another character left out\n";
    printContentStats(wordStats, out);
    out << "  word indexes: " << indexCounts.pinyin << " words by pinyin, " << indexCounts.english
        << " by English gloss, " << indexCounts.ranked << " rows ranked by frequency\n";
    out << "  radical list: " << radicals.listed << " characters listed, " << radicals.skipped
        << " left out to stay within the radical windows' bounds\n";
    if (options.report) {
        // Lies beside the output directory, not in it: for /x/out the file is
        // /x/content-disagreements.txt.
        const QString disagreements
            = QFileInfo(options.outDir).absoluteDir().filePath(QStringLiteral("content-disagreements.txt"));
        // Stays open to the end of the block, as the sections below append to it. If it can't be
        // opened, the coverage is still measured and printed.
        QFile file(disagreements);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(contentDisagreements(wordStats).join(QLatin1Char('\n')).toUtf8() + '\n');
        out << "report: disagreements of the cross-checks in " << disagreements << "\n";
        // Each word is listed once, in the order first met.
        QStringList synonymWords, antonymWords;
        QSet<QString> seen;
        for (const QStringList &g : lex.synonymGroups)
            for (const QString &w : g)
                if (!seen.contains(w)) {
                    seen.insert(w);
                    synonymWords.append(w);
                }
        // Cleared so that a word with both synonyms and antonyms appears in both lists. Of each
        // antonym pair only the first member is taken.
        seen.clear();
        for (const auto &[w, a] : lex.antonyms)
            if (!seen.contains(w)) {
                seen.insert(w);
                antonymWords.append(w);
            }
        // Pushes out the lines so far before the coverage measurement starts.
        out.flush();
        // jieba's dictionary (shipped in the nodejieba package) counts how often
        // each word occurs in its corpora: the commonest words of modern Chinese.
        const QString frequencies = jiebaDictionary(options.npmDir);
        // The 2013 standard list, in its order.
        std::map<int, QString> standardOrder;
        // The map sorts by standard number, and characters without a positive number are left out.
        // emplace keeps the first character if two share a number.
        for (const auto &[cp, uc] : u)
            if (uc.standardNumber > 0)
                standardOrder.emplace(uc.standardNumber, fromCodePoint(cp));
        QStringList standardList;
        for (const auto &[number, ch] : standardOrder)
            standardList.append(ch);
        // Given the output directory and the settings, so it has to come after data.db and all ten
        // lists are written. A missing frequency dictionary is passed as an empty path.
        const Coverage coverage = measureCoverage(options.outDir, settings, synonymWords, antonymWords,
            QFileInfo::exists(frequencies) ? frequencies : QString(), standardReadings, standardList);
        printCoverage(coverage, out);
        if (file.isOpen())
            file.write(commonWordExplanationLines(coverage.explanations).join(QLatin1Char('\n')).toUtf8() + '\n');
        if (file.isOpen())
            for (const QString &gap : coverage.standard.lacking)
                file.write("standard character lacking a field\t" + gap.toUtf8() + '\n');
        if (file.isOpen())
            for (const QString &line : coverage.standard.englishOnlyLines)
                file.write("standard character with English only\t" + line.toUtf8() + '\n');
    }
}

} // namespace mirulan::data
