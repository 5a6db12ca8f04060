/*
 * Parses a tab-separated UTF-8 list into a hash from character to display-ready codes and shares
 * one parsed copy across the program. program() compares the file's path, size and time on each
 * call and parses again only when they differ; find() just reads the hash. Tables are handed out
 * as shared pointers to const, so a caller holding an earlier one keeps it intact after a reload.
 */
#include "OutsideGbkCodes.h"

#include "AppError.h"
#include "CharacterFields.h"
#include "CommonLog.h"
#include "ListFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <mutex>

namespace mirulan {

namespace {
constexpr int kOutsideGbkList = 10;
} // namespace

OutsideGbkCodes::OutsideGbkCodes(QByteArrayView utf8ListText)
{
    const QString text = QString::fromUtf8(utf8ListText);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QList<QStringView> f = line.split(u'\t');
        // Empty fields still need their tabs: a line without exactly five fields is dropped, as is
        // the empty piece after a final line break.
        if (f.size() != 5 || f[0].isEmpty())
            continue;
        CharacterCodes codes;
        if (!f[1].isEmpty())
            codes.radical = f[1].toString() + QStringLiteral("部");
        if (!f[2].isEmpty())
            codes.strokes = f[2].toString() + QLatin1Char(' ');
        if (!f[3].isEmpty())
            codes.wubi = f[3].toString().toUpper() + QLatin1Char(' ');
        if (!f[4].isEmpty())
            codes.strokeOrder = fields::strokeOrderNames(f[4].toString() + QLatin1Char(' '));
        // A character listed twice keeps the codes of its later line.
        m_codes.insert(f[0].toString(), codes);
    }
}

std::shared_ptr<const OutsideGbkCodes> OutsideGbkCodes::program()
{
    static std::mutex lock;
    static std::shared_ptr<const OutsideGbkCodes> loaded;
    static QString loadedFrom;
    const std::lock_guard<std::mutex> hold(lock);
    const QString path = listFilePath(kOutsideGbkList);
    const QFileInfo info(path);
    // A new data directory, or a file replaced by an update, is read afresh.
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (!loaded || loadedFrom != key) {
        // Stored before the read, so a file that fails to load leaves an empty table in place
        // until the key changes, instead of being read and logged again on each call.
        loadedFrom = key;
        QByteArray text;
        if (info.exists()) {
            try {
                text = loadListFile(path, listKey());
            } catch (const AppError &e) {
                qCWarning(lcCommon) << "codes of the characters outside GBK not read:" << e.message();
            }
        }
        loaded = std::make_shared<const OutsideGbkCodes>(text);
    }
    return loaded;
}

std::optional<CharacterCodes> OutsideGbkCodes::find(const QString &ch) const
{
    const auto it = m_codes.constFind(ch);
    if (it == m_codes.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace mirulan
