/*
 * Recognises the reduced dictionary by a marker file's presence alone, not its contents.
 */
#include "ReducedDictionary.h"

#include <QFileInfo>

namespace mirulan::launcher {

bool isReducedDictionary(const QString &dataDir)
{
    return QFileInfo::exists(dataDir + QStringLiteral("data/reduced-dictionary.txt"));
}

} // namespace mirulan::launcher
