#include "SettingsDialogLogic.h"

#include "Messages.h"
#include "Preferences.h"

#include <algorithm>

namespace mirulan {

namespace {

constexpr auto kDialog = PreferenceReader::SettingsDialog;

} // namespace

SettingsDialogLogic::SettingsDialogLogic(SettingsFile file, std::unique_ptr<TestVoice> voice, LauncherEffects effects)
    : m_file(std::move(file)), m_voice(std::move(voice)), m_effects(std::move(effects))
{
}

void SettingsDialogLogic::FormCreate()
{
    setAutomaticUpdate(readPreference(m_file, preference::updateAuto, kDialog) == QLatin1String("1"));
    form.taskbarVisible = readPreference(m_file, preference::optionHide, kDialog) == QLatin1String("1");
    form.readmeShown = readPreference(m_file, preference::optionReadme, kDialog) == QLatin1String("1");
    form.server = readIntPreference(m_file, preference::updateServer, kDialog);

    m_installed = m_voice->voices();
    form.voices.clear();
    for (const TestVoice::Installed &v : m_installed)
        form.voices << v.description;
    form.voice = m_installed.isEmpty() ? -1 : 0;

    setRate(readIntPreference(m_file, preference::ttsRate, kDialog));
    setVolume(readIntPreference(m_file, preference::ttsVolume, kDialog));

    // The list only informs; the Mandarin voice is the one to try speech with.
    for (int i = 0; i < m_installed.size(); ++i) {
        if (m_installed[i].language == kMandarinLanguage) {
            form.voice = i;
            m_voice->selectVoice(m_installed[i]);
            form.voiceListEnabled = false;
        }
    }
    if (form.voiceListEnabled) {
        showFailure(kNoChineseVoice);
        form.voiceListEnabled = false;
    }

    form.fontName = readPreference(m_file, preference::fontName, kDialog);
    form.fontSize = QString::number(readIntPreference(m_file, preference::fontSize, kDialog));
    form.fontColor = readColorPreference(m_file, preference::fontColor, kDialog);
}

void SettingsDialogLogic::setAutomaticUpdate(bool automatic)
{
    form.automaticUpdate = automatic;
    form.serverListEnabled = automatic;
}

void SettingsDialogLogic::setRate(int rate)
{
    rate = std::clamp(rate, 0, 10);
    if (rate == form.rate)
        return;
    form.rate = rate;
    m_voice->setRate(rate);
}

void SettingsDialogLogic::setVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    if (volume == form.volume)
        return;
    form.volume = volume;
    m_voice->setVolume(volume);
}

void SettingsDialogLogic::setFont(const QString &name, int pointSize, ColorValue color)
{
    form.fontName = name;
    form.fontSize = QString::number(pointSize);
    form.fontColor = color;
}

void SettingsDialogLogic::defautClick()
{
    setFont(QStringLiteral("宋体"), 12, 0);
}

void SettingsDialogLogic::TntSpeedButton1Click()
{
    m_voice->speak(form.testText);
}

void SettingsDialogLogic::store()
{
    writePreference(m_file, preference::updateAuto, form.automaticUpdate ? QStringLiteral("1") : QStringLiteral("2"));
    writePreference(m_file, preference::updateServer, QString::number(form.server));
    if (form.taskbarVisible) {
        if (m_effects.setCoversWholeScreen)
            m_effects.setCoversWholeScreen(false);
        writePreference(m_file, preference::optionHide, QStringLiteral("1"));
    } else {
        writePreference(m_file, preference::optionHide, QStringLiteral("2"));
        if (m_effects.setCoversWholeScreen)
            m_effects.setCoversWholeScreen(true);
    }
    if (m_effects.setReadmeShown)
        m_effects.setReadmeShown(form.readmeShown);
    writePreference(m_file, preference::optionReadme, form.readmeShown ? QStringLiteral("1") : QStringLiteral("2"));
    writePreference(m_file, preference::ttsRate, QString::number(form.rate));
    writePreference(m_file, preference::ttsVolume, QString::number(form.volume));
    writePreference(m_file, preference::fontName, form.fontName);
    writePreference(m_file, preference::fontSize, form.fontSize);
    writePreference(m_file, preference::fontColor, colorToText(form.fontColor));
}

} // namespace mirulan
