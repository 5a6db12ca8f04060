/*
 * Decodes two byte formats: a list of paths separated by NUL bytes, and a table of records
 * searched by code.
 */
#include "HelpReaderAnswers.h"

namespace mirulan {

QStringList parseHelpReaderList(const QByteArray &answer)
{
    QStringList paths;
    for (const QByteArray &piece : answer.split('\0'))
        if (!piece.isEmpty())
            paths.append(QString::fromUtf8(piece));
    return paths;
}

QString helpSystemEntry(const QByteArray &system, int code)
{
    // Reads two bytes, low one first: 02 01 gives 0x0102 = 258. The caller must ensure that both
    // exist.
    const auto word = [&](qsizetype at) { return int(uchar(system.at(at))) | (int(uchar(system.at(at + 1))) << 8); };
    // Records follow the first four bytes, each with a code and a length before its data.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const int recordCode = word(at);
        const int length = word(at + 2);
        at += 4;
        // A record reaching past the end stops the search with an empty result.
        if (length > system.size() - at)
            break;
        if (recordCode == code) {
            QByteArray value = system.mid(at, length);
            const qsizetype end = value.indexOf('\0');
            if (end >= 0)
                value.truncate(end);
            QString entry = QString::fromUtf8(value);
            if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('/')))
                entry.prepend(QLatin1Char('/'));
            return entry;
        }
        at += length;
    }
    return QString();
}

} // namespace mirulan
