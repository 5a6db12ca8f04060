#include "SynonymLookup.h"

#include "DamagedDataFile.h"
#include "Gbk.h"
#include "ListFile.h"
#include "Messages.h"

namespace mirulan {

void SynonymLookup::load()
{
    // A damaged list is left empty and said at once and at every lookup in
    // it; unlike a missing one it does not keep the other list from loading.
    std::optional<DamagedDataFile> damaged;
    const auto loadInto = [&damaged](int n, QByteArray &list, QString &unreadable) {
        unreadable.clear();
        try {
            list = loadList(n);
        } catch (const DamagedDataFile &e) {
            list.clear();
            unreadable = e.message();
            if (!damaged)
                damaged = e;
        }
    };
    loadInto(4, lists::synonyms, m_synonymsUnreadable);
    loadInto(3, lists::antonyms, m_antonymsUnreadable);
    m_model.setListText(currentList());
    if (damaged)
        throw *damaged;
}

QString SynonymLookup::buttonCaption() const
{
    return m_mode == Mode::Antonym ? QStringLiteral("查反义词") : QStringLiteral("查近义词");
}

void SynonymLookup::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_model.setListText(currentList());
}

const QByteArray &SynonymLookup::currentList() const
{
    return m_mode == Mode::Antonym ? lists::antonyms : lists::synonyms;
}

std::optional<QByteArray> SynonymLookup::answerIn(const QByteArray &listText, const QByteArray &gbkWord)
{
    // Anchored at a line start: the same needle at the end of a longer word
    // (提高~ when looking up 高) belongs to another entry.
    const QByteArray needle = gbkWord + '~';
    qsizetype at = -1;
    if (listText.startsWith(needle)) {
        at = 0;
    } else {
        const qsizetype lf = listText.indexOf("\n" + needle);
        if (lf >= 0)
            at = lf + 1;
    }
    if (at < 0)
        return std::nullopt;

    const qsizetype answerStart = at + needle.size();
    const qsizetype budget = 20 - gbk::charCount(gbkWord);
    if (budget <= 0)
        return QByteArray();
    const QByteArrayView considered = QByteArrayView(listText)
                                          .sliced(answerStart)
                                          .first(std::min<qsizetype>(budget, listText.size() - answerStart));
    const qsizetype lineEnd = considered.indexOf(QByteArrayView("\r\n"));
    if (lineEnd < 0)
        return QByteArray();
    return considered.first(lineEnd).toByteArray();
}

namespace {

// The word as the not-found message repeats it: no list entry is longer than
// the 20 characters kept, and a pasted page must not make a box taller than
// the screen.
QString echoedWord(const QString &word)
{
    constexpr qsizetype kShown = 20;
    if (word.size() <= kShown)
        return word;
    const qsizetype cut = word[kShown - 1].isHighSurrogate() ? kShown + 1 : kShown;
    return cut >= word.size() ? word : word.left(cut) + QStringLiteral("…");
}

} // namespace

std::optional<QString> SynonymLookup::lookup(const QString &word) const
{
    if (word.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的词!"));
        return std::nullopt;
    }
    if (const QString &unreadable = m_mode == Mode::Antonym ? m_antonymsUnreadable : m_synonymsUnreadable;
        !unreadable.isEmpty()) {
        showFailure(unreadable);
        return std::nullopt;
    }
    const std::optional<QByteArray> answer = answerIn(currentList(), gbk::encode(word));
    if (!answer) {
        showHint(QStringLiteral("没有查找到 ") + echoedWord(word)
            + (m_mode == Mode::Antonym ? QStringLiteral(" 的反义词!") : QStringLiteral(" 的近义词!")));
        return std::nullopt;
    }
    return gbk::decode(*answer);
}

} // namespace mirulan
