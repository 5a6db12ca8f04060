// How much of the built data the character finders reach: every GB2312
// character through the character window's radical walk and under its radical
// in the radical window, and every pinyin tree node that the pinyin index can
// fill.  Also times the radical walk against a plain search of the same text.
//
// Run by hand after a build: bench_coverage [program directory]

#include "CharacterFields.h"
#include "Gbk.h"
#include "ListFile.h"
#include "PinyinTree.h"
#include "PinyinWindowState.h"
#include "ProgramDir.h"
#include "RadicalList.h"
#include "RadicalListReader.h"
#include "RadicalWindowState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

using namespace mirulan;

namespace {

// Loads the radical list and the pinyin index into the shared lists, then drives the windows' own
// state classes over them and counts what they show. The first half takes each GB2312 character to
// its radical label, from the label to a window entry, and looks for the character in what that
// entry lists. The second half sets a plain reading of the index against what PinyinWindowState
// lists for each node. Only a failed load gives exit code 1; gaps in the coverage are printed and
// the program still returns 0.
QStringList gb2312Characters()
{
    QStringList chars;
    // 72 lead bytes times 94 trail bytes make 6768 places; without D7FA to D7FE, 6763 characters
    // remain.
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue; // the five unused places of level one
            // The two bytes have no terminating zero, so their length is passed along.
            const char bytes[2] = {char(lead), char(trail)};
            chars << gbk::decode(QByteArrayView(bytes, 2));
        }
    return chars;
}

void print(const char *what, qsizetype n, qsizetype of)
{
    // A total of zero prints 0.00% instead of dividing by zero.
    std::printf("  %-58s %6lld of %6lld (%.2f%%)\n", what, static_cast<long long>(n), static_cast<long long>(of),
        of ? 100.0 * double(n) / double(of) : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setProgramDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(MIRULAN_PROGRAM_DIR));
    // The lists are filled before any window state is made, and a list that cannot be loaded ends
    // the run here.
    try {
        lists::radical = loadListFile(listFilePath(1), listKey());
        lists::pinyinIndex = gbk::decode(loadListFile(listFilePath(6), listKey()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The shared radical list stays in GBK bytes; this decoded copy serves the searches below,
    // where a byte search could match across two characters.
    const QString radicalText = gbk::decode(lists::radical);
    const QStringList chars = gb2312Characters();

    // Which radical window entry shows a radical line: the entry whose label
    // the window looks for.
    const QStringList &entries = radicallist::entries();
    // Maps a label with 部 added, the form compared with the walk's result, to its entry's index.
    // Headings are left out except 难检字, and of two entries with the same label the later one
    // stays.
    QHash<QString, int> entryOfLabel;
    for (int i = 0; i < entries.size(); ++i)
        if (!radicallist::isHeading(i) || entries[i] == QStringLiteral("难检字"))
            entryOfLabel.insert(radicals::labelOf(entries[i]) + QStringLiteral("部"), i);

    RadicalWindowState window;
    // The entry numbers clicked below are indexes into the full entry list, so the view of all
    // radicals is chosen first.
    window.choose(QStringLiteral("所有部首"));
    QHash<int, QString> gridOfEntry;
    QHash<int, QString> groupsOfEntry;
    // Clicks through an entry once and keeps its texts, since many characters share a radical.
    // Both maps are filled together, so a key in gridOfEntry vouches for groupsOfEntry too. The
    // grid is read before the labels are clicked, because their characters are read from the same
    // gridCharacters.
    const auto listed = [&](int entry) {
        if (!gridOfEntry.contains(entry)) {
            window.clickRadical(entry);
            gridOfEntry.insert(entry, window.gridCharacters());
            QString groups;
            for (int l = 0; l < window.labels().size(); ++l) {
                window.clickLabel(l);
                groups += window.gridCharacters();
            }
            groupsOfEntry.insert(entry, groups);
        }
    };

    qsizetype inText = 0, walked = 0, inGrid = 0, inGroup = 0;
    QStringList unwalked, unlisted;
    QSet<QString> labelsWithoutEntry;
    QElapsedTimer timer;
    qint64 walkNs = 0;
    for (const QString &ch : chars) {
        if (radicalText.contains(ch))
            ++inText;
        // Restarted for each character, so that walkNs adds up the walks alone, without the
        // clicking and searching around them.
        timer.start();
        const QString label = fields::radical(radicalText, ch);
        walkNs += timer.nsecsElapsed();
        if (label.isEmpty()) {
            unwalked << ch;
            continue;
        }
        ++walked;
        // 0 is a valid entry, so a label without one needs -1 as its mark.
        const int entry = entryOfLabel.value(label, -1);
        if (entry < 0) {
            labelsWithoutEntry.insert(label);
            unlisted << ch;
            continue;
        }
        listed(entry);
        const bool grid = gridOfEntry.value(entry).contains(ch);
        const bool group = groupsOfEntry.value(entry).contains(ch);
        // A bool adds 0 or 1, so these sums count characters.
        inGrid += grid;
        inGroup += group;
        if (!group)
            unlisted << ch;
    }

    // Baseline: one plain search of the whole list text per character.
    timer.start();
    // The same test as for inText, so both counts agree; printing the hits also gives the timed
    // search a use.
    qsizetype plainHits = 0;
    for (const QString &ch : chars)
        plainHits += radicalText.indexOf(ch) >= 0;
    const qint64 plainNs = timer.nsecsElapsed();

    std::printf("Radical list (%lld lines, %lld characters of text)\n",
        static_cast<long long>(radicalText.count(QStringLiteral("\r\n"))), static_cast<long long>(radicalText.size()));
    print("GB2312 characters anywhere in the list text", inText, chars.size());
    print("found by the character window's radical walk", walked, chars.size());
    print("shown in their radical's all-characters grid", inGrid, chars.size());
    print("shown under their radical (grid or a stroke label)", inGroup, chars.size());
    std::printf("  radical walk: %.1f us per character; plain search of the text (baseline, %lld hits): %.1f us\n",
        walkNs / 1000.0 / double(chars.size()), static_cast<long long>(plainHits),
        plainNs / 1000.0 / double(chars.size()));
    // The walk looks past the first line only as far as 20000 characters and 192 lines.
    {
        // Position of the first line's LF, from which the distance is counted. With the first CR
        // LF at 500, firstLf is 501, and a later line counts if its CR stands at 20499 or before,
        // as 20499 + 2 = 501 + 20000.
        const qsizetype firstLf = radicalText.indexOf(QStringLiteral("\r\n")) + 1;
        qsizetype lines = 0, seen = 0;
        for (qsizetype at = 0; (at = radicalText.indexOf(QStringLiteral("\r\n"), at)) >= 0; at += 2) {
            ++lines;
            // The first line counts whatever its length, and it is one of the 192.
            seen += lines == 1 || (at + 2 <= firstLf + 20000 && seen < 192);
        }
        print("radical lines within the walk's bounds", seen, lines);
    }
    if (!unwalked.isEmpty())
        std::printf("  not found by the walk: %s\n", qPrintable(unwalked.mid(0, 60).join(QString())));
    if (!unlisted.isEmpty())
        std::printf("  not listed under their radical (the walk met them in a line's label): %s\n",
            qPrintable(unlisted.mid(0, 60).join(QString())));
    if (!labelsWithoutEntry.isEmpty())
        std::printf(
            "  radical labels no entry opens: %s\n", qPrintable(QStringList(labelsWithoutEntry.values()).join(u' ')));

    // Pinyin tree: a node can be filled when the index, read plainly, has a
    // character for it: its section (syllable) or the group after the first
    // "(" + toned + ")" (toned form) holds one, and a "[" closes it.  Each
    // such node must list at least one character.
    const QString &index = lists::pinyinIndex;
    // Takes its text by value because remove changes it. Labels in parentheses and white space go,
    // and whatever is left counts as characters: "(ā)啊" leaves "啊", "(ā) " leaves nothing.
    const auto hasCharacters = [](QString text) {
        static const QRegularExpression labels(QStringLiteral("\\([^()\\[]*\\)|\\s"));
        return !text.remove(labels).isEmpty();
    };
    // Takes the text between "[syllable]" and the next "[". In "[a](ā)啊[" the label is at 0 and
    // the next "[" at 7, so 7 - 0 - 1 - 2 = 4 characters from position 3 are tested: "(ā)啊". A
    // missing label or closing "[" gives false.
    const auto fillableSyllable = [&](const QString &syllable) {
        const qsizetype at = index.indexOf(QLatin1Char('[') + syllable + QLatin1Char(']'));
        const qsizetype end = at < 0 ? -1 : index.indexOf(QLatin1Char('['), at + 1);
        return end >= 0 && hasCharacters(index.mid(at + syllable.size() + 2, end - at - syllable.size() - 2));
    };
    const auto fillableToned = [&](const QString &toned) {
        const QString label = QLatin1Char('(') + toned + QLatin1Char(')');
        const qsizetype at = index.indexOf(label);
        const qsizetype end = at < 0 ? -1 : index.indexOf(QLatin1Char('['), at + 1);
        if (end < 0)
            return false;
        QString group = index.mid(at + label.size(), end - at - label.size());
        // The group ends at the next toned label, if one comes before the "[": from "(ā)啊(á)嗄["
        // the form ā gets "啊(á)嗄", cut to "啊".
        const qsizetype open = group.indexOf(QLatin1Char('('));
        return hasCharacters(open < 0 ? group : group.left(open));
    };
    qsizetype nodes = 0, fillable = 0, filled = 0;
    QStringList emptyButFillable, filledButNotFillable, emptyGroups;
    PinyinWindowState state;
    for (const PinyinNode &letter : pinyinTree()) {
        for (const PinyinNode &syllable : letter.children) {
            // Selects one node and compares its items with the plain reading. Level 1 is a
            // syllable, written in square brackets in the index, and level 2 a toned form, written
            // in parentheses.
            const auto check = [&](int level, const QString &text, bool canFill) {
                ++nodes;
                state.select(level, text);
                const bool lists = !state.items().isEmpty();
                fillable += canFill;
                // Counts only nodes that can be filled, so its share of fillable stays within
                // 100%; nodes listing something unexpected go to filledButNotFillable.
                filled += canFill && lists;
                if (canFill && !lists)
                    emptyButFillable << text;
                if (!canFill && lists)
                    filledButNotFillable << text;
                if (!canFill
                    && index.contains(level == 1 ? QLatin1Char('[') + text + QLatin1Char(']')
                                                 : QLatin1Char('(') + text + QLatin1Char(')')))
                    emptyGroups << text;
            };
            check(1, syllable.text, fillableSyllable(syllable.text));
            for (const PinyinNode &toned : syllable.children)
                check(2, toned.text, fillableToned(toned.text));
        }
    }
    std::printf("Pinyin tree (%lld syllable and toned nodes)\n", static_cast<long long>(nodes));
    print("nodes the index holds characters for", fillable, nodes);
    print("of those, nodes that list at least one character", filled, fillable);
    print("nodes whose section or group is in the index but empty", emptyGroups.size(), nodes);
    if (!emptyGroups.isEmpty())
        std::printf("  empty in the index: %s\n", qPrintable(emptyGroups.join(u' ')));
    if (!emptyButFillable.isEmpty())
        std::printf("  fillable but listing nothing: %s\n", qPrintable(emptyButFillable.join(u' ')));
    if (!filledButNotFillable.isEmpty())
        std::printf(
            "  listing characters the plain reading does not see: %s\n", qPrintable(filledButNotFillable.join(u' ')));

    // Collects the first character of each item listed under a syllable; toned forms are not
    // selected here. One UTF-16 unit is enough, as GB2312 characters lie in the basic plane.
    QSet<QString> reachable;
    for (const PinyinNode &letter : pinyinTree())
        for (const PinyinNode &syllable : letter.children) {
            state.select(1, syllable.text);
            for (const QString &item : state.items())
                reachable.insert(item.left(1));
        }
    qsizetype gbReachable = 0;
    for (const QString &ch : chars)
        gbReachable += reachable.contains(ch);
    print("GB2312 characters listed under some syllable", gbReachable, chars.size());
    return 0;
}
