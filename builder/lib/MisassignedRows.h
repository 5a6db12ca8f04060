#pragma once

#include "Sources.h"

#include <QList>
#include <map>

namespace mirulan::data {

// The character source has two rows for about 1,300 rare characters, and the
// first of them often belongs to some other, lost character (駆 read "ài",
// 香气, where 駆 is qū).  Where Unihan confirms the syllable of some rows of
// a character, its rows with a syllable Unihan does not know are dropped; a
// character's only row, or rows none of which Unihan confirms, stay.
// Returns the number of rows dropped.
int dropMisassignedRows(QList<XinhuaCharacter> &rows, const std::map<char32_t, UnihanCharacter> &unihan);

} // namespace mirulan::data
