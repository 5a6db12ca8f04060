/*
 * Builds the controls around a StrokeCanvas and keeps their texts and enabled state in step with
 * it. showCharacter() looks the strokes up, hands them to the canvas and starts the animation, or
 * leaves the digits with the controls disabled when there are none. Clicks go to the canvas, and
 * the canvas reports back through two callbacks: onAnimationChanged leads to refresh(), while
 * onTraceJudged sets the message first. The canvas owns mode and progress, so refresh() reads them
 * from there and the window holds no copy.
 */
#include "StrokeOrderWindow.h"

#include "Artwork.h"
#include "FlatButton.h"
#include "Guard.h"
#include "StrokeCanvas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

namespace mirulan::ui {

namespace {

const QRect kCanvas(24, 50, 420, 420);
const QRect kControls(464, 140, 216, 330);
// The slider's steps are quarters of the normal speed.
constexpr int kSpeedSteps = 4;

} // namespace

StrokeOrderWindow::StrokeOrderWindow(QWidget *parent)
    : LookupFrame({QStringLiteral("笔顺动画"), QStringLiteral("单字查询")}, parent)
{
    setObjectName(QStringLiteral("StrokeOrderWindow"));
    buildControls();
}

StrokeOrderWindow::~StrokeOrderWindow() = default;

void StrokeOrderWindow::buildControls()
{
    const int x = kControls.left() + 8;
    setBackground(QStringLiteral("笔顺动画"),
        {{kControls, QStringLiteral("演示"), true}, {QRect(x, kControls.top() + 110, 40, 24), QStringLiteral("速度")},
            {QRect(x, kControls.top() + 290, 40, 24), QStringLiteral("笔顺")}});

    canvas = new StrokeCanvas(this);
    canvas->setObjectName(QStringLiteral("strokeCanvas"));
    canvas->setGeometry(kCanvas);

    characterLabel = new QLabel(this);
    characterLabel->setObjectName(QStringLiteral("characterLabel"));
    characterLabel->setGeometry(kControls.left(), 48, 90, 84);
    characterLabel->setFont(QFont(QStringLiteral("楷体"), 48));
    characterLabel->setAlignment(Qt::AlignCenter);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setGeometry(kControls.left() + 96, 80, 120, 24);

    playButton = flatButton(this, "playButton", QStringLiteral("播放"), QRect(x, kControls.top() + 22, 96, 28));
    stepButton = flatButton(this, "stepButton", QStringLiteral("单步"), QRect(x + 104, kControls.top() + 22, 96, 28));
    restartButton = flatButton(this, "restartButton", QStringLiteral("重来"), QRect(x, kControls.top() + 60, 96, 28));

    speedSlider = new QSlider(Qt::Horizontal, this);
    speedSlider->setObjectName(QStringLiteral("speedSlider"));
    // The value is divided by kSpeedSteps on its way to setSpeed(): 1 gives 0.25, the starting 4
    // gives 1.0 and the top value 16 gives 4.0.
    speedSlider->setRange(1, 4 * kSpeedSteps);
    speedSlider->setValue(kSpeedSteps);
    speedSlider->setToolTip(QStringLiteral("左慢右快"));
    speedSlider->setGeometry(x + 44, kControls.top() + 110, 150, 24);

    practiceBox = new QCheckBox(QStringLiteral("描红练习：用鼠标照着写"), this);
    practiceBox->setObjectName(QStringLiteral("practiceBox"));
    practiceBox->setGeometry(x, kControls.top() + 148, 200, 24);

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    messageLabel->setWordWrap(true);
    messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageLabel->setGeometry(x, kControls.top() + 180, 200, 100);

    strokeOrderEdit = new QLineEdit(this);
    strokeOrderEdit->setObjectName(QStringLiteral("strokeOrderEdit"));
    strokeOrderEdit->setReadOnly(true);
    strokeOrderEdit->setFrame(false);
    strokeOrderEdit->setToolTip(QStringLiteral("点为捺，提为横"));
    strokeOrderEdit->setGeometry(x + 44, kControls.top() + 290, 150, 24);

    connect(playButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onPlayClicked(); }));
    connect(stepButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { canvas->step(); }));
    connect(restartButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { canvas->restart(); }));
    connect(speedSlider, &QSlider::valueChanged, this,
        [this](int value) { canvas->animation().setSpeed(double(value) / kSpeedSteps); });
    connect(practiceBox, &QCheckBox::toggled, this, guardedSlot([this](bool on) { onPracticeToggled(on); }));
    canvas->onAnimationChanged = [this] { refresh(); };
    canvas->onTraceJudged = [this](const TraceVerdict &verdict) {
        // The canvas counts the stroke before it calls this, so on the last right trace both
        // numbers are equal, for example 5 and 5.
        if (verdict.right() && canvas->tracedStrokes() == canvas->animation().strokeCount())
            messageLabel->setText(QStringLiteral("写对了，整个字写完了！"));
        else
            messageLabel->setText(verdict.message);
        refresh();
    };
}

void StrokeOrderWindow::showCharacter(const QString &character, const QString &strokeOrder)
{
    characterLabel->setText(character);
    strokeOrderEdit->setText(strokeOrder);
    // Unticking a ticked box runs onPracticeToggled(false), which returns the canvas to Animation.
    // It has to come before play() below, which does nothing in practice, and before the message
    // is set, which the handler blanks.
    practiceBox->setChecked(false);
    canvas->setGraphic(m_graphics.find(character));
    const bool drawn = canvas->hasGraphic();
    // The casts give the list one element type; without them the differing pointer types leave the
    // range-for nothing to deduce.
    for (QWidget *control :
        {static_cast<QWidget *>(playButton), static_cast<QWidget *>(stepButton), static_cast<QWidget *>(restartButton),
            static_cast<QWidget *>(speedSlider), static_cast<QWidget *>(practiceBox)})
        control->setEnabled(drawn);
    messageLabel->setText(drawn ? QString() : QStringLiteral("这个字没有笔顺动画，请看下面的笔顺编码。"));
    refresh();
    if (drawn)
        canvas->play();
}

void StrokeOrderWindow::onPlayClicked()
{
    if (canvas->animation().isPlaying())
        canvas->pause();
    else
        canvas->play();
}

void StrokeOrderWindow::onPracticeToggled(bool on)
{
    // setMode() restarts the canvas, so switching either way drops the traces and the animation's
    // progress, and the change reaches refresh() through onAnimationChanged.
    canvas->setMode(on ? StrokeCanvas::Mode::Practice : StrokeCanvas::Mode::Animation);
    // restartButton stays enabled because restart() works in both modes, while play() and step()
    // return at once in practice.
    playButton->setEnabled(!on && canvas->hasGraphic());
    stepButton->setEnabled(!on && canvas->hasGraphic());
    messageLabel->setText(on ? QStringLiteral("按住鼠标左键，从第 1 笔的起点照着写。") : QString());
}

void StrokeOrderWindow::refresh()
{
    // Runs on each animation tick, so it must just read the canvas: calling play() or pause() from
    // here would come straight back through onAnimationChanged.
    const StrokeAnimation &a = canvas->animation();
    if (!canvas->hasGraphic())
        statusLabel->clear();
    else if (canvas->mode() == StrokeCanvas::Mode::Practice)
        statusLabel->setText(QStringLiteral("已写 %1 笔，共 %2 笔").arg(canvas->tracedStrokes()).arg(a.strokeCount()));
    else
        statusLabel->setText(a.statusText());
    // Taken from the animation and not from the click, so the caption also returns to 播放 when the
    // animation ends by itself.
    playButton->setText(a.isPlaying() ? QStringLiteral("暂停") : QStringLiteral("播放"));
}

} // namespace mirulan::ui
