#include "CharacterWindow.h"

#include "Artwork.h"
#include "CurrentWindows.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "ReadAloud.h"
#include "ReadAloudButton.h"
#include "SettingsFile.h"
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

QToolButton *flatButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setText(caption);
    button->setGeometry(geometry);
    button->setFont(QFont(QStringLiteral("宋体"), 10));
    return button;
}

QLineEdit *codeField(QWidget *parent, const char *name, int y)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFrame(false);
    edit->setGeometry(kCodes.left() + 50, y, kCodes.width() - 62, 22);
    return edit;
}

} // namespace

CharacterWindow::CharacterWindow(QWidget *parent) : LookupFrame({QStringLiteral("单字查询"), QStringLiteral("单字查询")}, parent)
{
    buildControls();
    guarded([this] { TntFormCreate(); });
}

CharacterWindow::~CharacterWindow() = default;

void CharacterWindow::buildControls()
{
    const int captionY = kCodes.top() + 16;
    TntImage1 = background();
    TntImage1->setObjectName(QStringLiteral("TntImage1"));
    setBackground(lookupBackground(
        QStringLiteral("单字查询"),
        {{QRect(18, kInput.top(), 42, kInput.height()), QStringLiteral("查字")},
         {kOptions, QStringLiteral("选项"), true},
         {kActions, QStringLiteral("操作"), true},
         {kCodes, QStringLiteral("编码"), true},
         {QRect(kCodes.left() + 12, captionY, 36, 22), QStringLiteral("部首")},
         {QRect(kCodes.left() + 12, captionY + 28, 36, 22), QStringLiteral("笔画")},
         {QRect(kCodes.left() + 12, captionY + 56, 36, 22), QStringLiteral("五笔")},
         {QRect(kCodes.left() + 12, captionY + 84, 36, 22), QStringLiteral("笔顺")},
         {QRect(kPane.left(), kPane.top() - 24, 60, 22), QStringLiteral("字义")}}));
    TntSpeedButton5 = closeButton();
    TntSpeedButton5->setObjectName(QStringLiteral("TntSpeedButton5"));
    SpeedButton2 = helpButton();
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));

    singer_edit_zi = new QLineEdit(this);
    singer_edit_zi->setObjectName(QStringLiteral("singer_edit_zi"));
    singer_edit_zi->setFont(QFont(QStringLiteral("宋体"), 12));
    singer_edit_zi->setGeometry(kInput);
    singer_btn_search = flatButton(this, "singer_btn_search", QStringLiteral("查字"),
                                   QRect(kInput.right() + 8, kInput.top(), 56, kInput.height()));

    const int toolsX = kPane.left();
    ld = flatButton(this, "ld", kReadCaption, QRect(toolsX + 250, kInput.top(), 56, kInput.height()));
    zhuyin = flatButton(this, "zhuyin", QStringLiteral("注音"), QRect(toolsX + 310, kInput.top(), 56, kInput.height()));
    fd = flatButton(this, "fd", QString(), QRect(toolsX + 390, kInput.top(), 28, kInput.height()));
    SpeedButton1 = flatButton(this, "SpeedButton1", QString(), QRect(toolsX + 422, kInput.top(), 28, kInput.height()));
    sx = flatButton(this, "sx", QString(), QRect(toolsX + 454, kInput.top(), 28, kInput.height()));
    fd->setIcon(zoomIcon(QLatin1Char('+')));
    SpeedButton1->setIcon(zoomIcon(QLatin1Char('=')));
    sx->setIcon(zoomIcon(QLatin1Char('-')));

    pycz = flatButton(this, "pycz", QStringLiteral("拼音查字"), QRect(kOptions.left() + 25, kOptions.top() + 18, 100, 28));
    bscz = flatButton(this, "bscz", QStringLiteral("部首查字"), QRect(kOptions.left() + 25, kOptions.top() + 54, 100, 28));
    xgcy = flatButton(this, "xgcy", QStringLiteral("相关词语"), QRect(kActions.left() + 25, kActions.top() + 18, 100, 28));
    xgchy = flatButton(this, "xgchy", QStringLiteral("相关成语"), QRect(kActions.left() + 25, kActions.top() + 54, 100, 28));

    bs = codeField(this, "bs", captionY);
    bh = codeField(this, "bh", captionY + 28);
    wb = codeField(this, "wb", captionY + 56);
    wb->setToolTip(QStringLiteral("86版本的五笔字型"));
    bsh = new QPlainTextEdit(this);
    bsh->setObjectName(QStringLiteral("bsh"));
    bsh->setFrameShape(QFrame::NoFrame);
    bsh->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bsh->setToolTip(QStringLiteral("点为捺，提为横"));
    bsh->setGeometry(kCodes.left() + 50, captionY + 84, kCodes.width() - 62, kCodes.bottom() - captionY - 92);

    dzjs = new ExplanationPane(PaneKind::Character, this);
    dzjs->setObjectName(QStringLiteral("dzjs"));
    dzjs->setGeometry(kPane);

    m_readAloud = new ReadAloud(PaneKind::Character, createVoice(), [this] { return singer_edit_zi->text(); }, this);
    // The rate of the latest character window creation, before every press.
    connect(ld, &QToolButton::clicked, this, [this] { m_readAloud->setRate(readingRate()); });
    wireReadAloudButton(ld, m_readAloud);

    dzjs->setHooks({[this](const QString &text) { singer_edit_zi->setText(text); }, {},
        [this] { singer_btn_search->click(); }, [this] { ld->click(); }, {}});

    connect(singer_btn_search, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { singer_btn_searchClick(); }));
    connect(singer_edit_zi, &QLineEdit::returnPressed, this, guardedSlot([this](auto &&...) { singer_btn_search->click(); }));
    connect(zhuyin, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { dzjs->annotate(); }));
    connect(fd, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { dzjs->enlarge(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { dzjs->restoreSize(); }));
    connect(sx, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { dzjs->shrink(); }));
    connect(pycz, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { pyczClick(); }));
    connect(bscz, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { bsczClick(); }));
    connect(xgcy, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { xgcyClick(); }));
    connect(xgchy, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { xgchyClick(); }));

    setTabOrder(singer_edit_zi, singer_btn_search);
    singer_edit_zi->setFocus();
}

void CharacterWindow::TntFormCreate()
{
    loadCharacterLists();
    m_readAloud->setRate(loadReadingRate());
    m_readAloud->connectAtCreation(); // sets the rate, which connects the voice
    dzjs->applyFontSettings(SettingsFile::program());
}

void CharacterWindow::presetAndSearch(const QString &character)
{
    singer_edit_zi->setText(character);
    singer_btn_search->click();
}

void CharacterWindow::singer_btn_searchClick()
{
    showView(m_search.search(singer_edit_zi->text()));
}

void CharacterWindow::showView(CharacterSearch::Outcome outcome)
{
    const CharacterView &view = m_search.view();
    switch (outcome) {
    case CharacterSearch::Outcome::EmptyInput:
    case CharacterSearch::Outcome::NotOneCharacter:
        return;
    case CharacterSearch::Outcome::Found:
        dzjs->showEntry(view.pane);
        break;
    case CharacterSearch::Outcome::NotFound:
    case CharacterSearch::Outcome::Failed:
        dzjs->setPlainText(view.pane);
        break;
    }
    bs->setText(view.radical);
    bh->setText(view.strokes);
    wb->setText(view.wubi);
    bsh->setPlainText(view.strokeOrder);
}

void CharacterWindow::pyczClick()
{
    windows().open(WindowClass::Pinyin);
}

void CharacterWindow::bsczClick()
{
    windows().open(WindowClass::Radical);
}

void CharacterWindow::xgcyClick()
{
    openRelated(WindowClass::Word);
}

void CharacterWindow::xgchyClick()
{
    openRelated(WindowClass::Idiom);
}

// A fresh word or idiom window searches for what the input holds.
void CharacterWindow::openRelated(WindowClass windowClass)
{
    if (!acceptRelatedInput(singer_edit_zi->text()))
        return;
    windows().open(windowClass, singer_edit_zi->text());
}

} // namespace mirulan::ui
