#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirulan {

// The readings of words, for annotation: the list file data9.dat (scrambled
// with the pinyin table's key), one word a line, the word, a space and one
// tone-marked syllable per character separated by spaces ("地区 dì qū").
// Words of one character stand for the character's reading as a word of its
// own where that differs from its main reading (的 de).
class WordReadings {
public:
    WordReadings() = default;
    explicit WordReadings(QByteArrayView gbkListText);

    // data/data9.dat of the program directory, read once; empty where the
    // file is missing or cannot be read (annotation then reads characters alone).
    static std::shared_ptr<const WordReadings> program();

    bool isEmpty() const { return m_words.empty(); }
    qsizetype size() const { return static_cast<qsizetype>(m_words.size()); }
    int maxLength() const { return m_maxLength; }
    // Whether some word begins with c.
    bool startsWord(QChar c) const { return m_lengths[c.unicode()] != 0; }
    // Whether some word of length n (1 to 16) begins with c.
    bool startsWordOfLength(QChar c, qsizetype n) const { return (m_lengths[c.unicode()] >> (n - 1)) & 1u; }
    // The word's index, or -1.
    qsizetype find(QStringView word) const;
    // Syllable k of word index w (k < the word's length).
    QStringView syllable(qsizetype w, qsizetype k) const;

private:
    QString m_text; // every word and syllable, the views below point into it
    std::vector<std::pair<quint32, quint16>> m_syllables; // (start, length) in m_text
    std::vector<quint32> m_firstSyllable; // per word
    std::unordered_map<std::u16string_view, quint32> m_words;
    std::vector<quint16> m_lengths = std::vector<quint16>(0x10000, 0); // bit n-1: a word of n characters begins here
    int m_maxLength = 0;
};

} // namespace mirulan
