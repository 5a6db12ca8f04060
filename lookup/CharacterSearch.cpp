#include "CharacterSearch.h"

#include "CharacterFields.h"
#include "CharacterInput.h"
#include "DamagedDataFile.h"
#include "Database.h"
#include "Gbk.h"
#include "ListFile.h"
#include "Messages.h"
#include "OutsideGbkCodes.h"
#include "Preferences.h"
#include "SavedEntryText.h"

namespace mirulan {

namespace {
int g_readingRate = 0;

const QString kCrLf = QStringLiteral("\r\n");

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

CharacterSearch::CharacterSearch(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

CharacterSearch::Outcome CharacterSearch::search(const QString &input)
{
    const CharacterInput typed = readCharacterInput(input);
    if (typed.kind == CharacterInput::Kind::Empty) {
        showHint(QStringLiteral("请输入要查询的单字!"));
        return Outcome::EmptyInput;
    }
    if (typed.kind == CharacterInput::Kind::NotOneCharacter) {
        showHint(QStringLiteral("请输入一个汉字，不能为英文或数字!"));
        return Outcome::NotOneCharacter;
    }

    // From here on failures are swallowed; the view stays as far as it got.
    try {
        m_view.pane.clear();
        DictQuery query(Table::Zi, m_databasePath.isEmpty() ? defaultDatabasePath() : m_databasePath);
        query.openMatch(QStringLiteral("hanzi"), Match::Contains, typed.text);
        if (query.isEmpty()) {
            query.close();
            showFailure(QStringLiteral("没有你要查找的单字!"));
            return Outcome::NotFound;
        }
        QString pane;
        for (; !query.eof(); query.next()) {
            // The pane shows Unicode: the explanation is not sent through
            // GBK, which would turn the characters it lacks into "?".
            const QString explanation = DecodeJieshi(Table::Zi, query.bytes(QStringLiteral("jieshi")));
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

// The fields are emptied first, so a failure leaves them empty.  A
// character outside GBK has its codes in a list of its own.
void CharacterSearch::fillFields(const CharacterInput &character)
{
    m_view.strokes.clear();
    m_view.strokeOrder.clear();
    m_view.radical.clear();
    m_view.wubi.clear();
    const QString radicals = character.gbk.isEmpty() ? QString() : gbk::decode(lists::radical);
    const CharacterCodes codes = fields::codesOf(
        character, {lists::strokeCount, lists::strokeOrder, radicals, lists::wubi}, *OutsideGbkCodes::program());
    m_view.strokes = codes.strokes;
    m_view.strokeOrder = codes.strokeOrder;
    m_view.radical = codes.radical;
    m_view.wubi = codes.wubi;
}

} // namespace mirulan
