#include "ListFile.h"

#include "AppError.h"
#include "DamagedDataFile.h"
#include "ListForm.h"
#include "ProgramDir.h"
#include "buildsettings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>

namespace mirulan {

namespace lists {
QByteArray radical;
QByteArray strokeOrder;
QByteArray antonyms;
QByteArray synonyms;
QByteArray wubi;
QString pinyinIndex;
QByteArray pinyinTable;
QByteArray strokeCount;
} // namespace lists

ListFileStream::ListFileStream(const QString &path) : m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw AppError(dataFileOpenMessage(path, !m_file.exists(), m_file.errorString()));
}

void ListFileStream::setKey(QByteArray key)
{
    Q_ASSERT(!key.isEmpty());
    m_key = std::move(key);
}

qint64 ListFileStream::read(char *buffer, qint64 count)
{
    const qint64 n = m_file.read(buffer, count);
    // The key starts over with every read; stepped along rather than taken
    // modulo its length, a division per byte, read at every start.
    const qsizetype keyLength = m_key.size();
    const auto *key = reinterpret_cast<const unsigned char *>(m_key.constData());
    for (qint64 i = 0, k = 0; i < n; ++i) {
        buffer[i] = static_cast<char>((static_cast<unsigned char>(buffer[i]) - key[k]) & 0xFF);
        if (++k == keyLength)
            k = 0;
    }
    return n < 0 ? 0 : n;
}

namespace {

// The whole file unscrambled, in one read.
QByteArray readPlain(const QString &path, const QByteArray &key)
{
    ListFileStream stream(path); // closed on every way out
    stream.setKey(key);
    QByteArray plain(stream.size() - stream.pos(), Qt::Uninitialized);
    plain.truncate(stream.read(plain.data(), plain.size()));
    return plain;
}

// The list text of the plain bytes: lines ended by CR LF, up to a NUL.
QByteArray listText(QByteArray plain)
{
    const qsizetype nul = plain.indexOf('\0');
    if (nul >= 0)
        plain.truncate(nul);

    // Lists as the builder writes them end every line with CR LF already:
    // those are the text as they stand.
    const qsizetype size = plain.size();
    bool crLfOnly = size == 0 || plain.endsWith("\r\n");
    for (const char *c = plain.constData(), *end = c + size;
         crLfOnly && (c = static_cast<const char *>(std::memchr(c, '\n', end - c))); ++c)
        crLfOnly = c > plain.constData() && c[-1] == '\r';
    if (crLfOnly && plain.count('\r') == plain.count('\n'))
        return plain;

    QByteArray text;
    text.reserve(plain.size() + plain.size() / 16);
    qsizetype lineStart = 0;
    const qsizetype n = plain.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = plain[i];
        if (c != '\r' && c != '\n')
            continue;
        text.append(plain.constData() + lineStart, i - lineStart);
        text.append("\r\n");
        if (c == '\r' && i + 1 < n && plain[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < n) {
        text.append(plain.constData() + lineStart, n - lineStart);
        text.append("\r\n");
    }
    return text;
}

} // namespace

QByteArray loadListFile(const QString &path, const QByteArray &key)
{
    return listText(readPlain(path, key));
}

QByteArray loadList(int n)
{
    const QByteArray plain = readPlain(listFilePath(n), n == 7 ? pinyinTableKey() : listKey());
    // A NUL ends the text; text after it is what a damaged byte cut off.
    if (const qsizetype nul = plain.indexOf('\0');
        nul >= 0 && std::any_of(plain.begin() + nul, plain.end(), [](char c) { return c != '\0'; }))
        throw damagedListFile(n, QStringLiteral("a NUL byte at %1 before more text").arg(nul));
    QByteArray text = listText(plain);
    if (const QString problem = listFormProblem(n, text); !problem.isEmpty())
        throw damagedListFile(n, problem);
    return text;
}

QByteArray scrambleList(QByteArrayView plain, QByteArrayView key)
{
    QByteArray stored(plain.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < plain.size(); ++k)
        stored[k] = static_cast<char>(
            (static_cast<unsigned char>(plain[k]) + static_cast<unsigned char>(key[k % key.size()])) & 0xFF);
    return stored;
}

QString listFilePath(int n)
{
    return dataDir() + QStringLiteral("data/data%1.dat").arg(n);
}

QByteArray listKey()
{
    return QByteArray(build::list_key);
}

QByteArray pinyinTableKey()
{
    return QByteArray(build::pinyin_key);
}

} // namespace mirulan
