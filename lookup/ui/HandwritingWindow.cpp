/*
 * Builds a window with a writing pad on the left and a fixed set of candidate buttons on the
 * right. Each change on the pad comes back through onCandidatesChanged to showCandidates, which
 * refills the buttons from the pad's input; clicking one hands its character over and closes the
 * window. The recogniser is owned here and lent to the pad as a raw pointer, so it has to be
 * settled before the controls are built.
 */
#include "HandwritingWindow.h"

#include "AppError.h"
#include "Artwork.h"
#include "CurrentWindows.h"
#include "FlatButton.h"
#include "Guard.h"
#include "HandwritingPad.h"

#include <QLabel>
#include <QToolButton>

namespace mirulan::ui {

namespace {

const QRect kPad(24, 50, 420, 420);
const QRect kCandidates(464, 50, 216, 250);
constexpr int kColumns = 2;

} // namespace

HandwritingWindow::HandwritingWindow(std::unique_ptr<HandwritingRecognizer> recognizer, QWidget *parent)
    : LookupFrame({QStringLiteral("手写查字"), QStringLiteral("单字查询")}, parent), m_recognizer(std::move(recognizer))
{
    setObjectName(QStringLiteral("HandwritingWindow"));
    // If the model cannot be opened, m_recognizer stays null and the constructor goes on;
    // buildControls then shows the hint that recognition cannot be used.
    if (!m_recognizer)
        guarded([this] { m_recognizer = createZinniaRecognizer(); });
    buildControls();
}

HandwritingWindow::~HandwritingWindow() = default;

void HandwritingWindow::buildControls()
{
    setBackground(QStringLiteral("手写查字"), {{kCandidates, QStringLiteral("候选字"), true}});

    pad = new HandwritingPad(m_recognizer.get(), this);
    pad->setObjectName(QStringLiteral("handwritingPad"));
    pad->setGeometry(kPad);

    // Two columns share 216 - 24 = 192 pixels, 96 each. The buttons run row by row: i = 3 gives
    // column 1, row 1, so its left edge is at 464 + 12 + 96 = 572.
    const int cellWidth = (kCandidates.width() - 24) / kColumns;
    const int cellHeight = 44;
    QFont candidateFont(QStringLiteral("宋体"));
    candidateFont.setPixelSize(30);
    for (int i = 0; i < HandwritingInput::kCandidates; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("candidate%1").arg(i + 1));
        button->setAutoRaise(true);
        button->setFont(candidateFont);
        button->setGeometry(kCandidates.left() + 12 + (i % kColumns) * cellWidth,
            kCandidates.top() + 18 + (i / kColumns) * cellHeight, cellWidth - 4, cellHeight - 4);
        connect(button, &QToolButton::clicked, this, guardedSlot([this, i](auto &&...) { onCandidateClicked(i); }));
        candidateButtons.append(button);
    }

    // QRect::bottom() is top + height - 1, here 299, so both buttons start at y = 313.
    undoButton = flatButton(this, "undoButton", QStringLiteral("退一笔"),
        QRect(kCandidates.left() + 12, kCandidates.bottom() + 14, 96, 28));
    clearButton = flatButton(this, "clearButton", QStringLiteral("重写"),
        QRect(kCandidates.left() + 112, kCandidates.bottom() + 14, 96, 28));

    hintLabel = new QLabel(this);
    hintLabel->setObjectName(QStringLiteral("hintLabel"));
    hintLabel->setWordWrap(true);
    hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hintLabel->setGeometry(kCandidates.left() + 4, kCandidates.bottom() + 56, kCandidates.width() - 8, 110);
    hintLabel->setText(m_recognizer ? QStringLiteral("按住鼠标左键在左边的格子里写一个字，一笔一笔地写，"
                                                     "写完一笔就松开。点候选字就能查这个字。")
                                    : QStringLiteral("手写识别不能使用：没有找到识别模型。"));

    connect(undoButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { pad->undoStroke(); }));
    connect(clearButton, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { pad->clear(); }));
    pad->onCandidatesChanged = [this] { showCandidates(); };
    // Run once by hand, as no stroke has called it yet: with nothing written, undo and clear start
    // disabled.
    showCandidates();
}

void HandwritingWindow::showCandidates()
{
    const QStringList &found = pad->input().candidates();
    for (int i = 0; i < candidateButtons.size(); ++i) {
        // value(i) gives an empty string past the end, so buttons left over from a longer list
        // lose their old text.
        candidateButtons[i]->setText(found.value(i));
        candidateButtons[i]->setEnabled(i < found.size());
    }
    undoButton->setEnabled(!pad->input().strokes().isEmpty());
    clearButton->setEnabled(!pad->input().strokes().isEmpty());
}

void HandwritingWindow::onCandidateClicked(int index)
{
    // A copy, so the text does not depend on the pad's list while it is handed over and the window
    // closes.
    const QString character = pad->input().candidates().value(index);
    if (character.isEmpty())
        return;
    handOverCharacter(character);
    close();
}

} // namespace mirulan::ui
