/*
 * Draws the program's small pictures from shapes and single characters, and hands out icons made
 * from pictures built earlier. applicationIconImage, menuIconImage and toolIcon paint anew at each
 * call, while applicationIcon and menuIcon fetch from builtPicture by name. Names join the two
 * sides: "icon-" with a size, "menu-" with the name of the menu item. hasMenuIcon decides for both
 * menu functions which items have a picture at all.
 */
#include "LauncherIcons.h"

#include "BuiltPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace mirulan::ui {

namespace {

// A new QImage holds undefined pixels; without the fill, whatever the shapes leave uncovered, such
// as the corners round a tile, would show rubbish.
QImage blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A rounded tile in colour with one character on it.
QImage glyphTile(int size, const QColor &colour, const QString &glyph)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    // The outline grows with the tile but never gets thinner than 1 pixel: 16 / 24 is raised to 1,
    // while a size of 110 gives about 4.6.
    p.setPen(QPen(colour.darker(150), qMax(1.0, size / 24.0)));
    p.setBrush(g);
    p.drawRoundedRect(r, size * 0.22, size * 0.22);
    QFont font(QStringLiteral("黑体"));
    // Pixel sizes are whole numbers, so the fraction is rounded: 16 * 0.66 = 10.56 becomes 11.
    font.setPixelSize(qRound(size * 0.66));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, glyph);
    return image;
}

// Leaves its own pen and brush set on the painter, so each caller must choose the pen, and the
// brush for filled shapes, before drawing its symbol.
void drawRoundBack(QPainter &p, int size, const QColor &colour)
{
    const QRectF r(1, 1, size - 2.0, size - 2.0);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

} // namespace

QImage applicationIconImage(int size)
{
    return glyphTile(size, QColor(0xC0, 0x1F, 0x1F), QStringLiteral("字"));
}

// applicationIcon asks for a built picture named "icon-" plus each of these sizes, so a size added
// here needs its picture too.
QList<int> applicationIconSizes()
{
    // The sizes a window manager and a tray ask for; the desktop entry has its own file.
    return {16, 24, 32, 48, 64};
}

// Holds one pixmap per size, so that Qt can pick a fitting one instead of scaling a single
// picture.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : applicationIconSizes())
        icon.addPixmap(QPixmap::fromImage(builtPicture(QStringLiteral("icon-%1").arg(size))));
    return icon;
}

// The symbols are laid out in fractions of the size, so one set of drawing code serves the
// 16-pixel menu icons and the larger buttons on the background.
QPixmap toolIcon(ToolIcon kind, int size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Strokes keep a minimum of 1.5 pixels so that small icons stay readable: at 16, 16 / 11 is
    // about 1.45 and is raised to 1.5, at 33 the width is 3.
    const qreal line = qMax(1.5, s / 11.0);
    QPen white(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (kind) {
    case ToolIcon::Website: {
        drawRoundBack(p, size, QColor(0x1E, 0x88, 0x5A));
        p.setPen(QPen(Qt::white, line * 0.7));
        p.setBrush(Qt::NoBrush);
        const QRectF globe(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
        p.drawEllipse(globe);
        // A narrower ellipse of the same height, centred in the globe from 0.38 to 0.62, reads as
        // its meridians.
        p.drawEllipse(QRectF(s * 0.38, s * 0.2, s * 0.24, s * 0.6));
        p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
        break;
    }
    case ToolIcon::Help: {
        drawRoundBack(p, size, QColor(0x2F, 0x6F, 0xC8));
        QFont font(QStringLiteral("黑体"));
        font.setPixelSize(qRound(s * 0.72));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case ToolIcon::Update: {
        drawRoundBack(p, size, QColor(0xE0, 0x8A, 0x1A));
        p.setPen(white);
        p.drawLine(QPointF(s * 0.5, s * 0.76), QPointF(s * 0.5, s * 0.26));
        p.drawLine(QPointF(s * 0.3, s * 0.45), QPointF(s * 0.5, s * 0.25));
        p.drawLine(QPointF(s * 0.7, s * 0.45), QPointF(s * 0.5, s * 0.25));
        break;
    }
    case ToolIcon::Settings: {
        drawRoundBack(p, size, QColor(0x5A, 0x6B, 0x7D));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath gear;
        const QPointF c(s / 2, s / 2);
        // Eight teeth at steps of 45 degrees. Each is built upright around the origin, from 0.34
        // to 0.18 of the size above it, so its foot reaches into the hub of radius 0.24.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            QPainterPath tooth;
            tooth.addRect(QRectF(-s * 0.06, -s * 0.34, s * 0.12, s * 0.16));
            QTransform t;
            // QTransform applies the operation added last first: the tooth is turned about the
            // origin and then moved to the centre. In the other order it would swing round the
            // image's corner.
            t.translate(c.x(), c.y());
            t.rotateRadians(a);
            gear.addPath(t.map(tooth));
        }
        gear.addEllipse(c, s * 0.24, s * 0.24);
        p.drawPath(gear.simplified());
        // The hole in the hub is a disc in the base colour of the round back, painted over the
        // gear, so a new back colour has to be changed here as well.
        p.setBrush(QColor(0x5A, 0x6B, 0x7D));
        p.drawEllipse(c, s * 0.1, s * 0.1);
        break;
    }
    case ToolIcon::Minimise: {
        drawRoundBack(p, size, QColor(0x3C, 0x8D, 0xBC));
        p.setPen(white);
        p.drawLine(QPointF(s * 0.28, s * 0.62), QPointF(s * 0.72, s * 0.62));
        break;
    }
    case ToolIcon::Close: {
        drawRoundBack(p, size, QColor(0xC8, 0x3A, 0x2E));
        p.setPen(white);
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
        break;
    }
    }
    return QPixmap::fromImage(image);
}

// Separators and submenus both come with the command None and normally have no icon; the entry N3
// is the one exception, and only its name can tell it apart.
bool hasMenuIcon(launcher::LauncherCommand command, const QString &name)
{
    return command != launcher::LauncherCommand::None || name == QLatin1String("N3");
}

// Items without an icon get an empty QIcon before any built picture is asked for.
QIcon menuIcon(launcher::LauncherCommand command, const QString &name)
{
    if (!hasMenuIcon(command, name))
        return {};
    return QIcon(QPixmap::fromImage(builtPicture(QStringLiteral("menu-") + name)));
}

// Draws the picture that menuIcon later loads. The name matters only for the hasMenuIcon test; the
// command alone chooses the drawing. Items without an icon give a null image.
QImage menuIconImage(launcher::LauncherCommand command, const QString &name)
{
    using C = launcher::LauncherCommand;
    constexpr int size = 16;
    if (!hasMenuIcon(command, name))
        return {};
    QImage image;
    // There is no default case, so that compilers can warn when a new command is not handled;
    // until it is, such a command would give a null image.
    switch (command) {
    // Only N3 gets here, since hasMenuIcon has already turned away every other item with the
    // command None.
    case C::None: image = glyphTile(size, QColor(0x2B, 0x5C, 0x9E), QStringLiteral("查")); break;
    case C::Character: image = glyphTile(size, QColor(0xC0, 0x1F, 0x1F), QStringLiteral("字")); break;
    case C::Word: image = glyphTile(size, QColor(0x1E, 0x7A, 0x3C), QStringLiteral("词")); break;
    case C::Idiom: image = glyphTile(size, QColor(0x8E, 0x44, 0xAD), QStringLiteral("成")); break;
    case C::FullText: image = glyphTile(size, QColor(0x16, 0x7F, 0x8F), QStringLiteral("全")); break;
    case C::OtherLookups: image = glyphTile(size, QColor(0xB0, 0x6A, 0x10), QStringLiteral("他")); break;
    case C::Appendix: image = glyphTile(size, QColor(0x6D, 0x4C, 0x41), QStringLiteral("附")); break;
    // The braces end the painter's life before the image is returned below.
    case C::Contact: {
        image = blank(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2F, 0x6F, 0xC8), 1.2));
        p.setBrush(QColor(0xFF, 0xF8, 0xE1));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawPolyline(QList<QPointF>{{1.5, 3.5}, {8, 9}, {14.5, 3.5}});
        break;
    }
    // These four reuse the drawings of the tool buttons, so a menu item and its button look alike.
    case C::Update: return toolIcon(ToolIcon::Update, size).toImage();
    case C::Settings: return toolIcon(ToolIcon::Settings, size).toImage();
    case C::Help: return toolIcon(ToolIcon::Help, size).toImage();
    case C::Quit: return toolIcon(ToolIcon::Close, size).toImage();
    }
    return image;
}

} // namespace mirulan::ui
