/*
 * Turns a search input into the idiom list, its count text and the single-hit flag, and a listed
 * item into its pane text. find() opens the scope through the shared query and reads the rows to
 * the end before the model changes. entryText() then opens another statement on the same query, so
 * the rows of the list search are no longer open afterwards, though its scope is.
 */
#include "IdiomSearch.h"

#include "AppError.h"
#include "LookupLog.h"
#include "Messages.h"

namespace mirulan {

namespace {
const QString kName = QStringLiteral("name");
const QString kSectionBreak = QStringLiteral("\r\n\r\n");
} // namespace

QString trimmedItemText(const QString &text)
{
    // Both loops stop where the ends meet, so a text of blanks alone gives an empty string.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString idiomEntryText(const QString &itemText, const IdiomEntry &entry)
{
    QString text = QStringLiteral("【成语】") + trimmedItemText(itemText) + kSectionBreak + QStringLiteral("【拼音】")
        + entry.py + kSectionBreak + QStringLiteral("【解释】") + entry.nr;
    if (!entry.cc.isEmpty())
        text += kSectionBreak + QStringLiteral("【出处】") + entry.cc;
    if (!entry.lz.isEmpty())
        text += kSectionBreak + QStringLiteral("【示例】") + entry.lz;
    return text;
}

IdiomSearch::IdiomSearch(QString databasePath) : m_query(std::move(databasePath))
{
}

void IdiomSearch::find(const QString &input, Match match)
{
    // Reset before anything can return or throw, so a hint, a refusal or a failure never leaves
    // the flag of an earlier search.
    m_singleHit = false;
    if (input.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的成语!"));
        return;
    }
    try {
        m_query.openMatch(match, input);
    } catch (const PatternTooLongError &e) {
        qCWarning(lcLookup) << "idiom search refused:" << input.size() << "characters," << e.message();
        showFailure(e.message());
        return;
    }
    DictQuery &rows = m_query.rows();
    if (rows.isEmpty()) {
        showFailure(QStringLiteral("没有你要查找的成语!"));
        return;
    }
    // Names are gathered aside and handed over in one go, so the model resets once and the old
    // list stays until reading ends.
    QStringList names;
    try {
        for (; !rows.eof(); rows.next())
            names.append(rows.text(kName));
    } catch (const AppError &) {
        // The list shows what was read before the failure; the count stays.
        m_model.setNames(names);
        throw;
    }
    m_model.setNames(names);
    m_count = QString::number(m_model.rowCount());
    m_singleHit = m_model.rowCount() == 1;
}

void IdiomSearch::lookUpFromPane(const QString &text, Match chosen)
{
    find(text, chosen == Match::Exact ? Match::Prefix : chosen);
}

QString IdiomSearch::entryText(const QString &itemText)
{
    // Looks up the item text untrimmed, since the stored name must equal it exactly; only the
    // heading is trimmed.
    m_query.openEntry(itemText);
    const DictQuery &row = m_query.rows();
    return idiomEntryText(itemText,
        {row.text(QStringLiteral("py")), row.text(QStringLiteral("nr")), row.text(QStringLiteral("cc")),
            row.text(QStringLiteral("lz"))});
}

void IdiomSearch::close()
{
    m_query.release();
}

} // namespace mirulan
