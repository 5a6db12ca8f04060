#pragma once

#include "LookupFrame.h"
#include "StrokeGraphicsLookup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;

namespace mirulan::ui {

class StrokeCanvas;

// 笔顺动画: the character of the 单字 window drawn stroke by stroke (play,
// pause, step, speed), each stroke numbered, and 描红练习, where the user
// traces the strokes with the mouse.  A character without drawn strokes
// shows its stroke-order digits alone.
class StrokeOrderWindow : public LookupFrame {
public:
    explicit StrokeOrderWindow(QWidget *parent = nullptr);
    ~StrokeOrderWindow() override;

    // The character and its stroke-order digits as the 单字 window shows them.
    void showCharacter(const QString &character, const QString &strokeOrder);

    StrokeCanvas *canvas = nullptr;
    QLabel *characterLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QLabel *messageLabel = nullptr;
    QToolButton *playButton = nullptr;
    QToolButton *stepButton = nullptr;
    QToolButton *restartButton = nullptr;
    QSlider *speedSlider = nullptr;
    QCheckBox *practiceBox = nullptr;
    QLineEdit *strokeOrderEdit = nullptr;

private:
    void buildControls();
    void onPlayClicked();
    void onPracticeToggled(bool on);
    void refresh();

    StrokeGraphicsLookup m_graphics;
};

} // namespace mirulan::ui
