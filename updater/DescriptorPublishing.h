#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// The publisher's side of an update: key files and signed descriptors.
namespace mirulan::update {

// A secret key file holds the 32-byte signing seed as 64 hex digits; it is
// written readable by its owner only.  Both throw AppError.
void writeSecretKeyFile(const QString &path, const QByteArray &seed);
QByteArray readSecretKeyFile(const QString &path);

// The descriptor template (GBK INI: [Version] with "latest version", one
// section per file with "datetime" and "ml") with the signed facts filled in:
// product, expiry and the version it is for in [Version], size and SHA-256
// of each file as found in filesDir (the server's base directory).  Other
// lines keep their place.  Throws AppError naming a file that is missing.
QByteArray fillDescriptor(const QByteArray &templateText, const QString &product, const QDate &expires,
    const QString &forVersion, const QString &filesDir);

} // namespace mirulan::update
