/*
 * Keeps the dialog's values between reading and storing them. load fills form from the file and
 * the speech engine, then copies it to m_read; the setters change form, and rate and volume also
 * reach the test voice. store writes only where form and m_read differ, then makes them equal
 * again. load has to come first, or store would compare with the built-in defaults.
 */
#include "SettingsDialogLogic.h"

#include "Messages.h"
#include "Preferences.h"
#include "SettingsLog.h"

#include <algorithm>

namespace mirulan {

namespace {

// Off is written as 2, not 0.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

SettingsDialogLogic::SettingsDialogLogic(SettingsFile file, std::unique_ptr<TestVoice> voice, LauncherEffects effects)
    : m_file(std::move(file)), m_voice(std::move(voice)), m_effects(std::move(effects))
{
}

void SettingsDialogLogic::load()
{
    // Goes through the setter so that the server list is enabled or disabled to match.
    setAutomaticUpdate(checksForUpdateAtStartUp(m_file));
    form.taskbarVisible = !launcherCoversWholeScreen(m_file);
    form.readmeShown = launcherShowsReadme(m_file);
    form.wordsCommonestFirst = wordListsCommonestFirst(m_file);
    form.server = readIntPreference(m_file, preference::updateServer);

    m_installed = m_voice->voices();
    form.voices.clear();
    for (const TestVoice::Installed &v : m_installed)
        form.voices << v.description;
    // The first voice is shown unless the loop below finds a Mandarin one; -1 means no entry.
    form.voice = m_installed.isEmpty() ? -1 : 0;

    setRate(readIntPreference(m_file, preference::ttsRate));
    setVolume(readIntPreference(m_file, preference::ttsVolume));

    // The list only informs; the Mandarin voice is the one to try speech with.
    for (int i = 0; i < m_installed.size(); ++i) {
        if (m_installed[i].language == kMandarinLanguage) {
            form.voice = i;
            m_voice->selectVoice(m_installed[i]);
            form.voiceListEnabled = false;
        }
    }
    // The flag doubles as the search result: if it is still true here, no voice matched. The list
    // ends up disabled either way.
    if (form.voiceListEnabled) {
        qCWarning(lcSettings) << "no Mandarin voice among the" << m_installed.size() << "voices of the speech engine";
        showFailure(kNoChineseVoice);
        form.voiceListEnabled = false;
    }

    form.fontName = readPreference(m_file, preference::fontName);
    form.fontSize = QString::number(readIntPreference(m_file, preference::fontSize));
    form.fontColor = readColorPreference(m_file, preference::fontColor);
    // Taken last, after clamping. A stored rate of 15 is held as 10 in both copies, so store
    // leaves the file's 15 alone until the user changes the rate.
    m_read = form;
}

void SettingsDialogLogic::setAutomaticUpdate(bool automatic)
{
    form.automaticUpdate = automatic;
    form.serverListEnabled = automatic;
}

void SettingsDialogLogic::setRate(int rate)
{
    // Clamped before the comparison, so asking for 12 when the rate is already 10 does nothing.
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

void SettingsDialogLogic::fontChosen(const QString &shownFamily, const QString &family, int pointSize, ColorValue color)
{
    // A name drawn by a substitute face survives a change of size or colour alone, because the
    // substitute's name is not taken over.
    setFont(family == shownFamily ? form.fontName : family, pointSize, color);
}

void SettingsDialogLogic::restoreDefaultFont()
{
    setFont(QStringLiteral("宋体"), 12, 0);
}

void SettingsDialogLogic::speakTestText()
{
    m_voice->speak(form.testText);
}

void SettingsDialogLogic::store()
{
    QList<PreferenceValue> changed;
    // Both sides are compared as the text the file would hold, so a value counts as changed only
    // if its written form differs.
    const auto compare = [&changed](const Preference &preference, const QString &value, const QString &read) {
        if (value != read)
            changed.append({preference, value});
    };
    compare(preference::updateAuto, flag(form.automaticUpdate), flag(m_read.automaticUpdate));
    compare(preference::updateServer, QString::number(form.server), QString::number(m_read.server));
    compare(preference::optionHide, flag(form.taskbarVisible), flag(m_read.taskbarVisible));
    compare(preference::optionReadme, flag(form.readmeShown), flag(m_read.readmeShown));
    compare(preference::optionWordOrder, flag(form.wordsCommonestFirst), flag(m_read.wordsCommonestFirst));
    compare(preference::ttsRate, QString::number(form.rate), QString::number(m_read.rate));
    compare(preference::ttsVolume, QString::number(form.volume), QString::number(m_read.volume));
    compare(preference::fontName, form.fontName, m_read.fontName);
    compare(preference::fontSize, form.fontSize, m_read.fontSize);
    compare(preference::fontColor, colorToText(form.fontColor), colorToText(m_read.fontColor));
    if (changed.isEmpty())
        return;
    // If this throws, m_read keeps its old values, so the next store finds the same differences
    // again. The effects below are optional: each is tested first, because calling an empty
    // std::function throws.
    writePreferences(m_file, changed);
    // The launcher follows the file, and only once the file holds the change.
    if (form.taskbarVisible != m_read.taskbarVisible && m_effects.setCoversWholeScreen)
        m_effects.setCoversWholeScreen(!form.taskbarVisible);
    if (form.readmeShown != m_read.readmeShown && m_effects.setReadmeShown)
        m_effects.setReadmeShown(form.readmeShown);
    // Must follow the effects, which still compare with the old values.
    m_read = form;
}

} // namespace mirulan
