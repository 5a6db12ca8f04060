#include "WordReadings.h"

#include "AppError.h"
#include "Gbk.h"
#include "ListFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <mutex>

namespace mirulan {

namespace {
// Longer words than this are not looked for: the annotation stays linear.
constexpr int kLongestWord = 16;

std::u16string_view viewOf(QStringView s)
{
    return {reinterpret_cast<const char16_t *>(s.utf16()), static_cast<size_t>(s.size())};
}
} // namespace

WordReadings::WordReadings(QByteArrayView gbkListText)
{
    m_text = gbk::decode(gbkListText);
    // Parsed in place: the index holds views into m_text, which is not
    // changed after this.
    const QStringView all(m_text);
    std::vector<std::pair<qsizetype, qsizetype>> words; // (start, length) of each word
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf(u'\n', pos);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(pos, end - pos);
        const qsizetype lineStart = pos;
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0 || space > kLongestWord)
            continue;
        const QStringView word = line.first(space);
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSurrogate(); }))
            continue;
        // One syllable per character, or the line says nothing usable.
        std::vector<std::pair<quint32, quint16>> syllables;
        qsizetype at = space + 1;
        while (at < line.size()) {
            qsizetype next = line.indexOf(u' ', at);
            if (next < 0)
                next = line.size();
            if (next > at)
                syllables.push_back({static_cast<quint32>(lineStart + at), static_cast<quint16>(next - at)});
            at = next + 1;
        }
        if (static_cast<qsizetype>(syllables.size()) != word.size())
            continue;
        if (!m_words.emplace(viewOf(word), static_cast<quint32>(m_firstSyllable.size())).second)
            continue; // the first line of a word wins
        m_firstSyllable.push_back(static_cast<quint32>(m_syllables.size()));
        m_syllables.insert(m_syllables.end(), syllables.begin(), syllables.end());
        m_lengths[word.front().unicode()] |= quint16(1u << (word.size() - 1));
        m_maxLength = std::max(m_maxLength, static_cast<int>(word.size()));
    }
}

std::shared_ptr<const WordReadings> WordReadings::program()
{
    static std::mutex lock;
    static std::shared_ptr<const WordReadings> loaded;
    static QString loadedFrom;
    const std::lock_guard<std::mutex> hold(lock);
    const QString path = listFilePath(9);
    const QFileInfo info(path);
    // A new data directory, or a file replaced by an update, is read afresh.
    const QString key = path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (!loaded || loadedFrom != key) {
        loadedFrom = key;
        QByteArray text;
        if (QFileInfo::exists(path)) {
            try {
                text = loadListFile(path, pinyinTableKey());
            } catch (const AppError &) {
                text.clear(); // unreadable: characters are read alone
            }
        }
        loaded = std::make_shared<const WordReadings>(text);
    }
    return loaded;
}

qsizetype WordReadings::find(QStringView word) const
{
    const auto it = m_words.find(viewOf(word));
    return it == m_words.end() ? -1 : static_cast<qsizetype>(it->second);
}

QStringView WordReadings::syllable(qsizetype w, qsizetype k) const
{
    const auto &[start, length] = m_syllables[m_firstSyllable[w] + k];
    return QStringView(m_text).sliced(start, length);
}

} // namespace mirulan
