#include "OtherLookupWindow.h"

#include "Artwork.h"
#include "BackgroundHttp.h"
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
const QRect kXhyFrame(348, 40, 330, 236);
const QRect kXhyOptions(358, 84, 310, 40);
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

QModelIndex selectedRow(const QListView *list)
{
    const QModelIndex current = list->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current : QModelIndex();
}

QComboBox *choiceList(QWidget *parent, const char *name, const QList<CodedChoice> &choices, int selected,
                      const QRect &where)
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

OtherLookupWindow::OtherLookupWindow(std::unique_ptr<TranslationHttp> http, const QString &host, QWidget *parent)
    : LookupFrame({QStringLiteral("近义词、反义词、歇后语查询"), QString()}, parent),
      m_http(http ? std::move(http) : std::make_unique<BackgroundHttp>()),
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
    m_backgroundPainted = true;
    setBackground(lookupBackground(windowTitle(), {
                                                      {kSynonymFrame, QStringLiteral("近义词、反义词"), true},
                                                      {kXhyFrame, QStringLiteral("歇后语"), true},
                                                      {kXhyOptions, QStringLiteral("选项"), true},
                                                      {kTranslateFrame, QStringLiteral("在线翻译"), true},
                                                      {kTranslateOptions, QStringLiteral("选项"), true},
                                                      {QRect(38, 318, 70, 24), QStringLiteral("翻译主题:")},
                                                      {QRect(38, 352, 70, 24), QStringLiteral("原文语言:")},
                                                      {QRect(38, 386, 70, 24), QStringLiteral("译文语言:")},
                                                      {kSourceFrame, QStringLiteral("原文"), true},
                                                      {kTargetFrame, QStringLiteral("译文"), true},
                                                      {kOnlineNote, QStringLiteral("（此功能需在线使用）")},
                                                  }));
}

void OtherLookupWindow::buildControls()
{
    background()->setObjectName(QStringLiteral("Image1"));
    closeButton()->setObjectName(QStringLiteral("SpeedButton1"));

    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    tongyi = new QLineEdit(this);
    tongyi->setObjectName(QStringLiteral("tongyi"));
    tongyi->setGeometry(30, 56, 150, 24);
    jyc_search = new QPushButton(m_synonyms.buttonCaption(), this);
    jyc_search->setObjectName(QStringLiteral("jyc_search"));
    jyc_search->setGeometry(188, 56, 90, 24);

    fy = new QRadioButton(QStringLiteral("反义词"), this);
    fy->setObjectName(QStringLiteral("fy"));
    fy->setGeometry(30, 86, 80, 22);
    fy->setChecked(true);
    jy = new QRadioButton(QStringLiteral("近义词"), this);
    jy->setObjectName(QStringLiteral("jy"));
    jy->setGeometry(112, 86, 80, 22);
    auto *modes = new QButtonGroup(this);
    modes->addButton(fy);
    modes->addButton(jy);

    TntEdit2 = new QLineEdit(this);
    TntEdit2->setObjectName(QStringLiteral("TntEdit2"));
    TntEdit2->setGeometry(30, 114, 298, 24);

    ListBox1 = rowList(this, "ListBox1", QStringLiteral("双击复制近反义词"), QRect(30, 146, 298, 122));
    ListBox1->setModel(m_synonyms.model());

    xhy = new QLineEdit(this);
    xhy->setObjectName(QStringLiteral("xhy"));
    xhy->setGeometry(358, 56, 236, 24);
    xiehouyu = new QPushButton(QStringLiteral("查"), this);
    xiehouyu->setObjectName(QStringLiteral("xiehouyu"));
    xiehouyu->setGeometry(602, 56, 66, 24);

    xhy_mh = new QRadioButton(QStringLiteral("模糊"), this);
    xhy_sw = new QRadioButton(QStringLiteral("首位相符"), this);
    xhy_mw = new QRadioButton(QStringLiteral("末尾相符"), this);
    auto *matches = new QButtonGroup(this);
    const int matchX[] = {370, 452, 560};
    int i = 0;
    for (QRadioButton *r : {xhy_mh, xhy_sw, xhy_mw}) {
        r->setGeometry(matchX[i++], kXhyOptions.top() + 14, 100, 22);
        matches->addButton(r);
    }
    xhy_mh->setObjectName(QStringLiteral("xhy_mh"));
    xhy_sw->setObjectName(QStringLiteral("xhy_sw"));
    xhy_mw->setObjectName(QStringLiteral("xhy_mw"));
    xhy_mh->setChecked(true);

    xhylist = rowList(this, "xhylist", QStringLiteral("双击复制歇后语"), QRect(358, 132, 310, 136));
    xhylist->setModel(m_xiehouyu.model());

    connect(jyc_search, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { jyc_searchClick(); }));
    connect(tongyi, &QLineEdit::returnPressed, this, guardedSlot([this] { jyc_searchClick(); }));
    connect(jy, &QRadioButton::clicked, this, guardedSlot([this](auto &&...) {
                m_synonyms.setMode(SynonymLookup::Mode::Synonym);
                jyc_search->setText(m_synonyms.buttonCaption());
            }));
    connect(fy, &QRadioButton::clicked, this, guardedSlot([this](auto &&...) {
                m_synonyms.setMode(SynonymLookup::Mode::Antonym);
                jyc_search->setText(m_synonyms.buttonCaption());
            }));
    connect(ListBox1, &QListView::doubleClicked, this, guardedSlot([this](auto &&...) { copyRow(selectedRow(ListBox1)); }));
    connect(xiehouyu, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { xiehouyuClick(); }));
    connect(xhy, &QLineEdit::returnPressed, this, guardedSlot([this] { xiehouyuClick(); }));
    connect(xhylist, &QListView::doubleClicked, this, guardedSlot([this](auto &&...) { copyRow(selectedRow(xhylist)); }));
}

void OtherLookupWindow::buildTranslationControls()
{
    wl_glossary = choiceList(this, "wl_glossary", translationGlossaries(), kDefaultGlossary, QRect(108, 318, 114, 24));
    wl_srclang = choiceList(this, "wl_srclang", translationLanguages(true), kDefaultSource, QRect(108, 352, 114, 24));
    wl_trglang = choiceList(this, "wl_trglang", translationLanguages(false), kDefaultTarget, QRect(108, 386, 114, 24));

    yuan = new QPlainTextEdit(this);
    yuan->setObjectName(QStringLiteral("yuan"));
    yuan->setGeometry(kSourceFrame.adjusted(8, 14, -8, -8));
    yuan->installEventFilter(this);
    ye = new QPlainTextEdit(this);
    ye->setObjectName(QStringLiteral("ye"));
    ye->setGeometry(kTargetFrame.adjusted(8, 14, -8, -8));

    tran = new QPushButton(QStringLiteral("翻译"), this);
    tran->setObjectName(QStringLiteral("tran"));
    tran->setGeometry(30, 436, 94, 26);
    TntSpeedButton1 = new QPushButton(QStringLiteral("清除"), this);
    TntSpeedButton1->setObjectName(QStringLiteral("TntSpeedButton1"));
    TntSpeedButton1->setGeometry(136, 436, 94, 26);

    connect(tran, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { tranClick(); }));
    connect(TntSpeedButton1, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { TntSpeedButton1Click(); }));
    connect(yuan, &QPlainTextEdit::textChanged, this,
            [this] { tran->setEnabled(TranslationForm::translateEnabled(yuan->toPlainText())); });
}

void OtherLookupWindow::jyc_searchClick()
{
    if (const std::optional<QString> answer = m_synonyms.lookup(tongyi->text()))
        TntEdit2->setText(*answer);
}

void OtherLookupWindow::xiehouyuClick()
{
    const Match match = xhy_sw->isChecked() ? Match::Prefix : xhy_mw->isChecked() ? Match::Suffix : Match::Contains;
    m_xiehouyu.find(xhy->text(), match);
}

void OtherLookupWindow::tranClick()
{
    // The request lets events through, so the window may close meanwhile.
    const QPointer<OtherLookupWindow> self(this);
    const std::optional<QString> text = m_translation->translate(
        yuan->toPlainText(), {wl_glossary->currentIndex(), wl_srclang->currentIndex(), wl_trglang->currentIndex()});
    if (self && text)
        ye->setPlainText(QString(*text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void OtherLookupWindow::TntSpeedButton1Click()
{
    yuan->clear();
    ye->clear();
}

void OtherLookupWindow::closeEvent(QCloseEvent *event)
{
    m_translation->cancel();
    LookupFrame::closeEvent(event);
}

// Enter in the source pane translates the text as it stands, then the line
// break goes in.
bool OtherLookupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == yuan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            guarded([this] { tranClick(); });
    }
    return LookupFrame::eventFilter(watched, event);
}

} // namespace mirulan::ui
