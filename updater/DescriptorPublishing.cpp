/*
 * Stores the signing seed as a hex text file, reads it back, and fills a GBK descriptor template
 * with the facts an update is checked by. The filling walks the template's lines once: old values
 * of the filled keys are dropped, and each section gets its fresh ones when the next header or the
 * end of the text is reached. The result is GBK again with CRLF line ends, and signing it is left
 * to the caller. Failures are thrown as AppError.
 */
#include "DescriptorPublishing.h"

#include "UpdateDescriptor.h"

#include "AppError.h"
#include "Gbk.h"
#include "Sha256.h"
#include "UpdateSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace mirulan::update {

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves an
// existing key file as it was.
void writeSecretKeyFile(const QString &path, const QByteArray &seed)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("cannot write %1").arg(path));
    // Set before the seed is written, so that the content does not first sit in a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(seed.toHex() + "\n");
    // commit() also fails after an earlier write error, which is why the result of write() is not
    // looked at.
    if (!file.commit())
        throw AppError(QStringLiteral("cannot write %1").arg(path));
}

QByteArray readSecretKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("cannot read %1").arg(path));
    // A file written above has 65 bytes, 64 digits and a line feed, so 256 is ample and a large
    // wrong file is not read whole.
    const QByteArray seed = publicKeyFromHex(file.read(256)); // same form: 64 hex digits
    if (seed.size() != kSeedBytes)
        throw AppError(QStringLiteral("%1 is not a secret key file").arg(path));
    return seed;
}

namespace {

// Sets name only when it returns true; "[ a.txt ]" gives "a.txt".
bool isSection(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// The line's key is lowered before the lookup, so the entries of keys must be lower case: "SHA256
// = ab" matches "sha256". Lines starting with ";" are comments and do not count as keys.
bool isKey(const QString &line, const QStringList &keys)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return false;
    return keys.contains(line.left(eq).trimmed().toLower());
}

} // namespace

QByteArray fillDescriptor(const QByteArray &templateText, const QString &product, const QDate &expires,
    const QString &forVersion, const QString &filesDir)
{
    QString text = gbk::decode(templateText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing blank lines go, so the output ends in exactly one line break.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();

    const QStringList versionKeys{QStringLiteral("product"), QStringLiteral("expires"), QStringLiteral("for version")};
    const QStringList fileKeys{QStringLiteral("size"), QStringLiteral("sha256")};
    QStringList out;
    QString section;
    bool inSection = false;
    // Appends the filled keys of the section just ended, before its trailing blank lines.
    const auto closeSection = [&] {
        // Text before the first header belongs to no section and gets nothing added.
        if (!inSection)
            return;
        // With "[a.bin]", "ml=1" and a blank line in out, at goes from 3 to 2: size and sha256
        // land at 2 and 3, and the blank line moves to 4. The header is not blank, so the search
        // stops there at the latest.
        qsizetype at = out.size();
        while (at > 0 && out[at - 1].trimmed().isEmpty())
            --at;
        QStringList added;
        if (section.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            added << QStringLiteral("product=") + product << QStringLiteral("expires=") + expires.toString(Qt::ISODate)
                  << QStringLiteral("for version=") + forVersion;
        } else {
            // What the updater would refuse is not published.
            if (!isPlainFileName(section))
                throw AppError(
                    QStringLiteral("the file name \"%1\" cannot be published: it must be a plain name in GBK")
                        .arg(section));
            const QString path = QDir(filesDir).filePath(section);
            Sha256 hash;
            if (!QFileInfo(path).isFile() || !hashFile(path, -1, hash))
                throw AppError(QStringLiteral("the update file %1 is not in %2").arg(section, filesDir));
            added << QStringLiteral("size=") + QString::number(QFileInfo(path).size())
                  << QStringLiteral("sha256=") + QString::fromLatin1(hash.result().toHex());
        }
        for (qsizetype i = 0; i < added.size(); ++i)
            out.insert(at + i, added[i]);
    };
    for (const QString &line : lines) {
        QString name;
        if (isSection(line, &name)) {
            // Must run before section is overwritten, because the lambda reads the name of the
            // section being ended.
            closeSection();
            section = name;
            inSection = true;
            out.append(line);
            continue;
        }
        // The keys dropped depend on the section: a "size" line in [Version] stays, as does an
        // "expires" line under a file.
        const bool isVersion = section.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0;
        if (inSection && isKey(line, isVersion ? versionKeys : fileKeys))
            continue; // replaced by the filled value
        out.append(line);
    }
    // No header follows the last section, so it is filled here, before the lines are joined.
    closeSection();
    return gbk::encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace mirulan::update
