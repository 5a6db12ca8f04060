#pragma once

#include <QByteArray>
#include <QString>

// Whole-file readers for the sources' containers.  Each throws AppError with
// the path when the file is missing or damaged.
namespace mirulan::data {

QByteArray readWholeFile(const QString &path);
QByteArray gunzipFile(const QString &path);
QByteArray bunzip2File(const QString &path);

// Plain, .gz or .bz2 by the name's ending.
QByteArray readMaybeCompressed(const QString &path);

} // namespace mirulan::data
