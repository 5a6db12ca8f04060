#include "CharacterSearch.h"

#include "CharacterFields.h"
#include "DamagedDataFile.h"
#include "Database.h"
#include "Gbk.h"
#include "ListFile.h"
#include "Messages.h"
#include "Preferences.h"
#include "SavedEntryText.h"

namespace mirulan {

namespace {
int g_readingRate = 0;

const QString kCrLf = QStringLiteral("\r\n");

// One Chinese character that GBK cannot hold (𪚥, 𰻞): the dictionary's
// characters are all GBK ones, so it is one the dictionary does not have.
bool isChineseCharacterOutsideGbk(const QString &input)
{
    const QList<uint> codePoints = input.toUcs4();
    return codePoints.size() == 1 && QChar::script(codePoints.first()) == QChar::Script_Han &&
           gbk::decode(gbk::encode(input)) != input;
}
} // namespace

void loadCharacterLists()
{
    // Each list replaces its program-wide text only once it has loaded, so a
    // missing file leaves its own and the later lists as they were.  A
    // damaged one is left empty rather than read as garbage, the later ones
    // still load, and the damage is said at the end.
    std::optional<DamagedDataFile> damaged;
    const auto loadInto = [&damaged](int n, QByteArray &list) {
        try {
            list = loadList(n);
        } catch (const DamagedDataFile &e) {
            list.clear();
            if (!damaged)
                damaged = e;
        }
    };
    loadInto(1, lists::radical);
    loadInto(8, lists::strokeCount);
    loadInto(2, lists::strokeOrder);
    loadInto(5, lists::wubi);
    if (damaged)
        throw *damaged;
}

int loadReadingRate()
{
    g_readingRate = readIntPreference(SettingsFile::program(), preference::ttsRate);
    return g_readingRate;
}

int readingRate()
{
    return g_readingRate;
}

QString layoutExplanation(const QString &explanation)
{
    QString text = explanation;
    text.replace(QStringLiteral("【"), kCrLf + QStringLiteral("【"));
    text.replace(QStringLiteral("见") + kCrLf, QStringLiteral("见"));
    return text;
}

bool acceptRelatedInput(const QString &input)
{
    if (input.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的单字!"));
        return false;
    }
    return true;
}

CharacterSearch::CharacterSearch(QString databasePath) : m_databasePath(std::move(databasePath)) {}

CharacterSearch::Outcome CharacterSearch::search(const QString &input)
{
    if (isChineseCharacterOutsideGbk(input)) {
        m_view.pane.clear();
        showFailure(QStringLiteral("没有你要查找的单字!"));
        return Outcome::NotFound;
    }
    // The input box holds GBK text: what GBK cannot hold is lost as typed.
    const QByteArray typed = gbk::encode(input);
    if (typed.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的单字!"));
        return Outcome::EmptyInput;
    }
    // Exactly one double-byte character; single-byte ones beside it are not counted.
    if (typed.size() - gbk::charCount(typed) != 1) {
        showHint(QStringLiteral("请输入一个汉字，不能为英文或数字!"));
        return Outcome::NotOneCharacter;
    }

    // From here on failures are swallowed; the view stays as far as it got.
    try {
        m_view.pane.clear();
        DictQuery query(Table::Zi, m_databasePath.isEmpty() ? defaultDatabasePath() : m_databasePath);
        query.openMatch(QStringLiteral("hanzi"), Match::Contains, gbk::decode(typed));
        if (query.isEmpty()) {
            query.close();
            showFailure(QStringLiteral("没有你要查找的单字!"));
            return Outcome::NotFound;
        }
        QString pane;
        for (; !query.eof(); query.next()) {
            // The pane is a GBK control: the explanation passes through GBK.
            const QString explanation =
                gbk::decode(gbk::encode(DecodeJieshi(Table::Zi, query.bytes(QStringLiteral("jieshi")))));
            pane += layoutExplanation(explanation) + kCrLf + kCrLf;
            m_view.pane = pane;
        }
        query.close();
        setSavedEntryText(PaneKind::Character, m_view.pane);
        fillFields(typed);
    } catch (const DamagedDataFile &) {
        throw; // the user must learn that the dictionary cannot be read
    } catch (const std::bad_alloc &) {
        throw; // and that memory ran out
    } catch (...) {
        return Outcome::Failed;
    }
    return Outcome::Found;
}

// Each field is emptied before it is read, so a failure leaves it empty and
// the fields before it filled.
void CharacterSearch::fillFields(const QByteArray &character)
{
    m_view.strokes.clear();
    m_view.strokes = gbk::decode(fields::strokeCount(lists::strokeCount, character));
    m_view.strokeOrder.clear();
    m_view.strokeOrder = fields::strokeOrderNames(gbk::decode(fields::strokeOrderDigits(lists::strokeOrder, character)));
    m_view.radical.clear();
    m_view.radical = fields::radical(gbk::decode(lists::radical), gbk::decode(character));
    m_view.wubi.clear();
    m_view.wubi = gbk::decode(fields::wubi(lists::wubi, character));
}

} // namespace mirulan
