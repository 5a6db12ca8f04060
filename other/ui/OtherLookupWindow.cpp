/*
 * Builds and runs a fixed-layout window with two lookups and an online translation form. The
 * constructor creates the controls and connects their signals to the click handlers, which read
 * the controls and pass the text to m_synonyms, m_xiehouyu or m_translation. Both lists show a
 * model supplied by their lookup object, so the handlers never fill a list themselves. Translation
 * is the step that lets events run before it returns, so closing and destroying the window both
 * cancel it, and its handler checks that the window still exists before using the result.
 */
#include "OtherLookupWindow.h"

#include "Artwork.h"
#include "TranslationHttpClient.h"
#include "Clipboard.h"
#include "Guard.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace mirulan::ui {

namespace {

// Where the panels sit on the 695 × 504 background.
const QRect kSynonymFrame(20, 40, 318, 236);
const QRect kXiehouyuFrame(348, 40, 330, 236);
// The three match buttons take their y from this frame, 84 + 14 = 98, but their x positions are
// fixed in buildControls. Moving the frame sideways therefore leaves the buttons behind.
const QRect kXiehouyuOptions(358, 84, 310, 40);
const QRect kTranslateFrame(20, 284, 658, 214);
const QRect kTranslateOptions(30, 300, 200, 128);
const QRect kSourceFrame(238, 300, 220, 188);
const QRect kTargetFrame(466, 300, 202, 188);
const QRect kOnlineNote(30, 468, 200, 22);

QListView *rowList(QWidget *parent, const char *name, const QString &hint, const QRect &where)
{
    auto *list = new QListView(parent);
    list->setObjectName(QLatin1String(name));
    list->setToolTip(hint);
    list->setGeometry(where);
    list->setUniformItemSizes(true); // 45,000 rows laid out without measuring each
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// Qt tracks the current row and the selected row separately, so a row can stay current after it
// has been deselected. Such a row gives an invalid index here, as does a list with no current row.
QModelIndex selectedRow(const QListView *list)
{
    const QModelIndex current = list->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current : QModelIndex();
}

// Only the captions go into the box, so the row number is the sole link back to a choice.
// onTranslateClicked passes that number on, which means the rows must keep the order of the list
// given here.
QComboBox *choiceList(
    QWidget *parent, const char *name, const QList<CodedChoice> &choices, int selected, const QRect &where)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const CodedChoice &choice : choices)
        box->addItem(choice.caption);
    box->setCurrentIndex(selected);
    box->setGeometry(where);
    return box;
}

} // namespace

// Members are initialised in declaration order, so m_http must stay declared before m_translation,
// which is built from *m_http. Destruction runs the other way and removes the form before its
// client. A null http selects the program's own client.
OtherLookupWindow::OtherLookupWindow(std::unique_ptr<TranslationHttp> http, const QString &host, QWidget *parent)
    : LookupFrame({QStringLiteral("近义词、反义词、歇后语查询"), QString()}, parent),
      m_http(http ? std::move(http) : std::make_unique<TranslationHttpClient>()),
      m_translation(std::make_unique<TranslationForm>(*m_http, host))
{
    setObjectName(QStringLiteral("OtherLookupWindow"));
    buildControls();
    buildTranslationControls();
    // A list that cannot be read is reported; the window opens all the same.
    guarded([this] { m_synonyms.load(); });
}

OtherLookupWindow::~OtherLookupWindow()
{
    // Members are destroyed only after this body, so the form and its client both still exist for
    // the call.
    m_translation->cancel();
}

// The picture is painted at the first showing: the window is made at
// start-up, and most sessions never show it.
void OtherLookupWindow::showEvent(QShowEvent *event)
{
    LookupFrame::showEvent(event);
    guarded([this] { paintBackground(); });
}

void OtherLookupWindow::paintBackground()
{
    if (m_backgroundPainted)
        return;
    // Set before the painting, so that a painting that throws is not tried again at each later
    // showing.
    m_backgroundPainted = true;
    // The captions beside the choice boxes start at x 38 and are 70 wide, so they end at 108,
    // where the boxes of buildTranslationControls begin. Their y values 318, 352 and 386 are
    // repeated there and must be changed together.
    setBackground(windowTitle(),
        {
            {kSynonymFrame, QStringLiteral("近义词、反义词"), true},
            {kXiehouyuFrame, QStringLiteral("歇后语"), true},
            {kXiehouyuOptions, QStringLiteral("选项"), true},
            {kTranslateFrame, QStringLiteral("在线翻译"), true},
            {kTranslateOptions, QStringLiteral("选项"), true},
            {QRect(38, 318, 70, 24), QStringLiteral("翻译主题:")},
            {QRect(38, 352, 70, 24), QStringLiteral("原文语言:")},
            {QRect(38, 386, 70, 24), QStringLiteral("译文语言:")},
            {kSourceFrame, QStringLiteral("原文"), true},
            {kTargetFrame, QStringLiteral("译文"), true},
            {kOnlineNote, QStringLiteral("（此功能需在线使用）")},
        });
}

void OtherLookupWindow::buildControls()
{
    background()->setObjectName(QStringLiteral("backgroundLabel"));
    closeButton()->setObjectName(QStringLiteral("closeToolButton"));

    QFont controlFont(QStringLiteral("宋体"));
    // The controls have fixed pixel geometry, so the font is sized in pixels too; a point size
    // would vary with the screen's resolution. Child widgets inherit the font from the window.
    controlFont.setPixelSize(13);
    setFont(controlFont);

    synonymEdit = new QLineEdit(this);
    synonymEdit->setObjectName(QStringLiteral("synonymEdit"));
    synonymEdit->setGeometry(30, 56, 150, 24);
    synonymSearchButton = new QPushButton(m_synonyms.buttonCaption(), this);
    synonymSearchButton->setObjectName(QStringLiteral("synonymSearchButton"));
    synonymSearchButton->setGeometry(188, 56, 90, 24);

    antonymButton = new QRadioButton(QStringLiteral("反义词"), this);
    antonymButton->setObjectName(QStringLiteral("antonymButton"));
    antonymButton->setGeometry(30, 86, 80, 22);
    // setChecked does not emit clicked, so nothing here sets the mode of m_synonyms. The button
    // marked must agree with the mode that object starts in.
    antonymButton->setChecked(true);
    synonymButton = new QRadioButton(QStringLiteral("近义词"), this);
    synonymButton->setObjectName(QStringLiteral("synonymButton"));
    synonymButton->setGeometry(112, 86, 80, 22);
    // All the radio buttons share the window as parent, and Qt would by default make them one
    // exclusive set. Separate groups let the lookup mode and the match kind each keep a checked
    // button.
    auto *modes = new QButtonGroup(this);
    modes->addButton(antonymButton);
    modes->addButton(synonymButton);

    synonymAnswerEdit = new QLineEdit(this);
    synonymAnswerEdit->setObjectName(QStringLiteral("synonymAnswerEdit"));
    synonymAnswerEdit->setGeometry(30, 114, 298, 24);

    synonymList = rowList(this, "synonymList", QStringLiteral("双击复制近反义词"), QRect(30, 146, 298, 122));
    synonymList->setModel(m_synonyms.model());

    xiehouyuEdit = new QLineEdit(this);
    xiehouyuEdit->setObjectName(QStringLiteral("xiehouyuEdit"));
    xiehouyuEdit->setGeometry(358, 56, 236, 24);
    xiehouyuSearchButton = new QPushButton(QStringLiteral("查"), this);
    xiehouyuSearchButton->setObjectName(QStringLiteral("xiehouyuSearchButton"));
    xiehouyuSearchButton->setGeometry(602, 56, 66, 24);

    xiehouyuContainsButton = new QRadioButton(QStringLiteral("模糊"), this);
    xiehouyuPrefixButton = new QRadioButton(QStringLiteral("首位相符"), this);
    xiehouyuSuffixButton = new QRadioButton(QStringLiteral("末尾相符"), this);
    auto *matches = new QButtonGroup(this);
    const int matchX[] = {370, 452, 560};
    int i = 0;
    // The order of this list matches matchX: contains at 370, prefix at 452, suffix at 560.
    for (QRadioButton *r : {xiehouyuContainsButton, xiehouyuPrefixButton, xiehouyuSuffixButton}) {
        r->setGeometry(matchX[i++], kXiehouyuOptions.top() + 14, 100, 22);
        matches->addButton(r);
    }
    xiehouyuContainsButton->setObjectName(QStringLiteral("xiehouyuContainsButton"));
    xiehouyuPrefixButton->setObjectName(QStringLiteral("xiehouyuPrefixButton"));
    xiehouyuSuffixButton->setObjectName(QStringLiteral("xiehouyuSuffixButton"));
    xiehouyuContainsButton->setChecked(true);

    xiehouyuList = rowList(this, "xiehouyuList", QStringLiteral("双击复制歇后语"), QRect(358, 132, 310, 136));
    xiehouyuList->setModel(m_xiehouyu.model());

    // The clicked signal carries a bool, which the variadic lambda accepts and ignores. Return in
    // the edit runs the same handler as the button.
    connect(synonymSearchButton, &QPushButton::clicked, this,
        guardedSlot([this](auto &&...) { onSynonymSearchClicked(); }));
    connect(synonymEdit, &QLineEdit::returnPressed, this, guardedSlot([this] { onSynonymSearchClicked(); }));
    // clicked fires only for the button the user presses, whereas toggled would also fire for the
    // one being switched off. The caption is read after setMode because it comes from the lookup
    // object.
    connect(synonymButton, &QRadioButton::clicked, this, guardedSlot([this](auto &&...) {
        m_synonyms.setMode(SynonymLookup::Mode::Synonym);
        synonymSearchButton->setText(m_synonyms.buttonCaption());
    }));
    connect(antonymButton, &QRadioButton::clicked, this, guardedSlot([this](auto &&...) {
        m_synonyms.setMode(SynonymLookup::Mode::Antonym);
        synonymSearchButton->setText(m_synonyms.buttonCaption());
    }));
    connect(synonymList, &QListView::doubleClicked, this,
        guardedSlot([this](auto &&...) { copyRow(selectedRow(synonymList)); }));
    connect(xiehouyuSearchButton, &QPushButton::clicked, this,
        guardedSlot([this](auto &&...) { onXiehouyuSearchClicked(); }));
    connect(xiehouyuEdit, &QLineEdit::returnPressed, this, guardedSlot([this] { onXiehouyuSearchClicked(); }));
    connect(xiehouyuList, &QListView::doubleClicked, this,
        guardedSlot([this](auto &&...) { copyRow(selectedRow(xiehouyuList)); }));
}

void OtherLookupWindow::buildTranslationControls()
{
    glossaryChoice
        = choiceList(this, "glossaryChoice", translationGlossaries(), kDefaultGlossary, QRect(108, 318, 114, 24));
    sourceLanguageChoice = choiceList(
        this, "sourceLanguageChoice", translationLanguages(true), kDefaultSource, QRect(108, 352, 114, 24));
    targetLanguageChoice = choiceList(
        this, "targetLanguageChoice", translationLanguages(false), kDefaultTarget, QRect(108, 386, 114, 24));

    sourceTextEdit = new QPlainTextEdit(this);
    sourceTextEdit->setObjectName(QStringLiteral("sourceTextEdit"));
    // The insets leave room for the frame and its title: 220 × 188 at (238, 300) becomes 204 × 166
    // at (246, 314).
    sourceTextEdit->setGeometry(kSourceFrame.adjusted(8, 14, -8, -8));
    // The text edit handles its own key presses, so the window sees Enter only by filtering the
    // edit's events.
    sourceTextEdit->installEventFilter(this);
    translationTextEdit = new QPlainTextEdit(this);
    translationTextEdit->setObjectName(QStringLiteral("translationTextEdit"));
    translationTextEdit->setGeometry(kTargetFrame.adjusted(8, 14, -8, -8));

    translateButton = new QPushButton(QStringLiteral("翻译"), this);
    translateButton->setObjectName(QStringLiteral("translateButton"));
    translateButton->setGeometry(30, 436, 94, 26);
    clearButton = new QPushButton(QStringLiteral("清除"), this);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearButton->setGeometry(136, 436, 94, 26);

    connect(translateButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { onTranslateClicked(); }));
    connect(clearButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { onClearClicked(); }));
    // Clearing the text from code also emits textChanged, so the button's state is worked out
    // again after onClearClicked as well.
    connect(sourceTextEdit, &QPlainTextEdit::textChanged, this,
        [this] { translateButton->setEnabled(TranslationForm::translateEnabled(sourceTextEdit->toPlainText())); });
}

void OtherLookupWindow::onSynonymSearchClicked()
{
    // Without an answer the previous one stays in the field; an answer that is an empty string
    // would clear it.
    if (const std::optional<QString> answer = m_synonyms.lookup(synonymEdit->text()))
        synonymAnswerEdit->setText(*answer);
}

void OtherLookupWindow::onXiehouyuSearchClicked()
{
    // Contains is the fallback, so only the other two buttons need testing.
    const Match match = xiehouyuPrefixButton->isChecked() ? Match::Prefix
        : xiehouyuSuffixButton->isChecked()               ? Match::Suffix
                                                          : Match::Contains;
    m_xiehouyu.find(xiehouyuEdit->text(), match);
}

void OtherLookupWindow::onTranslateClicked()
{
    // The request lets events through, so the window may close meanwhile.
    const QPointer<OtherLookupWindow> self(this);
    // The indexes go in the order glossary, source language, target language. The two language
    // lists are built with different arguments, so an index is meaningful only for its own list.
    const std::optional<QString> text = m_translation->translate(sourceTextEdit->toPlainText(),
        {glossaryChoice->currentIndex(), sourceLanguageChoice->currentIndex(), targetLanguageChoice->currentIndex()});
    // self is tested first because translationTextEdit is a member and must not be touched once
    // the window is gone. No text leaves the old translation in place. The replacement works on a
    // copy, since text is const: "a\r\nb" is shown as "a\nb", and a lone "\r" stays.
    if (self && text)
        translationTextEdit->setPlainText(QString(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void OtherLookupWindow::onClearClicked()
{
    sourceTextEdit->clear();
    translationTextEdit->clear();
}

void OtherLookupWindow::closeEvent(QCloseEvent *event)
{
    // Cancelled before the base class handles the close, so a request under way does not go on
    // behind a hidden window.
    m_translation->cancel();
    LookupFrame::closeEvent(event);
}

// Enter in the source pane translates the text as it stands, then the line
// break goes in.
bool OtherLookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sourceTextEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter. The key press is
        // not consumed here; the base class's result decides whether the edit receives it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            guarded([this] { onTranslateClicked(); });
    }
    return LookupFrame::eventFilter(watched, event);
}

} // namespace mirulan::ui
