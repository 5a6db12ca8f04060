/*
 * Turns a key=value settings file into a checked BuilderSettings. Parsing skips lines it can't
 * use, so a mistyped line surfaces later as a missing key, when the reader asks for it by name;
 * the first problem found throws and no partial result is returned.
 */
#include "BuilderSettings.h"

#include "AppError.h"

#include <QFile>

namespace mirulan::data {

QMap<QString, QString> parseKeyValueLines(const QByteArray &text)
{
    QMap<QString, QString> values;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Splitting at the first "=" keeps later ones in the value: "a=b=c" gives key "a", value
        // "b=c". No "=" (-1) or an empty key (0) skips the line.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        // A repeated key replaces the earlier value.
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

namespace {
QString required(const QMap<QString, QString> &values, const QString &key, const QString &path)
{
    // An absent key yields an empty string, so one test covers both cases.
    const QString value = values.value(key);
    if (value.isEmpty())
        throw AppError(QStringLiteral("%1: the key \"%2\" is missing or empty").arg(path, key));
    return value;
}

unsigned char maskValue(const QMap<QString, QString> &values, const QString &key, const QString &path)
{
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x1F" is 31, "010" is octal 8. "256" parses but
    // fails the range check.
    const uint v = required(values, key, path).toUInt(&ok, 0);
    if (!ok || v > 0xFF)
        throw AppError(QStringLiteral("%1: \"%2\" must be one byte (0x00-0xFF)").arg(path, key));
    return static_cast<unsigned char>(v);
}
} // namespace

BuilderSettings readBuilderSettings(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QMap<QString, QString> values = parseKeyValueLines(file.readAll());

    BuilderSettings s;
    s.listKey = required(values, QStringLiteral("list_key"), path).toLatin1();
    s.pinyinKey = required(values, QStringLiteral("pinyin_key"), path).toLatin1();
    s.dbPassword = required(values, QStringLiteral("db_password"), path).toUtf8();
    // Both mask pairs share this low byte, so only their high bytes can tell them apart.
    const unsigned char low = maskValue(values, QStringLiteral("jieshi_low_mask"), path);
    s.ziMasks = {low, maskValue(values, QStringLiteral("jieshi_high_mask_zi"), path)};
    s.ciMasks = {low, maskValue(values, QStringLiteral("jieshi_high_mask_ci"), path)};
    if (s.ziMasks.high == s.ciMasks.high)
        throw AppError(QStringLiteral("%1: the high masks of zi and ci must differ").arg(path));
    return s;
}

} // namespace mirulan::data
