/*
 * Reads and writes settings by table row, so that section, key and default come from one place.
 * Text goes straight through SettingsFile; numbers and colours pass through readConverted(), which
 * replaces a value that does not convert by that key's default. The yes-or-no questions at the end
 * compare the stored text exactly.
 */
#include "Preferences.h"

#include "AppError.h"
#include "CoreLog.h"

namespace mirulan {

namespace {

// The stored value through convert, or the default through it when the
// stored one does not convert.
template <typename Convert>
auto readConverted(const SettingsFile &file, const Preference &preference, PreferenceReader reader, Convert convert)
{
    const QString fallback = preference.defaultFor(reader).toString();
    const QString stored = readPreference(file, preference, reader);
    try {
        return convert(stored);
    } catch (const AppError &e) {
        qCWarning(lcCore).noquote() << file.path() << preference.section << preference.key << e.message()
                                    << "- using the default" << fallback;
    }
    // Outside the try, so a default that itself does not convert throws to the caller. With "abc"
    // stored as the font size, the dictionary logs the warning and gets 12 here.
    return convert(fallback);
}

} // namespace

QString readPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return file.ReadString(
        preference.section.toString(), preference.key.toString(), preference.defaultFor(reader).toString());
}

int readIntPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return readConverted(file, preference, reader, strictToInt);
}

ColorValue readColorPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return readConverted(file, preference, reader, textToColor);
}

void writePreference(SettingsFile &file, const Preference &preference, const QString &value)
{
    writePreferences(file, {{preference, value}});
}

void writePreferences(SettingsFile &file, const QList<PreferenceValue> &values)
{
    QList<SettingsFile::Value> entries;
    for (const PreferenceValue &v : values)
        entries.append({v.preference.section.toString(), v.preference.key.toString(), v.value});
    file.WriteStrings(entries);
}

bool launcherCoversWholeScreen(const SettingsFile &file)
{
    return readPreference(file, preference::optionHide) == QLatin1String("2");
}

bool wordListsCommonestFirst(const SettingsFile &file)
{
    // Tests for inequality, unlike its neighbours: an unknown value such as "7" counts as yes here
    // but as no for them.
    return readPreference(file, preference::optionWordOrder) != QLatin1String("2");
}

bool launcherShowsReadme(const SettingsFile &file)
{
    return readPreference(file, preference::optionReadme) == QLatin1String("1");
}

bool checksForUpdateAtStartUp(const SettingsFile &file)
{
    // A missing key reads as the default "1", so the check is on until switched off.
    return readPreference(file, preference::updateAuto) == QLatin1String("1");
}

} // namespace mirulan
