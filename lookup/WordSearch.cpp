#include "WordSearch.h"

#include "AppError.h"
#include "DamagedDataFile.h"
#include "Gbk.h"
#include "LookupLog.h"
#include "LatinWordSearch.h"
#include "Messages.h"
#include "WordIndexKeys.h"

#include <QSet>

namespace mirulan {

namespace {

// Whether the word's GBK form holds a "?": a literal one, or a character GBK
// cannot represent.  ASCII and the basic CJK block (all in GBK) are checked
// without converting, which is nearly every word.
bool gbkFormHoldsQuestionMark(const QString &word)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        if (u == u'?')
            return true;
        if (u < 0x80 || (u >= 0x4E00 && u <= 0x9FA5))
            continue;
        return gbk::encode(word).contains('?');
    }
    return false;
}

} // namespace

int WordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_words.size());
}

QVariant WordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_words.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_words[index.row()];
    return {};
}

void WordListModel::setWords(QStringList words)
{
    beginResetModel();
    m_words = std::move(words);
    endResetModel();
}

QString wordEntryText(const QString &word, const QString &explanation)
{
    return QStringLiteral("词语： ") + word + QStringLiteral("\r\n\r\n解释：") + explanation;
}

WordSearch::WordSearch(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

void WordSearch::find(const QString &input, Match match)
{
    m_singleHit = false;
    if (input.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的词语!"));
        return;
    }
    // Latin letters: the words of that reading or gloss first, then what the
    // mode finds as for any input (卡拉ok), each word listed once.
    QStringList words;
    if (isLatinInput(input)) {
        words = findLatin(input);
        words.removeIf(gbkFormHoldsQuestionMark);
    }
    const QSet<QString> latinWords(words.cbegin(), words.cend());
    bool walking = false;
    try {
        if (!m_query)
            m_query = std::make_unique<DictQuery>(Table::Ci, m_databasePath);
        openMatch(input, match);
        if (m_query->isEmpty() && latinWords.isEmpty()) {
            showFailure(QStringLiteral("没有你要查找的词语!"));
            return;
        }
        // Rows are read once, forward, as they are walked.
        walking = true;
        for (m_query->first(); !m_query->eof(); m_query->next()) {
            QString word = m_query->text(QStringLiteral("ciyu"));
            if (!gbkFormHoldsQuestionMark(word) && !latinWords.contains(word))
                words.append(std::move(word));
        }
    } catch (const PatternTooLongError &e) {
        qCWarning(lcLookup) << "word search refused:" << input.size() << "characters," << e.message();
        showFailure(e.message());
        return;
    } catch (const AppError &e) {
        // The search ends quietly; what was listed so far stays.  A damaged
        // dictionary is said, or the user would take the list for complete.
        if (walking || !latinWords.isEmpty())
            m_model.setWords(std::move(words));
        if (dynamic_cast<const DamagedDataFile *>(&e))
            throw;
        return;
    }
    m_model.setWords(std::move(words));
    m_count = QString::number(m_model.rowCount());
    m_singleHit = m_model.rowCount() == 1;
}

QStringList WordSearch::findLatin(const QString &input)
{
    try {
        if (!m_query)
            m_query = std::make_unique<DictQuery>(Table::Ci, m_databasePath);
        return findLatinWords(*m_query, parseLatinInput(input));
    } catch (const AppError &e) {
        // The input is then searched as the mode says, which reports what it meets.
        qCWarning(lcLookup) << "pinyin and English word search failed:" << e.message();
        return {};
    }
}

void WordSearch::openMatch(const QString &input, Match match)
{
    if (m_commonestFirst && match != Match::Exact) {
        if (!m_hasRanks)
            m_hasRanks = m_query->hasTable(wordindex::kRankTable);
        if (*m_hasRanks) {
            m_query->openRankedMatch(QStringLiteral("ciyu"), match, input, wordindex::kRankTable, Wildcards::Literal);
            return;
        }
    }
    m_query->openMatch(QStringLiteral("ciyu"), match, input, Wildcards::Literal);
}

void WordSearch::lookUpFromPane(const QString &text, Match chosen)
{
    find(text, chosen == Match::Exact ? Match::Prefix : chosen);
}

QString WordSearch::entryText(const QString &word)
{
    if (!m_query)
        m_query = std::make_unique<DictQuery>(Table::Ci, m_databasePath);
    m_query->openMatch(QStringLiteral("ciyu"), Match::Exact, word);
    // A word that is no longer there reads as an empty explanation.
    const QString explanation
        = m_query->eof() ? QString() : DecodeJieshi(Table::Ci, m_query->bytes(QStringLiteral("jieshi")));
    return wordEntryText(word, explanation);
}

void WordSearch::close()
{
    m_query.reset();
}

} // namespace mirulan
