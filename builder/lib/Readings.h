#pragma once

#include <QString>

// Readings of characters as the sources write them, brought to one form:
// lower-case Hanyu Pinyin with tone marks, "ü" for u-umlaut, ASCII "g".
namespace mirulan::data::readings {

// A tone-marked reading cleaned up ("ɡǔn" -> "gǔn", "Zhōng" -> "zhōng");
// empty when the text is not a single pinyin syllable.
QString normalizeMarked(const QString &text);

// "zhong1", "lv4", "lu:e4" (numbered, as the rime tables write them) -> "zhōng",
// "lǜ", "lüè"; empty when it is not one.
QString fromNumbered(const QString &text);

// The syllable without its tone mark and the tone (1-4; 5 without a mark).
struct Parts {
    QString base;
    int tone = 0; // 0: not a reading
};
Parts split(const QString &marked);

// Whether base is a syllable of Mandarin (initial + final of the pinyin table).
bool isSyllable(const QString &base);

} // namespace mirulan::data::readings
