/*
 * Turns the bytes of an update descriptor into an UpdateDescriptor, or into the reason for
 * refusing it. checkDescriptor verifies the signature over the raw bytes before it decodes and
 * parses them, so unsigned text does not reach the parser from there. Each section then becomes
 * either the version data or a file entry, and the first bad entry refuses the whole descriptor.
 * Product, version and expiry are judged last.
 */
#include "UpdateDescriptor.h"

#include "Gbk.h"
#include "UpdateSignature.h"

#include <QSet>
#include <limits>

namespace mirulan::update {

QString IniSection::value(const QString &key) const
{
    // The first match wins, so a repeated key further down has no effect.
    for (const auto &[k, v] : entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QList<IniSection> parseIni(const QString &text)
{
    QList<IniSection> sections;
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString &raw : normalized.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Sections of the same name stay separate here; checkDescriptor relies on that to
            // notice and refuse duplicates.
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || sections.isEmpty())
            continue;
        sections.last().entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return sections;
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u':')
            return false;
    }
    // The limit counts encoded bytes: 128 characters of two bytes each make 256 and are refused.
    // The round trip refuses names with characters that GBK cannot hold.
    return name.trimmed() == name && gbk::encode(name).size() <= 255 && gbk::decode(gbk::encode(name)) == name;
}

bool isConfinedDirectory(const QString &ml)
{
    if (ml.isEmpty())
        return true;
    // split keeps empty parts, so "/a", "a/" and "a//b" each yield an empty name, which
    // isPlainFileName refuses.
    for (const QString &part : ml.split(QLatin1Char('/')))
        if (!isPlainFileName(part))
            return false;
    return true;
}

namespace {

bool parseSize(const QString &text, qint64 &size)
{
    // Ten digits cannot overflow toLongLong and are enough for the upper limit: 2147483647 passes,
    // 2147483648 does not.
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    size = text.toLongLong();
    return size <= std::numeric_limits<qint32>::max();
}

bool parseSha256(const QString &text, QByteArray &sha)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text)
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    sha = QByteArray::fromHex(text.toLatin1());
    // isDigit also accepts digits outside ASCII. fromHex skips what is not hexadecimal, so such
    // text comes out short and fails here.
    return sha.size() == 32;
}

} // namespace

DescriptorCheck checkDescriptor(const QByteArray &bytes, const QByteArray &signatureFile, const QByteArray &publicKey,
    const QString &product, const QDate &today, const QString &runningVersion)
{
    DescriptorCheck check;
    // Empties the descriptor as well, so the caller gets no fields of a refused one, even when
    // parsing had already filled some.
    const auto problem = [&check](DescriptorProblem p) {
        check.problem = p;
        check.descriptor = {};
        return check;
    };
    if (signatureFile.trimmed().isEmpty())
        return problem(DescriptorProblem::Unsigned);
    if (bytes.size() > kMaxDescriptorBytes || !verifyDetached(bytes, signatureFile, publicKey))
        return problem(DescriptorProblem::BadSignature);

    const QList<IniSection> sections = parseIni(gbk::decode(bytes));
    UpdateDescriptor &d = check.descriptor;
    bool sawVersion = false;
    QSet<QString> names;
    for (const IniSection &section : sections) {
        if (section.name.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            if (sawVersion)
                return problem(DescriptorProblem::Malformed);
            sawVersion = true;
            d.latestVersion = section.value(QStringLiteral("latest version"));
            d.product = section.value(QStringLiteral("product"));
            // Missing or unreadable text gives an invalid date, which is refused as Malformed
            // after the loop.
            d.expires = QDate::fromString(section.value(QStringLiteral("expires")), Qt::ISODate);
            // "1.0, 1.1" gives two versions without the blank; a missing key gives an empty list,
            // which skips the version test below.
            for (const QString &v :
                section.value(QStringLiteral("for version")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                d.forVersions << v.trimmed();
            continue;
        }
        // Names that differ only in case would meet in one file on some systems.
        if (names.contains(section.name.toLower()))
            return problem(DescriptorProblem::Malformed);
        names.insert(section.name.toLower());
        UpdateFile file;
        file.name = section.name;
        file.datetime = section.value(QStringLiteral("datetime"));
        file.ml = section.value(QStringLiteral("ml"));
        if (!isPlainFileName(file.name))
            return problem(DescriptorProblem::UnsafeName);
        if (!isConfinedDirectory(file.ml))
            return problem(DescriptorProblem::UnsafeDirectory);
        if (!parseSize(section.value(QStringLiteral("size")), file.size)
            || !parseSha256(section.value(QStringLiteral("sha256")), file.sha256))
            return problem(DescriptorProblem::Malformed);
        d.files.append(file);
    }
    if (!sawVersion || !d.expires.isValid())
        return problem(DescriptorProblem::Malformed);
    if (d.product != product)
        return problem(DescriptorProblem::OtherProduct);
    // A genuine descriptor of another version, served at this version's
    // address, would install what was meant for others.  Descriptors signed
    // before the field existed name no version; their expiry bounds them.
    if (!d.forVersions.isEmpty() && !d.forVersions.contains(runningVersion))
        return problem(DescriptorProblem::OtherVersion);
    if (today > d.expires)
        return problem(DescriptorProblem::Expired);
    return check;
}

} // namespace mirulan::update
