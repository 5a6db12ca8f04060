/*
 * Looks up a single character and shows its explanation, radical, stroke count, wubi code and
 * stroke order. A search runs from the input through m_search into its view, which showView()
 * copies into the controls. Return, presetAndSearch() and the pane's hooks all click the same
 * buttons as the user, so each action has one path. The other finders and the related word, idiom
 * and stroke order windows are opened through windows(). The controls are built before the
 * settings are loaded, because loading works on the pane and on the read-aloud object.
 */
#include "CharacterWindow.h"

#include "Artwork.h"
#include "FlatButton.h"
#include "CurrentWindows.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "ReadAloud.h"
#include "ReadAloudButton.h"
#include "SettingsFile.h"
#include "StrokeOrderWindow.h"
#include "Voice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace mirulan::ui {

namespace {

// Where the controls lie on the background; the painted captions follow them.
const QRect kInput(62, 50, 110, 28);
const QRect kOptions(16, 100, 150, 96);
const QRect kActions(16, 214, 150, 96);
const QRect kCodes(16, 328, 150, 160);
const QRect kPane(186, 112, 494, 376);

QLineEdit *codeField(QWidget *parent, const char *name, int y)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFrame(false);
    // Starts 50 to the right of the frame, past the painted caption, and ends 12 short of its
    // right edge: x = 66, width 150 - 62 = 88.
    edit->setGeometry(kCodes.left() + 50, y, kCodes.width() - 62, 22);
    return edit;
}

// The one character a search takes from the input: the first that is not
// ASCII (letters and digits beside it are not counted).
QString searchedCharacter(const QString &input)
{
    // Walks code points, so a character stored as a surrogate pair comes out whole. An input of
    // "a好1" gives "好"; one of ASCII alone, or an empty one, gives an empty string.
    for (const char32_t cp : input.toUcs4())
        if (cp > 0x7F)
            return QString::fromUcs4(&cp, 1);
    return {};
}

} // namespace

CharacterWindow::CharacterWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("单字查询"), QStringLiteral("单字查询")}, parent)
{
    buildControls();
    // Under guarded(), so that an error while loading is dealt with there, when the controls
    // already exist, and does not leave the constructor half way.
    guarded([this] { loadAtCreation(); });
}

CharacterWindow::~CharacterWindow() = default;

void CharacterWindow::buildControls()
{
    // First row of the codes frame, 328 + 16 = 344. The captions painted below and the fields
    // created further down both step from it by 28 (344, 372, 400, 428), so a change to one set
    // has to be made in the other.
    const int captionY = kCodes.top() + 16;
    backgroundLabel = background();
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));
    setBackground(QStringLiteral("单字查询"),
        {{QRect(18, kInput.top(), 42, kInput.height()), QStringLiteral("查字")},
            {kOptions, QStringLiteral("选项"), true}, {kActions, QStringLiteral("操作"), true},
            {kCodes, QStringLiteral("编码"), true},
            {QRect(kCodes.left() + 12, captionY, 36, 22), QStringLiteral("部首")},
            {QRect(kCodes.left() + 12, captionY + 28, 36, 22), QStringLiteral("笔画")},
            {QRect(kCodes.left() + 12, captionY + 56, 36, 22), QStringLiteral("五笔")},
            {QRect(kCodes.left() + 12, captionY + 84, 36, 22), QStringLiteral("笔顺")},
            {QRect(kPane.left(), kPane.top() - 24, 60, 22), QStringLiteral("字义")}});
    closeToolButton = closeButton();
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));
    helpToolButton = helpButton();
    helpToolButton->setObjectName(QStringLiteral("helpToolButton"));

    characterEdit = new QLineEdit(this);
    characterEdit->setObjectName(QStringLiteral("characterEdit"));
    characterEdit->setFont(QFont(QStringLiteral("宋体"), 12));
    characterEdit->setGeometry(kInput);
    // QRect::right() is left + width - 1, here 171, so the button starts at x = 179.
    searchButton = flatButton(
        this, "searchButton", QStringLiteral("查字"), QRect(kInput.right() + 8, kInput.top(), 56, kInput.height()));

    const int toolsX = kPane.left();
    readAloudButton
        = flatButton(this, "readAloudButton", kReadCaption, QRect(toolsX + 250, kInput.top(), 56, kInput.height()));
    annotateButton = flatButton(
        this, "annotateButton", QStringLiteral("注音"), QRect(toolsX + 310, kInput.top(), 56, kInput.height()));
    enlargeButton
        = flatButton(this, "enlargeButton", QString(), QRect(toolsX + 390, kInput.top(), 28, kInput.height()));
    restoreSizeButton
        = flatButton(this, "restoreSizeButton", QString(), QRect(toolsX + 422, kInput.top(), 28, kInput.height()));
    shrinkButton = flatButton(this, "shrinkButton", QString(), QRect(toolsX + 454, kInput.top(), 28, kInput.height()));
    enlargeButton->setIcon(zoomIcon(QLatin1Char('+')));
    restoreSizeButton->setIcon(zoomIcon(QLatin1Char('=')));
    shrinkButton->setIcon(zoomIcon(QLatin1Char('-')));

    // Three finders in the options frame: by pinyin, by radical, by hand.
    pinyinLookupButton = flatButton(this, "pinyinLookupButton", QStringLiteral("拼音查字"),
        QRect(kOptions.left() + 25, kOptions.top() + 12, 100, 26));
    radicalLookupButton = flatButton(this, "radicalLookupButton", QStringLiteral("部首查字"),
        QRect(kOptions.left() + 25, kOptions.top() + 40, 100, 26));
    handwritingLookupButton = flatButton(this, "handwritingLookupButton", QStringLiteral("手写查字"),
        QRect(kOptions.left() + 25, kOptions.top() + 68, 100, 26));
    relatedWordsButton = flatButton(this, "relatedWordsButton", QStringLiteral("相关词语"),
        QRect(kActions.left() + 25, kActions.top() + 18, 100, 28));
    relatedIdiomsButton = flatButton(this, "relatedIdiomsButton", QStringLiteral("相关成语"),
        QRect(kActions.left() + 25, kActions.top() + 54, 100, 28));

    radicalField = codeField(this, "radicalField", captionY);
    strokeCountField = codeField(this, "strokeCountField", captionY + 28);
    wubiField = codeField(this, "wubiField", captionY + 56);
    wubiField->setToolTip(QStringLiteral("86版本的五笔字型"));
    strokeOrderField = new QPlainTextEdit(this);
    strokeOrderField->setObjectName(QStringLiteral("strokeOrderField"));
    strokeOrderField->setFrameShape(QFrame::NoFrame);
    strokeOrderField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    strokeOrderField->setToolTip(QStringLiteral("点为捺，提为横"));
    // Fills what the three single-line fields leave of the frame: from y = 428 with a height of
    // 487 - 344 - 92 = 51, which ends 8 above the frame's bottom edge.
    strokeOrderField->setGeometry(
        kCodes.left() + 50, captionY + 84, kCodes.width() - 62, kCodes.bottom() - captionY - 92);

    // Fits in the caption column beside strokeOrderField: x from 22 to 66, where that field
    // begins, and y = 454, just below the painted caption that ends at 450.
    strokeAnimationButton = flatButton(
        this, "strokeAnimationButton", QStringLiteral("动画"), QRect(kCodes.left() + 6, captionY + 110, 44, 22));
    strokeAnimationButton->setToolTip(QStringLiteral("笔顺动画和描红练习"));

    explanationPane = new ExplanationPane(PaneKind::Character, this);
    explanationPane->setObjectName(QStringLiteral("explanationPane"));
    explanationPane->setGeometry(kPane);

    // The text is handed over as a function, so reading aloud can ask for what the input holds at
    // that moment and not what it held at creation.
    m_readAloud = new ReadAloud(
        PaneKind::Character, createVoice(), [this] { return characterEdit->text(); }, this);
    // The rate of the latest character window creation, before every press.
    connect(readAloudButton, &QToolButton::clicked, this, [this] { m_readAloud->setRate(readingRate()); });
    // Has to follow the connection above: Qt calls the slots of a signal in the order they were
    // connected, so the rate is set before anything this call connects to the press.
    wireReadAloudButton(readAloudButton, m_readAloud);

    // The hooks click the buttons and do not call the handlers, so they pass through the same
    // guarded slots, and a disabled button also disables its hook. The empty braces leave a hook
    // unset.
    explanationPane->setHooks({[this](const QString &text) { characterEdit->setText(text); }, {},
        [this] { searchButton->click(); }, [this] { readAloudButton->click(); }, {}});

    // The handlers take any arguments and ignore them, so one form serves clicked(bool) and
    // returnPressed() alike.
    connect(searchButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onSearchClicked(); }));
    connect(characterEdit, &QLineEdit::returnPressed, this, guardedSlot([this](auto &&...) { searchButton->click(); }));
    connect(
        annotateButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { explanationPane->annotate(); }));
    connect(
        enlargeButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { explanationPane->enlarge(); }));
    connect(restoreSizeButton, &QToolButton::clicked, this,
        guardedSlot([this](auto &&...) { explanationPane->restoreSize(); }));
    connect(shrinkButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { explanationPane->shrink(); }));
    connect(
        pinyinLookupButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onPinyinLookupClicked(); }));
    connect(radicalLookupButton, &QToolButton::clicked, this,
        guardedSlot([this](auto &&...) { onRadicalLookupClicked(); }));
    connect(handwritingLookupButton, &QToolButton::clicked, this,
        guardedSlot([](auto &&...) { windows().open(WindowClass::Handwriting); }));
    connect(
        relatedWordsButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onRelatedWordsClicked(); }));
    connect(relatedIdiomsButton, &QToolButton::clicked, this,
        guardedSlot([this](auto &&...) { onRelatedIdiomsClicked(); }));
    connect(strokeAnimationButton, &QToolButton::clicked, this,
        guardedSlot([this](auto &&...) { onStrokeAnimationClicked(); }));

    setTabOrder(characterEdit, searchButton);
    characterEdit->setFocus();
}

// Run once, from the constructor. An exception in one step skips those after it: if the character
// lists fail to load, the rate, the voice and the font settings are not set up either.
void CharacterWindow::loadAtCreation()
{
    loadCharacterLists();
    // Loads the rate, where the press of readAloudButton uses readingRate().
    m_readAloud->setRate(loadReadingRate());
    m_readAloud->connectAtCreation(); // sets the rate, which connects the voice
    explanationPane->applyFontSettings(SettingsFile::program());
}

// click() runs the search before it returns, so the outcome is already on show when the caller
// goes on. The text has to be set first, as the search reads it from the input.
void CharacterWindow::presetAndSearch(const QString &character)
{
    characterEdit->setText(character);
    searchButton->click();
}

void CharacterWindow::onSearchClicked()
{
    showView(m_search.search(characterEdit->text()));
}

void CharacterWindow::showView(CharacterSearch::Outcome outcome)
{
    // A reference into m_search, which the search has just filled; it is read here before another
    // search can change it.
    const CharacterView &view = m_search.view();
    switch (outcome) {
    case CharacterSearch::Outcome::EmptyInput:
    // Returns before the fields below are touched, so an input that cannot be searched leaves the
    // previous entry in place.
    case CharacterSearch::Outcome::NotOneCharacter: return;
    case CharacterSearch::Outcome::Found:
        // Only a real entry goes through showEntry(); the text for a failed or fruitless search is
        // set as plain text.
        explanationPane->showEntry(view.pane);
        // Taken here because the user may edit the input afterwards, while the pane goes on
        // showing this entry.
        m_shownCharacter = searchedCharacter(characterEdit->text());
        break;
    case CharacterSearch::Outcome::NotFound:
    case CharacterSearch::Outcome::Failed: explanationPane->setPlainText(view.pane); break;
    }
    // Reached for found, not found and failed alike, so the fields follow the view and keep
    // nothing of an earlier character.
    radicalField->setText(view.radical);
    strokeCountField->setText(view.strokes);
    wubiField->setText(view.wubi);
    strokeOrderField->setPlainText(view.strokeOrder);
}

void CharacterWindow::onPinyinLookupClicked()
{
    windows().open(WindowClass::Pinyin);
}

void CharacterWindow::onRadicalLookupClicked()
{
    windows().open(WindowClass::Radical);
}

void CharacterWindow::onRelatedWordsClicked()
{
    openRelated(WindowClass::Word);
}

void CharacterWindow::onRelatedIdiomsClicked()
{
    openRelated(WindowClass::Idiom);
}

// The character shown (not what the input holds now), with its digits.
void CharacterWindow::onStrokeAnimationClicked()
{
    const QString character = m_shownCharacter;
    // Empty until a search has found a character; the button does nothing before that.
    if (character.isEmpty())
        return;
    const QString order = m_search.view().strokeOrder;
    // Both strings are captured by value, so the function does not depend on this window's members
    // when it is called.
    windows().open(WindowClass::StrokeOrder, [character, order](QWidget *window) {
        // The function receives a plain QWidget; the cast reaches showCharacter() and ignores a
        // null pointer or a window of another type.
        if (auto *strokes = dynamic_cast<StrokeOrderWindow *>(window))
            strokes->showCharacter(character, order);
    });
}

// A fresh word or idiom window searches for what the input holds.
void CharacterWindow::openRelated(WindowClass windowClass)
{
    // Checked before opening, so a refused input brings up no window at all.
    if (!acceptRelatedInput(characterEdit->text()))
        return;
    windows().open(windowClass, characterEdit->text());
}

} // namespace mirulan::ui
