/*
 * Joins a table row to the settings file: section, key and the reader's default go to ReadString,
 * and the text is then converted. A key stored with no text still counts as present, so number and
 * colour reads throw.
 */
#include "Preferences.h"

namespace mirulan {

QString readPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return file.ReadString(preference.section.toString(), preference.key.toString(),
                           preference.defaultFor(reader).toString());
}

int readIntPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return strictToInt(readPreference(file, preference, reader));
}

ColorValue readColorPreference(const SettingsFile &file, const Preference &preference, PreferenceReader reader)
{
    return textToColor(readPreference(file, preference, reader));
}

void writePreference(SettingsFile &file, const Preference &preference, const QString &value)
{
    file.WriteString(preference.section.toString(), preference.key.toString(), value);
}

} // namespace mirulan
