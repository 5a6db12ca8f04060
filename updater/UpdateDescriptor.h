#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The update descriptor "update.htm": an INI text in GBK with a section
// "Version" and one section per update file, in the order of listing,
// transfer and installation.  Besides the keys a server prepared for the
// dictionary always had ("latest version"; per file "datetime" and "ml"), a
// signed descriptor carries the product, an expiry date and each file's size
// and SHA-256, all covered by a detached Ed25519 signature "update.htm.sig".
namespace mirulan::update {

// The largest descriptor and signature file believed.
inline constexpr qsizetype kMaxDescriptorBytes = qsizetype{64} * 1024;
inline constexpr qsizetype kMaxSignatureBytes = 1024;

struct IniSection {
    QString name;
    QList<std::pair<QString, QString>> entries; // key, value, in file order
    QString value(const QString &key) const; // key in any case; empty when missing
};

// Sections in file order; lines outside a section are ignored, as the
// platform's INI reader does.
QList<IniSection> parseIni(const QString &text);

struct UpdateFile {
    QString name; // a plain file name
    QString datetime; // free text for the list
    QString ml; // directory relative to the program directory; empty: the program directory
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
};

struct UpdateDescriptor {
    QString latestVersion;
    QString product;
    QDate expires; // valid through this day
    QStringList forVersions; // the versions it was published for; empty in descriptors older than the field
    QList<UpdateFile> files;
};

enum class DescriptorProblem {
    None,
    Unsigned, // no signature beside it, or not one at all
    BadSignature, // not signed by the publisher's key
    Malformed, // signed, but not a complete descriptor
    OtherProduct,
    OtherVersion, // published for the users of another version
    Expired,
    UnsafeName, // a file name that is not a plain name
    UnsafeDirectory, // an ml that leaves the program directory
};

struct DescriptorCheck {
    DescriptorProblem problem = DescriptorProblem::None;
    UpdateDescriptor descriptor; // filled when problem is None
};

// Believes the descriptor only when the signature over its exact bytes is
// the publisher's, it names this product and (where it names any) the
// running version among those it was published for, has not expired by
// `today`, and every file entry is complete and stays inside the program
// directory.
DescriptorCheck checkDescriptor(const QByteArray &bytes, const QByteArray &signatureFile, const QByteArray &publicKey,
    const QString &product, const QDate &today, const QString &runningVersion);

// A plain file name: not empty, no separator, not "." or "..", no control
// characters; at most 255 GBK bytes.
bool isPlainFileName(const QString &name);

// A relative directory below the program directory: empty, or names joined by
// "/", each a plain file name; no backslash, drive, or absolute path.
bool isConfinedDirectory(const QString &ml);

} // namespace mirulan::update
