#pragma once

namespace mirulan {

// Qt's own texts (the buttons of message boxes, the font dialog) in Chinese
// from Qt's translations, and numbers and dates written the zh_CN way,
// whatever the desktop's language: the program speaks Chinese only.  Call
// once the application object exists.
void installChineseTranslations();

} // namespace mirulan
