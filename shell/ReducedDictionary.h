#pragma once

#include <QString>

namespace mirulan::launcher {

// A dictionary built without the full source data (no idioms, no sayings,
// English-only words) carries data/reduced-dictionary.txt, written by the
// build; the about box then says "精简词库".
inline const QString kReducedDictionaryLabel = QStringLiteral("精简词库");

// Whether the data in dataDir (ending in "/") is the reduced dictionary.
bool isReducedDictionary(const QString &dataDir);

} // namespace mirulan::launcher
