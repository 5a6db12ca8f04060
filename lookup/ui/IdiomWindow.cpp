#include "IdiomWindow.h"

#include "AdvancedSearchWindow.h"
#include "Artwork.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "Help.h"
#include "Modal.h"
#include "PaneLogic.h"
#include "ReadAloud.h"
#include "ReadAloudButton.h"
#include "SettingsFile.h"
#include "WindowDrag.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace mirulan::ui {

namespace {

// Where the controls sit on the 695 × 504 background.
const QRect kInputCaption(20, 46, 70, 26);
const QRect kModeFrame(20, 84, 410, 42);
const QRect kListFrame(20, 138, 410, 324);
const QRect kPaneFrame(440, 46, 238, 416);
const QRect kCountCaption(20, 470, 70, 24);

QToolButton *flatButton(QWidget *parent, const QRect &where)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setGeometry(where);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

Tchengyu::Tchengyu(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Tchengyu"));
    setWindowTitle(QStringLiteral("成语查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kLookupWidth, kLookupHeight);
    buildControls();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The voice comes first: without it the window does not open.
    m_readAloud = new ReadAloud(PaneKind::Idiom, createVoice(), [this] { return chengyu_edit1->text(); }, this);
    m_readAloud->connectAtCreation();
    wireReadAloudButton(ld, m_readAloud);

    // FormCreate: a bad font setting is reported and the window still opens.
    // The query is not opened.
    guarded([this] { cyjs->applyFontSettings(SettingsFile::program()); });
}

Tchengyu::~Tchengyu()
{
    letGoOfAdvancedSearch();
    // Destroying the window silences its voice.
    if (m_readAloud)
        m_readAloud->stop();
}

Tchengyu *Tchengyu::create()
{
    Tchengyu *window = nullptr;
    guarded([&window] { window = new Tchengyu; });
    return window;
}

void Tchengyu::buildControls()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kLookupWidth, kLookupHeight);
    Image1->setPixmap(lookupBackground(windowTitle(), {
                                                          {kInputCaption, QStringLiteral("输入成语：")},
                                                          {kModeFrame, QStringLiteral("查询方式"), true},
                                                          {kListFrame, QStringLiteral("成语列表"), true},
                                                          {kPaneFrame, QStringLiteral("成语解释"), true},
                                                          {kCountCaption, QStringLiteral("成语数：")},
                                                      }));
    WindowDrag::install(Image1);

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    SpeedButton1 = flatButton(this, QRect(636, 6, 24, 22));
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("?"));
    SpeedButton1->setToolTip(QStringLiteral("帮助"));
    cy_btn_exit = flatButton(this, QRect(662, 6, 24, 22));
    cy_btn_exit->setObjectName(QStringLiteral("cy_btn_exit"));
    cy_btn_exit->setText(QStringLiteral("×"));
    cy_btn_exit->setToolTip(QStringLiteral(" 关闭"));
    for (QToolButton *b : {cy_btn_exit, SpeedButton1}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::white);
        b->setPalette(p);
    }

    chengyu_edit1 = new QLineEdit(this);
    chengyu_edit1->setObjectName(QStringLiteral("chengyu_edit1"));
    chengyu_edit1->setGeometry(92, 46, 256, 26);

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    word_opn_sw = new QRadioButton(QStringLiteral("首位相符"), this);
    word_opn_mw = new QRadioButton(QStringLiteral("末尾相符"), this);
    word_opn_jq = new QRadioButton(QStringLiteral("精确查询"), this);
    word_opn_mh = new QRadioButton(QStringLiteral("模糊查询"), this);
    auto *modes = new QButtonGroup(this);
    const int modeX[] = {30, 130, 230, 330};
    int i = 0;
    for (QRadioButton *r : {word_opn_sw, word_opn_mw, word_opn_jq, word_opn_mh}) {
        r->setGeometry(modeX[i++], kModeFrame.top() + 12, 96, 22);
        modes->addButton(r);
    }
    word_opn_sw->setObjectName(QStringLiteral("word_opn_sw"));
    word_opn_mw->setObjectName(QStringLiteral("word_opn_mw"));
    word_opn_jq->setObjectName(QStringLiteral("word_opn_jq"));
    word_opn_mh->setObjectName(QStringLiteral("word_opn_mh"));
    word_opn_sw->setChecked(true);

    chylist = new QListView(this);
    chylist->setObjectName(QStringLiteral("chylist"));
    chylist->setGeometry(kListFrame.adjusted(8, 12, -8, -8));
    chylist->setFrameShape(QFrame::NoFrame);
    chylist->setModel(m_search.model());
    // Three columns: items run down a column, then on to the next one.
    chylist->setFlow(QListView::TopToBottom);
    chylist->setWrapping(true);
    chylist->setResizeMode(QListView::Adjust);
    chylist->setUniformItemSizes(true);
    chylist->setLayoutMode(QListView::Batched);
    chylist->setSelectionMode(QAbstractItemView::SingleSelection);
    chylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chylist->setGridSize(QSize((chylist->width() - 2) / 3, 20));

    cy_count = new QLabel(this);
    cy_count->setObjectName(QStringLiteral("cy_count"));
    cy_count->setGeometry(90, 470, 120, 24);
    cy_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    SpeedButton2 = new QPushButton(QStringLiteral("高级搜索"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("高级搜索"));
    SpeedButton2->setGeometry(340, 470, 90, 26);

    cyjs = new ExplanationPane(PaneKind::Idiom, this);
    cyjs->setObjectName(QStringLiteral("cyjs"));
    cyjs->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));

    ld = new QPushButton(QStringLiteral("朗读"), this);
    ld->setObjectName(QStringLiteral("ld"));
    ld->setGeometry(440, 470, 60, 26);
    zhuyin = new QPushButton(QStringLiteral("注音"), this);
    zhuyin->setObjectName(QStringLiteral("zhuyin"));
    zhuyin->setGeometry(506, 470, 60, 26);
    fd = flatButton(this, QRect(590, 470, 28, 26));
    fd->setObjectName(QStringLiteral("fd"));
    fd->setIcon(zoomIcon(QLatin1Char('+')));
    hy = flatButton(this, QRect(620, 470, 28, 26));
    hy->setObjectName(QStringLiteral("hy"));
    hy->setIcon(zoomIcon(QLatin1Char('=')));
    sx = flatButton(this, QRect(650, 470, 28, 26));
    sx->setObjectName(QStringLiteral("sx"));
    sx->setIcon(zoomIcon(QLatin1Char('-')));

    setTabOrder(chengyu_edit1, search);
    setTabOrder(search, word_opn_sw);
    setTabOrder(word_opn_sw, chylist);
    setTabOrder(chylist, cyjs);
    chengyu_edit1->setFocus();

    cyjs->setHooks({
        [this](const QString &text) { chengyu_edit1->setText(text); },
        [this] { word_opn_sw->setChecked(true); },
        [this] { searchClick(); },
        [this] { ldClick(); },
    });

    connect(search, &QPushButton::clicked, this, [this] { guarded([this] { searchClick(); }); });
    connect(chengyu_edit1, &QLineEdit::returnPressed, this, [this] { guarded([this] { searchClick(); }); });
    connect(chylist, &QListView::clicked, this, [this] { guarded([this] { chylistClick(); }); });
    connect(chylist->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { guarded([this] { chylistClick(); }); });
    connect(cy_btn_exit, &QToolButton::clicked, this, [this] { guarded([this] { cy_btn_exitClick(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
    connect(zhuyin, &QPushButton::clicked, this, [this] { guarded([this] { cyjs->zhuyinClick(); }); });
    connect(fd, &QToolButton::clicked, this, [this] { guarded([this] { cyjs->fdClick(); }); });
    connect(hy, &QToolButton::clicked, this, [this] { guarded([this] { cyjs->hyClick(); }); });
    connect(sx, &QToolButton::clicked, this, [this] { guarded([this] { cyjs->sxClick(); }); });
}

Match Tchengyu::matchMode() const
{
    if (word_opn_jq->isChecked())
        return Match::Exact;
    if (word_opn_mw->isChecked())
        return Match::Suffix;
    if (word_opn_mh->isChecked())
        return Match::Contains;
    return Match::Prefix;
}

IdiomCondition Tchengyu::condition() const
{
    return {chengyu_edit1->text(), matchMode()};
}

void Tchengyu::searchClick()
{
    m_search.searchClick(chengyu_edit1->text(), matchMode());
    cy_count->setText(m_search.countText());
}

void Tchengyu::chylistClick()
{
    const QModelIndex current = chylist->currentIndex();
    if (!current.isValid() || !chylist->selectionModel()->isSelected(current))
        return;
    const QString text = m_search.entryText(current.data().toString());
    cyjs->clear();
    cyjs->showEntry(text);
}

void Tchengyu::ldClick()
{
    m_readAloud->ldClick();
}

void Tchengyu::cy_btn_exitClick()
{
    m_search.close();
    close();
}

void Tchengyu::SpeedButton1Click()
{
    ShowHelpTopic(this, QStringLiteral("help.chm::/成语查询.htm"));
}

void Tchengyu::SpeedButton2Click()
{
    letGoOfAdvancedSearch();
    auto *window = new Tgjss; // owned by the application: stays hidden after closing
    m_advanced = window;
    window->attach(this);
    const QString input = chengyu_edit1->text();
    if (!input.isEmpty())
        window->offerCondition(characterAt(input, 0).toString());
    showModal(window);
}

void Tchengyu::letGoOfAdvancedSearch()
{
    if (m_advanced)
        m_advanced->detach();
    m_advanced = nullptr;
}

void Tchengyu::closeEvent(QCloseEvent *event)
{
    // A run of the advanced search on this window ends before the window goes.
    if (m_advanced) {
        m_advanced->detach();
        m_advanced->close();
    }
    event->accept();
}

} // namespace mirulan::ui
