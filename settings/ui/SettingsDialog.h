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
    QLabel *js_font = nullptr;
    QLabel *js_size = nullptr;
    QLabel *js_color = nullptr;
    QLabel *sample = nullptr;
    QPushButton *sz = nullptr;
    QPushButton *defaut = nullptr;
    QCheckBox *rwl = nullptr;
    QCheckBox *shuoming = nullptr;
    QComboBox *TntComboBox1 = nullptr;
    QSlider *TntTrackBar2 = nullptr; // speed
    QSlider *TntTrackBar1 = nullptr; // volume
    QLineEdit *TntEdit1 = nullptr;
    QPushButton *TntSpeedButton1 = nullptr; // 测试
    QRadioButton *TntRadioButton1 = nullptr; // automatic
    QRadioButton *TntRadioButton2 = nullptr; // manual
    QComboBox *sjdz = nullptr;
    QPushButton *TntSpeedButton2 = nullptr; // 关闭

    SettingsDialogLogic &logic() { return m_logic; }

    void szClick();
    void TntSpeedButton2Click();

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
