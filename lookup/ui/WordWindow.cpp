#include "WordWindow.h"

#include "Artwork.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "ReadAloud.h"
#include "ReadAloudButton.h"
#include "SettingsFile.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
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

Tword::Tword(QWidget *parent) : LookupFrame({QStringLiteral("词语查询"), QStringLiteral("词语查询")}, parent)
{
    setObjectName(QStringLiteral("Tword"));
    buildControls();

    // The voice comes first: without it the window does not open.
    m_readAloud = new ReadAloud(PaneKind::Word, createVoice(), [this] { return word_edit_ci->text(); }, this);
    m_readAloud->connectAtCreation();
    wireReadAloudButton(ld, m_readAloud);

    // FormCreate: a bad font setting is reported and the window still opens.
    guarded([this] { word_edit_jieshi->applyFontSettings(SettingsFile::program()); });
}

Tword::~Tword() = default;

void Tword::buildControls()
{
    Image1 = background();
    Image1->setObjectName(QStringLiteral("Image1"));
    setBackground(lookupBackground(windowTitle(), {
                                                          {kInputCaption, QStringLiteral("输入词语：")},
                                                          {kModeFrame, QStringLiteral("查询方式"), true},
                                                          {kListFrame, QStringLiteral("词语列表"), true},
                                                          {kPaneFrame, QStringLiteral("词语解释"), true},
                                                          {kCountCaption, QStringLiteral("词语数：")},
                                                      }));

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    SpeedButton2 = helpButton();
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = closeButton();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));

    word_edit_ci = new QLineEdit(this);
    word_edit_ci->setObjectName(QStringLiteral("word_edit_ci"));
    word_edit_ci->setGeometry(92, 46, 256, 26);
    word_edit_ci->setToolTip(QStringLiteral("请输入要查询的词语"));

    search = new QPushButton(QStringLiteral("查词"), this);
    search->setObjectName(QStringLiteral("search"));
    search->setGeometry(358, 46, 72, 26);

    word_opn_jq = new QRadioButton(QStringLiteral("精确"), this);
    word_opn_sw = new QRadioButton(QStringLiteral("首位相符"), this);
    word_opn_mw = new QRadioButton(QStringLiteral("末尾相符"), this);
    word_opn_mh = new QRadioButton(QStringLiteral("模糊"), this);
    auto *modes = new QButtonGroup(this);
    const int modeX[] = {34, 116, 222, 328};
    int i = 0;
    for (QRadioButton *r : {word_opn_jq, word_opn_sw, word_opn_mw, word_opn_mh}) {
        r->setGeometry(modeX[i++], kModeFrame.top() + 12, 100, 22);
        modes->addButton(r);
    }
    word_opn_jq->setObjectName(QStringLiteral("word_opn_jq"));
    word_opn_sw->setObjectName(QStringLiteral("word_opn_sw"));
    word_opn_mw->setObjectName(QStringLiteral("word_opn_mw"));
    word_opn_mh->setObjectName(QStringLiteral("word_opn_mh"));
    word_opn_sw->setChecked(true);

    cylist = new QListView(this);
    cylist->setObjectName(QStringLiteral("cylist"));
    cylist->setGeometry(kListFrame.adjusted(8, 12, -8, -8));
    cylist->setFrameShape(QFrame::NoFrame);
    cylist->setModel(m_search.model());
    // Three columns: items run down a column, then on to the next one.
    cylist->setFlow(QListView::TopToBottom);
    cylist->setWrapping(true);
    cylist->setResizeMode(QListView::Adjust);
    cylist->setUniformItemSizes(true);
    cylist->setLayoutMode(QListView::Batched);
    cylist->setSelectionMode(QAbstractItemView::SingleSelection);
    cylist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cylist->setGridSize(QSize((cylist->width() - 2) / 3, 20));

    word_count = new QLabel(this);
    word_count->setObjectName(QStringLiteral("word_count"));
    word_count->setGeometry(90, 470, 120, 24);

    word_edit_jieshi = new ExplanationPane(PaneKind::Word, this);
    word_edit_jieshi->setObjectName(QStringLiteral("word_edit_jieshi"));
    word_edit_jieshi->setGeometry(kPaneFrame.adjusted(8, 12, -8, -8));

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

    setTabOrder(word_edit_ci, search);
    setTabOrder(search, word_opn_jq);
    setTabOrder(word_opn_jq, cylist);
    setTabOrder(cylist, word_edit_jieshi);
    word_edit_ci->setFocus();

    word_edit_jieshi->setHooks({
        [this](const QString &text) { word_edit_ci->setText(text); },
        [this] { word_opn_sw->setChecked(true); },
        [this] { searchClick(); },
        [this] { ldClick(); },
    });

    connect(search, &QPushButton::clicked, this, [this] { guarded([this] { searchClick(); }); });
    connect(word_edit_ci, &QLineEdit::returnPressed, this, [this] { guarded([this] { searchClick(); }); });
    connect(cylist, &QListView::clicked, this, [this] { guarded([this] { cylistClick(); }); });
    connect(cylist->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { guarded([this] { cylistClick(); }); });
    connect(zhuyin, &QPushButton::clicked, this, [this] { guarded([this] { word_edit_jieshi->zhuyinClick(); }); });
    connect(fd, &QToolButton::clicked, this, [this] { guarded([this] { word_edit_jieshi->fdClick(); }); });
    connect(hy, &QToolButton::clicked, this, [this] { guarded([this] { word_edit_jieshi->hyClick(); }); });
    connect(sx, &QToolButton::clicked, this, [this] { guarded([this] { word_edit_jieshi->sxClick(); }); });
}

Match Tword::matchMode() const
{
    if (word_opn_jq->isChecked())
        return Match::Exact;
    if (word_opn_mw->isChecked())
        return Match::Suffix;
    if (word_opn_mh->isChecked())
        return Match::Contains;
    return Match::Prefix;
}

void Tword::presetAndSearch(const QString &text)
{
    word_edit_ci->setText(text);
    searchClick();
}

void Tword::searchClick()
{
    m_search.searchClick(word_edit_ci->text(), matchMode());
    word_count->setText(m_search.countText());
}

void Tword::cylistClick()
{
    const QModelIndex current = cylist->currentIndex();
    if (!current.isValid() || !cylist->selectionModel()->isSelected(current))
        return;
    const QString word = m_search.model()->words().value(current.row());
    word_edit_jieshi->clear();
    word_edit_jieshi->showEntry(m_search.entryText(word));
}

void Tword::ldClick()
{
    m_readAloud->ldClick();
}

void Tword::closeButtonClick()
{
    m_search.close();
    LookupFrame::closeButtonClick();
}

void Tword::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; its speech goes on to its end.
    event->accept();
}

} // namespace mirulan::ui
