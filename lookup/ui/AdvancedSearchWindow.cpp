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
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

AdvancedSearchWindow::~AdvancedSearchWindow() = default;

void AdvancedSearchWindow::buildControls()
{
    GroupBox1 = new QGroupBox(QStringLiteral("特殊格式"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 10, 322, 130);
    gs1 = new QRadioButton(QStringLiteral("AABB式"), GroupBox1);
    gs2 = new QRadioButton(QStringLiteral("ABCB式"), GroupBox1);
    gs3 = new QRadioButton(QStringLiteral("ABAC式"), GroupBox1);
    gs4 = new QRadioButton(QStringLiteral("AABC式"), GroupBox1);
    gs5 = new QRadioButton(QStringLiteral("ABCC式"), GroupBox1);
    gs7 = new QRadioButton(QStringLiteral("成语接龙"), GroupBox1);
    auto *modes = new QButtonGroup(this);
    const QList<QRadioButton *> modeButtons{gs1, gs2, gs3, gs4, gs5, gs7};
    const char *modeNames[] = {"gs1", "gs2", "gs3", "gs4", "gs5", "gs7"};
    for (int i = 0; i < modeButtons.size(); ++i) {
        modeButtons[i]->setObjectName(QLatin1String(modeNames[i]));
        modeButtons[i]->setGeometry(14 + (i % 3) * 100, 24 + (i / 3) * 34, 96, 24);
        modes->addButton(modeButtons[i]);
    }
    gs1->setChecked(true);
    Label1 = new QLabel(QStringLiteral("首字"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(14, 96, 36, 24);
    jl = new QLineEdit(GroupBox1);
    jl->setObjectName(QStringLiteral("jl"));
    jl->setGeometry(52, 96, 48, 24);
    jl->setValidator(new StartValidator(jl));
    jl->installEventFilter(this);
    jdt = new QProgressBar(GroupBox1);
    jdt->setObjectName(QStringLiteral("jdt"));
    jdt->setGeometry(114, 98, 194, 20);
    jdt->setRange(0, 100);
    jdt->setValue(0);
    jdt->hide();

    fanwei = new QGroupBox(QStringLiteral("搜索范围"), this);
    fanwei->setObjectName(QStringLiteral("fanwei"));
    fanwei->setGeometry(12, 150, 322, 96);
    fw1 = new QRadioButton(QStringLiteral("查找符合格式的成语"), fanwei);
    fw1->setObjectName(QStringLiteral("fw1"));
    fw1->setGeometry(14, 24, 290, 24);
    fw2 = new QRadioButton(QStringLiteral("查找符合格式+条件的成语"), fanwei);
    fw2->setObjectName(QStringLiteral("fw2"));
    fw2->setGeometry(14, 58, 290, 24);
    auto *ranges = new QButtonGroup(this);
    ranges->addButton(fw1);
    ranges->addButton(fw2);
    fw1->setChecked(true);
    fw2->setEnabled(false);

    SpeedButton1 = new QPushButton(QStringLiteral("搜索"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(133, 262, 80, 30);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(jl, &QLineEdit::textEdited, this, [this](const QString &text) { m_logic.setStart(text); });
    connect(&m_logic, &AdvancedSearch::startChanged, jl, [this](const QString &start) {
        if (jl->text() != start)
            jl->setText(start);
    });
    connect(&m_logic, &AdvancedSearch::progressChanged, this, [this] {
        jdt->setValue(m_logic.progress());
        jdt->setVisible(m_logic.progressVisible());
    });
    connect(&m_logic, &AdvancedSearch::closeRequested, this, &QWidget::close);
}

void AdvancedSearchWindow::attach(IdiomWindow *idiomWindow)
{
    m_logic.attach(&idiomWindow->lookup(), [idiomWindow] { return idiomWindow->condition(); });
}

void AdvancedSearchWindow::detach()
{
    m_logic.detach();
}

void AdvancedSearchWindow::offerCondition(const QString &firstCharacter)
{
    fw2->setEnabled(true);
    jl->setText(firstCharacter);
    m_logic.setStart(jl->text());
}

void AdvancedSearchWindow::takeButtons()
{
    const std::pair<QRadioButton *, AdvancedMode> modes[] = {
        {gs1, AdvancedMode::Aabb}, {gs2, AdvancedMode::Abcb}, {gs3, AdvancedMode::Abac},
        {gs4, AdvancedMode::Aabc}, {gs5, AdvancedMode::Abcc}, {gs7, AdvancedMode::Chain},
    };
    for (const auto &[button, mode] : modes) {
        if (button->isChecked())
            m_logic.setMode(mode);
    }
    m_logic.setRange(fw2->isChecked() ? SearchRange::IdiomCondition : SearchRange::CurrentQuery);
    m_logic.setStart(jl->text());
}

void AdvancedSearchWindow::SpeedButton1Click()
{
    takeButtons();
    m_logic.SpeedButton1Click();
}

void AdvancedSearchWindow::jlClick()
{
    gs7->setChecked(true);
    m_logic.jlClick();
}

bool AdvancedSearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == jl && event->type() == QEvent::MouseButtonPress)
        jlClick();
    return QWidget::eventFilter(watched, event);
}

void AdvancedSearchWindow::closeEvent(QCloseEvent *event)
{
    // Closing hides the window; a run under way ends where it is.
    m_logic.stop();
    event->accept();
}

} // namespace mirulan::ui
