#pragma once

#include "SettingsFile.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace mirulan::ui {

struct FontChoice {
    QString name;
    int pointSize = 12;
    ColorValue color = 0;
};

// The platform's font chooser with a colour choice beside it, one confirm for
// both; nothing when the user cancels.  Tests replace it.
using FontChooser = std::function<std::optional<FontChoice>(QWidget *parent, const FontChoice &preset)>;
void setFontChooser(FontChooser chooser); // empty restores the dialog
std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &preset);

} // namespace mirulan::ui
