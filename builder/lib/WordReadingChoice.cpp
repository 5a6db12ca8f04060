#include "WordReadingChoice.h"

#include "Readings.h"

#include <tuple>

namespace mirulan::data {

namespace {
const QString kErhua = QStringLiteral("r");
// A source's vote, shared out among the readings it lists.
constexpr int kVote = 60;

QString toneless(const QStringList &syllables)
{
    QStringList bases;
    for (const QString &s : syllables)
        bases.append(s == kErhua ? s : readings::split(s).base);
    return bases.join(QLatin1Char(' '));
}

// The syllables of toned, some of them in the neutral tone; erhuaToo: or
// erhua's "r" where toned has "ér"/"er".
bool neutralApart(const QStringList &toned, const QStringList &reading, bool erhuaToo)
{
    if (toned.size() != reading.size())
        return false;
    for (qsizetype i = 0; i < toned.size(); ++i) {
        if (toned[i] == reading[i])
            continue;
        const readings::Parts c = readings::split(toned[i]);
        if (reading[i] == kErhua) {
            if (!erhuaToo || c.base != QLatin1String("er"))
                return false;
            continue;
        }
        const readings::Parts r = readings::split(reading[i]);
        if (r.tone != 5 || c.base != r.base)
            return false;
    }
    return true;
}

bool supports(const ReadingEvidence &e, const QStringList &reading)
{
    for (const QStringList &r : e.readings)
        if (r == reading || (e.computed && differsOnlyInNeutralTones(r, reading)))
            return true;
    return false;
}

int supportOf(const QList<ReadingEvidence> &evidence, const QStringList &reading)
{
    int n = 0;
    for (const ReadingEvidence &e : evidence)
        n += supports(e, reading);
    return n;
}

// A source that lists several readings gives each a share of its vote: a
// source that lists every reading a word has had says little for any one.
int votesFor(const QList<ReadingEvidence> &evidence, const QStringList &reading)
{
    int votes = 0;
    for (const ReadingEvidence &e : evidence)
        if (supports(e, reading))
            votes += e.computed ? kVote : kVote / int(e.readings.size());
    return votes;
}
} // namespace

bool differsOnlyInNeutralTones(const QStringList &toned, const QStringList &reading)
{
    return neutralApart(toned, reading, true);
}

ReadingChoice chooseWordReading(const QList<ReadingEvidence> &evidence)
{
    ReadingChoice choice;
    // Every reading a source gives, explicit ones first, in source order.
    QList<QStringList> candidates;
    for (const bool computed : {false, true})
        for (const ReadingEvidence &e : evidence)
            if (e.computed == computed)
                for (const QStringList &r : e.readings)
                    if (!r.isEmpty() && !candidates.contains(r))
                        candidates.append(r);
    for (const ReadingEvidence &e : evidence)
        choice.sources += !e.readings.isEmpty();
    if (candidates.isEmpty())
        return choice;

    // The most votes; among as many, the one the earlier sources give
    // (pinyin-pro's table is of the readings in use today: 大夫 dài fu, where
    // both dictionaries list the old dà fū), a computed reading last (局长 jú
    // cháng, from 长's main reading); then the one most sources list first,
    // then the earliest.
    auto rank = [&](const QStringList &reading) {
        quint64 bySource = 0;
        int firsts = 0;
        for (const bool computed : {false, true})
            for (const ReadingEvidence &e : evidence)
                if (e.computed == computed)
                    bySource = bySource << 1 | quint64(supports(e, reading));
        for (const ReadingEvidence &e : evidence)
            firsts += !e.computed && !e.readings.isEmpty() && e.readings.first() == reading;
        return std::make_tuple(votesFor(evidence, reading), bySource, firsts);
    };
    const QStringList *best = nullptr;
    std::tuple<int, quint64, int> bestRank{-1, 0, -1};
    for (const QStringList &c : candidates) {
        const auto r = rank(c);
        if (r > bestRank) {
            best = &c;
            bestRank = r;
        }
    }
    // As many votes for the same syllables with a neutral tone, which two
    // sources give or one gives instead of the full tone: the dictionaries
    // mark a neutral tone on purpose, and that word is the everyday one (东西
    // dōng xi beside dōng xī; 事情 shì qing, where the other writes shì qíng).
    // A source that lists both alone decides nothing (不是 bù shì, bù shi).
    auto neutralChosen = [&](const QStringList &neutral, const QStringList &full) {
        int givers = 0;
        bool instead = false;
        for (const ReadingEvidence &e : evidence)
            if (!e.computed && e.readings.contains(neutral)) {
                ++givers;
                instead = instead || !e.readings.contains(full);
            }
        return givers >= 2 || instead;
    };
    for (const QStringList &c : candidates)
        if (c != *best && votesFor(evidence, c) == std::get<0>(bestRank) && neutralApart(*best, c, false)
            && neutralChosen(c, *best))
            best = &c;
    const int bestSupport = supportOf(evidence, *best);
    choice.syllables = *best;
    choice.support = bestSupport;
    for (const ReadingEvidence &e : evidence)
        if (!e.readings.isEmpty()
            && (!supports(e, choice.syllables) || (!e.computed && e.readings.first() != choice.syllables)))
            choice.disputed = true;

    const QString chosenBases = toneless(choice.syllables);
    for (const ReadingEvidence &e : evidence) {
        if (e.computed)
            continue;
        for (const QStringList &r : e.readings) {
            if (r == choice.syllables || choice.alternatives.contains(r))
                continue;
            if (supportOf(evidence, r) >= 2 || e.readings.contains(choice.syllables) || toneless(r) != chosenBases)
                choice.alternatives.append(r);
        }
    }
    return choice;
}

QString shownReading(const QStringList &syllables)
{
    QString out;
    for (const QString &s : syllables) {
        if (!out.isEmpty() && s != kErhua)
            out.append(QLatin1Char(' '));
        out.append(s);
    }
    return out;
}

QString describeEvidence(const ReadingChoice &choice, const QList<ReadingEvidence> &evidence)
{
    QStringList parts{QStringLiteral("chosen: %1 (%2 of %3)")
                          .arg(shownReading(choice.syllables))
                          .arg(choice.support)
                          .arg(choice.sources)};
    for (const ReadingEvidence &e : evidence) {
        if (e.readings.isEmpty())
            continue;
        QStringList shown;
        for (const QStringList &r : e.readings)
            shown.append(shownReading(r));
        parts.append(e.source + (e.computed ? QStringLiteral(" (computed)") : QString()) + QStringLiteral(": ")
            + shown.join(QStringLiteral(" | ")));
    }
    return parts.join(QLatin1Char('\t'));
}

} // namespace mirulan::data
