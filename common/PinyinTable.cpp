#include "PinyinTable.h"

#include "Gbk.h"
#include "ListFile.h"

namespace mirulan {

namespace {

constexpr qsizetype kWindowBytes = 15;

// The pinyin of the character that starts at charPos: the text between it and
// the first space within the 15 bytes that begin with it (empty if none).
QString pinyinAt(QByteArrayView table, qsizetype charPos, qsizetype charBytes)
{
    const QByteArrayView window = table.sliced(charPos, std::min(kWindowBytes, table.size() - charPos));
    const qsizetype space = window.indexOf(' ', charBytes);
    if (space < 0)
        return {};
    // A space is never the second byte of a GBK character, so this byte search
    // stays on character boundaries.
    return gbk::decode(window.sliced(charBytes, space - charBytes));
}

bool isBmpCharacter(QStringView ch)
{
    return ch.size() == 1 && !ch[0].isSurrogate();
}

} // namespace

std::optional<QString> scanPinyin(QByteArrayView gbkTable, QStringView ch)
{
    if (ch.isEmpty())
        return std::nullopt;
    const QByteArray bytes = gbk::encode(ch);
    // A character GBK cannot hold has no entry (its "?" stand-in must not match).
    if (bytes.contains('?') && ch != u"?")
        return std::nullopt;
    const qsizetype hit = gbk::find(gbkTable, QByteArray(' ' + bytes));
    if (hit < 0)
        return std::nullopt;
    return pinyinAt(gbkTable, hit + 1, bytes.size());
}

QString scanAnnotate(QByteArrayView gbkTable, QStringView text)
{
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QStringView c = text.sliced(i, n);
        result += c;
        if (c != u"\r" && c != u" ") {
            if (const auto p = scanPinyin(gbkTable, c))
                result += *p;
        }
        i += n;
    }
    return result;
}

PinyinTable::PinyinTable(QByteArray gbkTable) : m_text(std::move(gbkTable))
{
    auto index = std::make_shared<QList<quint32>>(0x10000, 0u);
    const QByteArrayView table(m_text);
    const qsizetype n = table.size();
    for (qsizetype pos = table.indexOf(' '); pos >= 0 && pos + 1 < n; pos = table.indexOf(' ', pos + 1)) {
        const qsizetype charPos = pos + 1;
        const qsizetype charBytes = gbk::charLength(table, charPos);
        const QString ch = gbk::decode(table.sliced(charPos, charBytes));
        if (!isBmpCharacter(ch) || ch[0] == QChar::ReplacementCharacter)
            continue; // an undecodable byte pair: no character a text could hold
        quint32 &slot = (*index)[ch[0].unicode()];
        if (slot != 0)
            continue; // the first occurrence wins, as in a scan from the start
        m_pinyins.append(pinyinAt(table, charPos, charBytes));
        slot = static_cast<quint32>(m_pinyins.size());
    }
    m_index = std::move(index);
}

const PinyinTable &PinyinTable::program()
{
    static PinyinTable table;
    // Indexed again only when the program-wide text was replaced.
    // The copy held here shares the text, so any change to it detaches it.
    if (table.m_text.constData() != lists::pinyinTable.constData() || table.m_text.size() != lists::pinyinTable.size())
        table = PinyinTable(lists::pinyinTable);
    table.m_words = WordReadings::program();
    return table;
}

std::optional<QString> PinyinTable::pinyin(QStringView ch) const
{
    if (!m_index || !isBmpCharacter(ch))
        return std::nullopt;
    const quint32 slot = (*m_index)[ch[0].unicode()];
    if (slot == 0)
        return std::nullopt;
    return m_pinyins[slot - 1];
}

bool PinyinTable::containsAfterSpace(QStringView text) const
{
    const QByteArray bytes = gbk::encode(text);
    if (bytes.contains('?') && !text.contains(u'?'))
        return false;
    return gbk::find(m_text, QByteArray(' ' + bytes)) >= 0;
}

QString PinyinTable::annotate(QStringView text, const std::function<void()> &between) const
{
    QString result;
    result.reserve(text.size() * 4);
    const quint32 *index = m_index ? m_index->constData() : nullptr;
    // For every position, the longest known word that covers it: its index
    // and the position's syllable in it.  Every start looks for words of at
    // most maxLength characters, so this is linear in the text's length.
    const WordReadings *words = m_words && !m_words->isEmpty() && index ? m_words.get() : nullptr;
    std::vector<qint32> coverWord, coverLength;
    std::vector<qint16> coverOffset;
    if (words) {
        const qsizetype n = text.size();
        coverWord.assign(n, -1);
        coverLength.assign(n, 0);
        coverOffset.assign(n, 0);
        for (qsizetype i = 0; i < n; ++i) {
            if (!words->startsWord(text[i]))
                continue;
            for (qsizetype len = std::min<qsizetype>(words->maxLength(), n - i); len >= 1; --len) {
                if (!words->startsWordOfLength(text[i], len))
                    continue;
                const qsizetype w = words->find(text.sliced(i, len));
                if (w < 0)
                    continue;
                for (qsizetype j = i; j < i + len; ++j)
                    if (len > coverLength[j]) {
                        coverLength[j] = static_cast<qint32>(len);
                        coverWord[j] = static_cast<qint32>(w);
                        coverOffset[j] = static_cast<qint16>(j - i);
                    }
                break;
            }
        }
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && between)
            between();
        const QChar c = text[i];
        result += c;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[++i]; // outside GBK: no entry
            continue;
        }
        if (c == u'\r' || c == u' ' || !index)
            continue;
        if (const quint32 slot = index[c.unicode()]) {
            if (words && coverWord[i] >= 0)
                result += words->syllable(coverWord[i], coverOffset[i]);
            else
                result += m_pinyins[slot - 1];
        }
    }
    return result;
}

} // namespace mirulan
