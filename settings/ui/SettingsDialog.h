#pragma once

#include "LookupFrame.h"
#include "SettingsDialogLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace mirulan::ui {

class WindowDirectory;

// The settings dialog "设置": three pages and "关闭", which stores what the
// user changed and closes.  Closing it any other way stores nothing.  Destroyed on close.
class SettingsDialog : public LookupFrame {
    Q_OBJECT
public:
    explicit SettingsDialog(LauncherEffects effects = {}, QWidget *parent = nullptr);

    QTabWidget *pages = nullptr;
    QLabel *fontNameLabel = nullptr;
    QLabel *fontSizeLabel = nullptr;
    QLabel *fontColorLabel = nullptr;
    QLabel *sample = nullptr;
    QPushButton *chooseFontButton = nullptr;
    QPushButton *defaultFontButton = nullptr;
    QCheckBox *taskbarFirstCheck = nullptr;
    QCheckBox *readmeShownCheck = nullptr;
    QCheckBox *wordOrderCheck = nullptr;
    QComboBox *voiceChoice = nullptr;
    QSlider *rateSlider = nullptr; // speed
    QSlider *volumeSlider = nullptr; // volume
    QLineEdit *testTextEdit = nullptr;
    QPushButton *testVoiceButton = nullptr; // 测试
    QRadioButton *automaticUpdateButton = nullptr; // automatic
    QRadioButton *manualUpdateButton = nullptr; // manual
    QComboBox *updateServerChoice = nullptr;
    QPushButton *closeDialogButton = nullptr; // 关闭

    SettingsDialogLogic &logic() { return m_logic; }

    void onChooseFontClicked();
    void onCloseDialogClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showForm();
    void showFont();

    SettingsDialogLogic m_logic;
};

// The dialog's entry in the directory; effects act on the running launcher.
void addSettingsWindows(WindowDirectory &directory, const LauncherEffects &effects);

} // namespace mirulan::ui
