// Annotation of entries of 1,000 and 10,000 characters with the pinyin table:
// the indexed lookup grows with the entry's length only; the scan from the
// table's start that it replaces is measured alongside as the baseline.  The
// word-aware annotation (each character read as in the longest known word of
// data9.dat) is measured against the character-by-character one.
// Target: 10,000 characters well under 10 ms, word-aware too.

#include "Gbk.h"
#include "ListFile.h"
#include "PinyinTable.h"
#include "WordReadings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

using namespace mirulan;

namespace {

// The built data7.dat when there is one, else a table of every GBK character
// of the basic CJK block with a made-up pinyin.
QByteArray pinyinTable()
{
    const QString real = QStringLiteral(MIRULAN_PROGRAM_DIR "/data/data7.dat");
    if (QFileInfo::exists(real)) {
        std::printf("pinyin table: %s (built data)\n", qPrintable(real));
        return loadListFile(real, pinyinTableKey());
    }
    const QStringList syllables{"zhōng", "guó", "rén", "mín", "xīn", "shuǐ", "dà", "xiǎo", "chuáng", "ā"};
    QString table;
    int n = 0;
    for (char16_t c = 0x4E00; c < 0x9FA6; ++c) {
        table += QLatin1Char(' ') + QChar(c) + syllables[c % syllables.size()];
        if (++n % 20 == 0)
            table += QStringLiteral("\r\n");
    }
    std::printf("pinyin table: generated, %d entries\n", n);
    return gbk::encode(table);
}

// An entry of the given length: characters, punctuation, spaces, line breaks.
QString entry(int length)
{
    QRandomGenerator random(2024);
    QString text = QStringLiteral("词语： 中国\r\n\r\n解释：");
    while (text.size() < length) {
        const int r = random.bounded(20);
        if (r == 0)
            text += QStringLiteral("\r\n");
        else if (r == 1)
            text += QStringLiteral("，");
        else if (r == 2)
            text += QLatin1Char(' ');
        else
            text += QChar(char16_t(0x4E00 + random.bounded(6000)));
    }
    text.truncate(length);
    return text;
}

// Best of several runs, in milliseconds, with the pane's between-characters check.
double timeOf(const std::function<QString()> &run, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QString result = run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        if (result.isEmpty())
            std::printf("(empty)\n");
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray table = pinyinTable();
    QElapsedTimer build;
    build.start();
    const PinyinTable indexed(table);
    std::printf(
        "index built once per table text: %.2f ms (%lld bytes)\n", build.nsecsElapsed() / 1e6, qlonglong(table.size()));

    std::shared_ptr<const WordReadings> words = std::make_shared<const WordReadings>();
    const QString realWords = QStringLiteral(MIRULAN_PROGRAM_DIR "/data/data9.dat");
    if (QFileInfo::exists(realWords)) {
        QElapsedTimer load;
        load.start();
        words = std::make_shared<const WordReadings>(loadListFile(realWords, pinyinTableKey()));
        std::printf("word readings: %s, %lld words, read once in %.1f ms\n", qPrintable(realWords),
            qlonglong(words->size()), load.nsecsElapsed() / 1e6);
    } else {
        std::printf("word readings: none built (%s missing): the word-aware figures read characters alone\n",
            qPrintable(realWords));
    }
    PinyinTable wordAware(table);
    wordAware.setWordReadings(words);

    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const auto between = [&sinceEvents] {
        if (sinceEvents.elapsed() >= 30) // the pane lets events through this often
            sinceEvents.restart();
    };

    double indexedTimes[2] = {};
    double wordTimes[2] = {};
    int i = 0;
    for (const int length : {1000, 10000}) {
        const QString text = entry(length);
        const double fast = timeOf([&] { return indexed.annotate(text, between); }, 20);
        const double scan = timeOf([&] { return scanAnnotate(table, text); }, length == 1000 ? 3 : 1);
        const double withWords = timeOf([&] { return wordAware.annotate(text, between); }, 20);
        wordTimes[i] = withWords;
        indexedTimes[i++] = fast;
        const bool same = indexed.annotate(text) == scanAnnotate(table, text);
        std::printf("%6d characters: indexed %8.3f ms   scan from the table start %9.2f ms   same text: %s\n", length,
            fast, scan, same ? "yes" : "NO");
        std::printf("%6d characters: word-aware %8.3f ms   characters alone %8.3f ms   ratio x%.2f\n", length,
            withWords, fast, withWords / fast);
    }
    std::printf("growth 1,000 -> 10,000 characters: x%.1f (linear: about x10)\n", indexedTimes[1] / indexedTimes[0]);
    std::printf("10,000 characters: %.3f ms (target well under 10 ms): %s\n", indexedTimes[1],
        indexedTimes[1] < 5.0 ? "met" : "NOT met");
    std::printf("word-aware growth 1,000 -> 10,000 characters: x%.1f; 10,000 characters %.3f ms (target 10 ms): %s\n",
        wordTimes[1] / wordTimes[0], wordTimes[1], wordTimes[1] <= 10.0 ? "met" : "NOT met");
    return 0;
}
