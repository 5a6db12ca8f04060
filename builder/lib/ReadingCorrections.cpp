/*
 * Applies a short table of corrections to the senses of one character, in both forms the builder
 * holds them: the structured lists of CharacterSenses and the flattened ZiParsed. Each correction
 * either renames a reading or, when its target is empty, drops what stood under it. Both forms are
 * changed in the same call so that they keep telling the same story.
 */
#include "ReadingCorrections.h"

namespace mirulan::data {

namespace {
void move(QList<CharacterReadingSenses> &list, const ReadingCorrection &c)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].reading != c.sourceReading)
            continue;
        // Stepping back before the loop's ++i lets the entry that slides into this place be looked
        // at too.
        CharacterReadingSenses moved = list.takeAt(i--);
        if (c.reading.isEmpty())
            continue;
        const auto same = std::find_if(
            list.begin(), list.end(), [&](const CharacterReadingSenses &r) { return r.reading == c.reading; });
        if (same != list.end()) {
            same->senses += moved.senses;
        } else {
            moved.reading = c.reading;
            // i was lowered by takeAt, so i + 1 is the entry's old place; the ++i after it keeps
            // the renamed entry from being visited again.
            list.insert(i + 1, moved);
            ++i;
        }
    }
}
} // namespace

const QList<ReadingCorrection> &readingCorrections()
{
    static const QList<ReadingCorrection> table = {
        {QStringLiteral("们"), QStringLiteral("mén"), QStringLiteral("men"),
            QStringLiteral("the plural suffix (我们, 同胞们) is read men; mén is only the 们 of 图们江")},
        {QStringLiteral("瞭"), QStringLiteral("hóu"), QString(),
            QStringLiteral(
                "the hóu row (半盲) is another character's: no reading table gives 瞭 hóu, only liào and liǎo")},
    };
    return table;
}

void correctReadings(
    const QString &ch, const QList<ReadingCorrection> &corrections, CharacterSenses &senses, ZiParsed &flattened)
{
    for (const ReadingCorrection &c : corrections) {
        if (c.ch != ch)
            continue;
        move(senses.basic, c);
        move(senses.detailed, c);
        // Blocks are renamed where they stand and not merged, unlike the entries in move, so two
        // blocks may end with the same reading.
        for (qsizetype i = 0; i < flattened.blocks.size(); ++i) {
            if (flattened.blocks[i].reading != c.sourceReading)
                continue;
            if (c.reading.isEmpty())
                flattened.blocks.removeAt(i--);
            else
                flattened.blocks[i].reading = c.reading;
        }
        flattened.readings.removeAll(c.sourceReading);
        // A reading already listed keeps its place and is not doubled; a new one goes to the end.
        if (!c.reading.isEmpty() && !flattened.readings.contains(c.reading))
            flattened.readings.append(c.reading);
    }
}

} // namespace mirulan::data
