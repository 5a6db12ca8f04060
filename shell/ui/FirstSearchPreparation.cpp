#include "FirstSearchPreparation.h"

#include "AppError.h"
#include "ExplanationPane.h"
#include "Gbk.h"
#include "SettingsFile.h"

#include <QLineEdit>

namespace mirulan::ui {

void prepareFirstSearch()
{
    // Characters of the kinds an explanation holds: Han, pinyin with tones,
    // digits, the full-width brackets and the enumerators.
    const QString sample = QStringLiteral(
        "字【拼音】zì【基本释义】\r\n⒈文字①记录语言的符号（汉字、英文），公元1-2年。“字典”～《说文·序》\r\n");
    gbk::decode(gbk::encode(sample));
    ExplanationPane pane(PaneKind::Character);
    try {
        pane.applyFontSettings(SettingsFile::program());
    } catch (const AppError &) {
        // The character window reports a bad font setting when it is made.
    }
    pane.setPlainText(sample);
    QLineEdit field; // the fields beside the pane, in the controls' font
    field.setText(QStringLiteral("横"));
}

} // namespace mirulan::ui
