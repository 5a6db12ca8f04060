/*
 * Asks for a font and a colour in one modal dialog and returns both together, or nothing on
 * cancel. chooseFont hands the request to an installed replacement if there is one, and otherwise
 * builds the dialog afresh for that call. The preset fills the controls, and the result is read
 * back from them only after OK.
 */
#include "FontChooser.h"

#include "Colors.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirulan::ui {

namespace {

FontChooser &installed()
{
    // Starts out empty, and an empty std::function tests false, which is what sends chooseFont to
    // the real dialog.
    static FontChooser chooser;
    return chooser;
}

void paintSwatch(QPushButton *button, const QColor &color)
{
    QPixmap swatch(32, 14);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

// Qt's font chooser has no colour: a colour button goes below it.
std::optional<FontChoice> fontAndColourDialog(QWidget *parent, const FontChoice &preset)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("字体"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *fonts = new QFontDialog(&dialog);
    fonts->setWindowFlags(Qt::Widget); // a part of this dialog, not a window of its own
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    QFont font(preset.name);
    font.setPointSize(preset.pointSize);
    fonts->setCurrentFont(font);
    layout->addWidget(fonts);
    QColor color = toQColor(preset.color);
    auto *colour = new QPushButton(QStringLiteral("颜色…"), &dialog);
    paintSwatch(colour, color);
    // Capturing by reference works because the clicks arrive during exec() below, while these
    // locals still exist. Cancelling the colour dialog yields an invalid colour, so the earlier
    // one stays.
    QObject::connect(colour, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog, QStringLiteral("颜色"));
        if (chosen.isValid()) {
            color = chosen;
            paintSwatch(colour, color);
        }
    });
    layout->addWidget(colour);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = fonts->currentFont();
    return FontChoice{chosen.family(), chosen.pointSize(), fromQColor(color)};
}

} // namespace

void setFontChooser(FontChooser chooser)
{
    installed() = std::move(chooser);
}

std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &preset)
{
    return installed() ? installed()(parent, preset) : fontAndColourDialog(parent, preset);
}

} // namespace mirulan::ui
