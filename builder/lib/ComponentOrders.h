#pragma once

#include "Sources.h"

#include <QString>
#include <functional>

namespace mirulan::data {

// A part's stroke order as it is written in a place of a character: most
// parts are written as on their own (in the five classes 捺 and 点 are one,
// 提 counts as 横, so 木 土 王 女 子 火 narrowed on the left still agree), a
// few are not (车 on the left 1521, 牛 3121, 雨 on top 14524444, 艹 below
// 132).  place: 0 left, 1 right, 2 top, 3 bottom.
QString partAsWritten(const QString &part, int place, const QString &ownOrder);

// The stroke order a character side by side ("a") or one above the other
// ("d") of two parts would have, each part written in its place; empty for
// any other composition or where a part has no order of its own.
QString orderFromParts(const Composition &composition, const std::function<QString(const QString &)> &orderOf);

// Whether the last part of the character, followed down through its parts,
// is one of 力 刀 九 匕, whose last stroke Wubi takes as 折.
bool endsWithHookedPart(const QString &ch, const QHash<QString, Composition> &compositions);

} // namespace mirulan::data
