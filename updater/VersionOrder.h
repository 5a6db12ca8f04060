#pragma once

#include <QString>

namespace mirulan::update {

// Versions compare as texts, code unit by code unit from the left, a prefix
// being the smaller: 4.4 and 5.0 are newer than 4.3, but 4.10 is not newer
// than 4.9.  Servers prepared for the dictionary rely on exactly this.
inline bool isNewerVersion(const QString &latest, const QString &current)
{
    return QString::compare(latest, current, Qt::CaseSensitive) > 0;
}

} // namespace mirulan::update
