#pragma once

#include "StrokeGraphic.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace mirulan::data {

// hanzi-writer-data: one JSON file per character ("长.json") with the SVG
// outlines and medians of its strokes in writing order.  Files that do not
// hold a consistent set (as many medians as outlines, every outline a path
// the program can draw) are counted and left out.
struct StrokeDataFiles {
    std::map<char32_t, StrokeSource> characters;
    int malformed = 0;
};
StrokeDataFiles readStrokeDataFiles(const QString &directory);
QString strokeDataDirectory(const QString &npmDir);

// The kind of a stroke by the direction of its median (source units, y up),
// in the digits of the stroke order: 1 横 (提 too), 2 竖, 3 撇, 4 点 (捺 too),
// 5 折 (any sharp turn, hooks included); 0 when the direction fits none.
int strokeKind(const QList<QPoint> &median);

// How the animations agree with the dictionary's own stroke order.
struct StrokeAnimationChecks {
    int characters = 0; // characters of the stroke data the dictionary has
    int malformed = 0;
    int compared = 0; // of those, characters with a stroke order of their own
    int countAgreeing = 0; // as many strokes as the order has digits
    int otherOrder = 0; // the same kinds of stroke in another order
    int kept = 0; // written: count agreeing and no other order
    int withoutOrder = 0; // written, no stroke order to compare with
    QStringList disagreements; // "stroke animation<TAB>字<TAB>order: …<TAB>animation: …"
};

// The packed strokes of each character to write: those whose count equals
// their stroke order's and whose kinds do not show another order.  orderOf
// gives the dictionary's stroke order (digits) of a character, empty when it
// has none, nothing when the dictionary lacks the character (left out).
using StrokeOrderOf = std::function<std::optional<QString>(char32_t)>;
std::map<char32_t, QByteArray> checkedStrokeAnimations(
    const StrokeDataFiles &files, const StrokeOrderOf &orderOf, StrokeAnimationChecks *checks);

} // namespace mirulan::data
