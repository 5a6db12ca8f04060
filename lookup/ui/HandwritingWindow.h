#pragma once

#include "HandwritingRecognizer.h"
#include "LookupFrame.h"

#include <QList>
#include <memory>

class QLabel;
class QToolButton;

namespace mirulan::ui {

class HandwritingPad;

// 手写查字: a character written with the mouse or a pen; the candidates
// appear as the strokes are drawn, and a click on one hands it to the
// character window, as 拼音查字 does.
class HandwritingWindow : public LookupFrame {
public:
    // recognizer: null opens Debian's zinnia model; a model that cannot be
    // opened is reported in an error box and the pad takes no candidates.
    explicit HandwritingWindow(std::unique_ptr<HandwritingRecognizer> recognizer = {}, QWidget *parent = nullptr);
    ~HandwritingWindow() override;

    HandwritingPad *pad = nullptr;
    QList<QToolButton *> candidateButtons;
    QToolButton *undoButton = nullptr;
    QToolButton *clearButton = nullptr;
    QLabel *hintLabel = nullptr;

private:
    void buildControls();
    void showCandidates();
    void onCandidateClicked(int index);

    std::unique_ptr<HandwritingRecognizer> m_recognizer;
};

} // namespace mirulan::ui
