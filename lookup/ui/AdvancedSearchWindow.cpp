/*
 * Presents the choices of an idiom pattern search and passes them to AdvancedSearch, which does
 * the searching. The mode and range buttons are read when a search starts, in takeButtons(), while
 * the start field is kept in step with the logic as either side changes it. Progress and the
 * request to close come back from the logic as signals. attach() lends it the idiom window's
 * lookup and condition, and detach() ends that link.
 */
#include "AdvancedSearchWindow.h"

#include "Guard.h"
#include "IdiomWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QValidator>

namespace mirulan::ui {

namespace {

// The start field takes one Chinese character: two bytes in GBK.
class StartValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Answers Invalid, not Intermediate, for text that does not fit, so the line edit refuses the
    // keystroke and the old text stays.
    State validate(QString &input, int &) const override
    {
        return AdvancedSearch::startFits(input) ? Acceptable : Invalid;
    }
};

} // namespace

AdvancedSearchWindow::AdvancedSearchWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("AdvancedSearchWindow"));
    setWindowTitle(QStringLiteral("高级搜索"));
    setFixedSize(346, 313);
    buildControls();
    // Without a screen the window stays where the system puts it. With an available area of 1920 ×
    // 1040 at the origin, the centre (959, 519) less the window's own (172, 156) gives (787, 363).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

AdvancedSearchWindow::~AdvancedSearchWindow() = default;

void AdvancedSearchWindow::buildControls()
{
    patternGroup = new QGroupBox(QStringLiteral("特殊格式"), this);
    patternGroup->setObjectName(QStringLiteral("patternGroup"));
    patternGroup->setGeometry(12, 10, 322, 130);
    aabbButton = new QRadioButton(QStringLiteral("AABB式"), patternGroup);
    abcbButton = new QRadioButton(QStringLiteral("ABCB式"), patternGroup);
    abacButton = new QRadioButton(QStringLiteral("ABAC式"), patternGroup);
    aabcButton = new QRadioButton(QStringLiteral("AABC式"), patternGroup);
    abccButton = new QRadioButton(QStringLiteral("ABCC式"), patternGroup);
    chainButton = new QRadioButton(QStringLiteral("成语接龙"), patternGroup);
    auto *modes = new QButtonGroup(this);
    const QList<QRadioButton *> modeButtons{aabbButton, abcbButton, abacButton, aabcButton, abccButton, chainButton};
    const char *modeNames[] = {"aabbButton", "abcbButton", "abacButton", "aabcButton", "abccButton", "chainButton"};
    for (int i = 0; i < modeButtons.size(); ++i) {
        modeButtons[i]->setObjectName(QLatin1String(modeNames[i]));
        // Three buttons to a row: chainButton, i = 5, is in column 2 of row 1, so at x = 14 + 200
        // = 214 and y = 24 + 34 = 58.
        modeButtons[i]->setGeometry(14 + (i % 3) * 100, 24 + (i / 3) * 34, 96, 24);
        modes->addButton(modeButtons[i]);
    }
    aabbButton->setChecked(true);
    chainStartCaption = new QLabel(QStringLiteral("首字"), patternGroup);
    chainStartCaption->setObjectName(QStringLiteral("chainStartCaption"));
    chainStartCaption->setGeometry(14, 96, 36, 24);
    chainStartEdit = new QLineEdit(patternGroup);
    chainStartEdit->setObjectName(QStringLiteral("chainStartEdit"));
    chainStartEdit->setGeometry(52, 96, 48, 24);
    chainStartEdit->setValidator(new StartValidator(chainStartEdit));
    // A line edit has no signal for a click, so eventFilter() watches for the mouse press that
    // selects the chain mode.
    chainStartEdit->installEventFilter(this);
    progressBar = new QProgressBar(patternGroup);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(114, 98, 194, 20);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->hide();

    rangeGroup = new QGroupBox(QStringLiteral("搜索范围"), this);
    rangeGroup->setObjectName(QStringLiteral("rangeGroup"));
    rangeGroup->setGeometry(12, 150, 322, 96);
    patternOnlyButton = new QRadioButton(QStringLiteral("查找符合格式的成语"), rangeGroup);
    patternOnlyButton->setObjectName(QStringLiteral("patternOnlyButton"));
    patternOnlyButton->setGeometry(14, 24, 290, 24);
    patternAndConditionButton = new QRadioButton(QStringLiteral("查找符合格式+条件的成语"), rangeGroup);
    patternAndConditionButton->setObjectName(QStringLiteral("patternAndConditionButton"));
    patternAndConditionButton->setGeometry(14, 58, 290, 24);
    // A second group keeps the range choice independent of the mode choice.
    auto *ranges = new QButtonGroup(this);
    ranges->addButton(patternOnlyButton);
    ranges->addButton(patternAndConditionButton);
    patternOnlyButton->setChecked(true);
    // Enabled by offerCondition(), once there is a condition to combine with.
    patternAndConditionButton->setEnabled(false);

    searchButton = new QPushButton(QStringLiteral("搜索"), this);
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchButton->setGeometry(133, 262, 80, 30);

    connect(searchButton, &QPushButton::clicked, this, [this] { guarded([this] { onSearchClicked(); }); });
    // textEdited reports the user's typing only, not setText(), so the logic's own changes to the
    // field do not come back to it from here.
    connect(chainStartEdit, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.setStart(text); });
    // Equal text is not written again, since setText() would move the cursor to the end while the
    // user is typing.
    connect(&m_logic, &AdvancedSearch::startChanged, chainStartEdit, [this](const QString &start) {
        if (chainStartEdit->text() != start)
            chainStartEdit->setText(start);
    });
    connect(&m_logic, &AdvancedSearch::progressChanged, this, [this] {
        progressBar->setValue(m_logic.progress());
        progressBar->setVisible(m_logic.progressVisible());
    });
    // The way through close() also runs closeEvent(), which stops the logic.
    connect(&m_logic, &AdvancedSearch::closeRequested, this, &QWidget::close);
}

void AdvancedSearchWindow::attach(IdiomWindow *idiomWindow)
{
    // The condition is passed as a function, so the logic gets the idiom window's state at the
    // time it asks. Both arguments refer to idiomWindow without owning it, hence detach() before
    // that window is destroyed.
    m_logic.attach(&idiomWindow->lookup(), [idiomWindow] { return idiomWindow->condition(); });
}

void AdvancedSearchWindow::detach()
{
    m_logic.detach();
}

void AdvancedSearchWindow::offerCondition(const QString &firstCharacter)
{
    patternAndConditionButton->setEnabled(true);
    chainStartEdit->setText(firstCharacter);
    // setText() does not emit textEdited, so the logic has to be told here.
    m_logic.setStart(chainStartEdit->text());
}

void AdvancedSearchWindow::takeButtons()
{
    const std::pair<QRadioButton *, AdvancedMode> modes[] = {
        {aabbButton, AdvancedMode::Aabb},
        {abcbButton, AdvancedMode::Abcb},
        {abacButton, AdvancedMode::Abac},
        {aabcButton, AdvancedMode::Aabc},
        {abccButton, AdvancedMode::Abcc},
        {chainButton, AdvancedMode::Chain},
    };
    for (const auto &[button, mode] : modes) {
        if (button->isChecked())
            m_logic.setMode(mode);
    }
    // Reads one button only; the two exclude each other, so anything but the condition button
    // means the current query.
    m_logic.setRange(patternAndConditionButton->isChecked() ? SearchRange::IdiomCondition : SearchRange::CurrentQuery);
    m_logic.setStart(chainStartEdit->text());
}

void AdvancedSearchWindow::onSearchClicked()
{
    takeButtons();
    m_logic.search();
}

void AdvancedSearchWindow::onChainStartClicked()
{
    // setChecked() emits no clicked signal and no slot here listens to the mode buttons, so the
    // logic is told separately.
    chainButton->setChecked(true);
    m_logic.chooseChain();
}

bool AdvancedSearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == chainStartEdit && event->type() == QEvent::MouseButtonPress)
        onChainStartClicked();
    // The press is watched, not consumed: the base class returns false, and the field still gets
    // its focus and cursor.
    return QWidget::eventFilter(watched, event);
}

void AdvancedSearchWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; a run under way ends where it is.
    m_logic.stop();
    event->accept();
}

} // namespace mirulan::ui
