#pragma once

#include "SettingsFile.h"
#include "TestVoice.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace mirulan {

// What the settings dialog shows, with the values its controls have before
// the settings file is read.
struct SettingsForm {
    bool automaticUpdate = true; // "自动升级…" (else "手动升级")
    bool serverListEnabled = true;
    int server = 0; // selected entry of the server list; -1: typed text
    bool taskbarVisible = false; // taskbarFirstCheck "任务栏在主界面之前"
    bool readmeShown = false; // readmeShownCheck
    bool wordsCommonestFirst = true; // wordOrderCheck
    QStringList voices;
    int voice = -1;
    bool voiceListEnabled = true;
    int rate = 6; // 0 … 10
    int volume = 8; // 0 … 100
    QString fontName = QStringLiteral("宋体");
    QString fontSize = QStringLiteral("12");
    ColorValue fontColor = 0; // black
    QString testText = QStringLiteral("欢迎您使用Mirulan汉语电子字典。");
};

// What storing changes at once on the running launcher.
struct LauncherEffects {
    std::function<void(bool wholeScreen)> setCoversWholeScreen;
    std::function<void(bool shown)> setReadmeShown;
};

// The settings dialog without its widgets: loading every value at creation,
// the changes the controls make, and storing on "关闭" what the user changed.
class SettingsDialogLogic {
public:
    SettingsDialogLogic(SettingsFile file, std::unique_ptr<TestVoice> voice, LauncherEffects effects);

    // Reads the values in their fixed order as the program's other readers
    // do, so that each control shows the state in force (a value that is no
    // number or colour as its default).  Without the Mandarin voice an error
    // box says so.
    void load();

    void setAutomaticUpdate(bool automatic);
    // Clamped; the test voice follows when the position changes.
    void setRate(int rate);
    void setVolume(int volume);
    void setFont(const QString &name, int pointSize, ColorValue color);
    // The font chooser's answer.  It opened on shownFamily, the face that
    // draws the configured name; keeping that face keeps the name as it is.
    void fontChosen(const QString &shownFamily, const QString &family, int pointSize, ColorValue color);
    void restoreDefaultFont(); // 宋体, 12, black
    void speakTestText(); // speaks the test text

    // "关闭": stores the values that differ from those read, in one write of
    // the file, then makes the launcher's two changes if they were changed.
    // A write that fails throws AppError; then nothing is stored or changed.
    void store();

    SettingsForm form;
    TestVoice &voice() { return *m_voice; }

private:
    SettingsFile m_file;
    SettingsForm m_read; // as read (or last stored): what "关闭" compares with
    std::unique_ptr<TestVoice> m_voice;
    QList<TestVoice::Installed> m_installed;
    LauncherEffects m_effects;
};

// The message when the Mandarin voice is missing.
inline const QString kNoChineseVoice = QStringLiteral("系统无法找到中文语音支持库(TTS),请重新安装,否则将无法朗读文本!");

} // namespace mirulan
