#pragma once

#include "SettingsFile.h"

#include <QColor>

namespace mirulan::ui {

// The settings file's colours are the platform's 00BBGGRR values.
inline QColor toQColor(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline ColorValue fromQColor(const QColor &color)
{
    return ColorValue(color.red()) | (ColorValue(color.green()) << 8) | (ColorValue(color.blue()) << 16);
}

} // namespace mirulan::ui
