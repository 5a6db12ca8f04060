/*
 * Paints the launcher's surface into one image and later tells the window how to show it and where
 * its link lies. drawLauncherBackground layers sky, title, labels, icons, panel and frame, then
 * stores the measured width of the web address inside the image as text. The running program does
 * not repeat that work: launcherBackground and webAddressArea read the built picture and its text
 * back. Positions come from launcher::layout, which the main window also uses for its hot areas
 * and buttons, so both move together.
 */
#include "LauncherArtwork.h"

#include "BuiltPictures.h"
#include "ContactLinks.h"
#include "LauncherIcons.h"
#include "LauncherLayout.h"
#include "Product.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace mirulan::ui {

namespace {

namespace layout = launcher::layout;

// Both keys tie writing to reading: if the text key differed between drawLauncherBackground and
// webAddressArea, the width would not be found.
const QString kPictureName = QStringLiteral("launcher");
const QString kWebAddressWidth = QStringLiteral("web-address-width");

const QColor kDeep(0x12, 0x3A, 0x6B);
const QColor kInk(0x1F, 0x3F, 0x6E);

void paintSky(QPainter &p)
{
    const QRect all(QPoint(0, 0), layout::kPicture);
    QLinearGradient sky(0, 0, 0, all.height());
    sky.setColorAt(0.0, QColor(0x1B, 0x4F, 0x8F));
    sky.setColorAt(0.45, QColor(0x4D, 0x8A, 0xC9));
    sky.setColorAt(1.0, QColor(0xD6, 0xE7, 0xF6));
    p.fillRect(all, sky);

    // A soft light behind the title and faint rings as texture.
    QRadialGradient glow(QPointF(520, 90), 360);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // The rectangle's left and bottom edges touch the glow's circle (520 - 360 = 160, 90 + 360 =
    // 450), where its alpha has reached 0, so no edge shows.
    p.fillRect(QRect(160, 0, 640, 450), glow);
    p.setPen(QPen(QColor(255, 255, 255, 28), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(700, 560), 170, 170);
    p.drawEllipse(QPointF(700, 560), 110, 110);

    // The band on the left that carries the labels.
    QPainterPath band;
    band.addRoundedRect(QRectF(28, 150, 190, 420), 14, 14);
    p.fillPath(band, QColor(255, 255, 255, 40));
}

// Shared by painting and measuring; a different font in either would make the link's clickable
// width disagree with what is seen.
QFont webAddressFont()
{
    QFont web(QStringLiteral("宋体"));
    web.setPixelSize(15);
    web.setUnderline(true);
    return web;
}

void paintTitle(QPainter &p, const QString &webAddress)
{
    // The seal of the program.
    p.drawImage(QRect(68, 30, 110, 110), applicationIconImage(110));

    QFont name(QStringLiteral("黑体"));
    name.setPixelSize(44);
    name.setBold(true);
    p.setFont(name);
    const QString product = launcher::kApplicationTitle;
    const QRect nameRect = layout::kProductName;
    p.setPen(QColor(0, 0, 0, 90));
    // The shadow goes first, two pixels down and right, so that the white name covers all but its
    // rim.
    p.drawText(nameRect.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, product);
    p.setPen(Qt::white);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, product);

    // The version as a small badge after the name.
    const int nameWidth = QFontMetrics(name).horizontalAdvance(product);
    // Placed from the measured name, so a longer title pushes the badge right. Half of the height
    // 28 is 14, which both centres it on the name and rounds its ends fully.
    const QRect badge(nameRect.left() + nameWidth + 12, nameRect.center().y() - 14, 54, 28);
    QPainterPath pill;
    pill.addRoundedRect(badge, 14, 14);
    p.fillPath(pill, QColor(0xE0, 0x8A, 0x1A));
    QFont versionFont(QStringLiteral("黑体"));
    versionFont.setPixelSize(18);
    versionFont.setBold(true);
    p.setFont(versionFont);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, launcher::kVersion);

    p.setFont(webAddressFont());
    p.setPen(QColor(0xFF, 0xF3, 0xC4));
    p.drawText(layout::kWebAddress, Qt::AlignLeft | Qt::AlignVCenter, webAddress);
}

void paintLabels(QPainter &p)
{
    // Captions, colours, layout::kLabels and the main window's kHotAreas share one index; reorder
    // them together or a label opens the wrong window.
    static const QString captions[layout::kLabelCount] = {
        QStringLiteral("单字"),
        QStringLiteral("词语"),
        QStringLiteral("成语"),
        QStringLiteral("附录"),
        QStringLiteral("查义"),
        QStringLiteral("其他"),
    };
    static const QColor colours[layout::kLabelCount] = {
        QColor(0xC0, 0x1F, 0x1F),
        QColor(0x1E, 0x7A, 0x3C),
        QColor(0x8E, 0x44, 0xAD),
        QColor(0x6D, 0x4C, 0x41),
        QColor(0x16, 0x7F, 0x8F),
        QColor(0xB0, 0x6A, 0x10),
    };
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(26);
    font.setBold(true);
    for (int i = 0; i < layout::kLabelCount; ++i) {
        // Half a pixel inwards puts the one-pixel outline on whole pixels: an edge at 28 becomes
        // 28.5 and the pen covers 28 to 29.
        const QRectF r = QRectF(layout::kLabels[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath pill;
        pill.addRoundedRect(r, 12, 12);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(1, QColor(0xE3, 0xEE, 0xFA));
        p.fillPath(pill, g);
        p.setPen(QPen(QColor(0x7F, 0xA4, 0xD3), 1));
        // Needed on each pass: the previous label's dot left its brush set, which would fill this
        // outline over the gradient.
        p.setBrush(Qt::NoBrush);
        p.drawPath(pill);
        // A coloured dot before the caption.
        const QRectF dot(r.left() + 14, r.center().y() - 9, 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawEllipse(dot);
        p.setFont(font);
        p.setPen(kInk);
        // Moving only the left edge by 30 shifts the centred caption 15 pixels right, making room
        // for the dot at 14 to 32.
        p.drawText(r.adjusted(30, 0, 0, 0), Qt::AlignCenter, captions[i]);
    }
}

void paintIcons(QPainter &p)
{
    // The index is the place in layout::iconRect; the main window lays its help to close buttons
    // over 1 to 5 in this order.
    static const ToolIcon icons[layout::kIconCount] = {
        ToolIcon::Website, ToolIcon::Help, ToolIcon::Update, ToolIcon::Settings, ToolIcon::Minimise, ToolIcon::Close};
    for (int i = 0; i < layout::kIconCount; ++i)
        p.drawPixmap(layout::iconRect(i), toolIcon(icons[i], layout::kIcon.width()));
}

void paintReadmePanel(QPainter &p)
{
    QPainterPath panel;
    panel.addRoundedRect(QRectF(layout::kReadmePanel).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(panel, readmePanelColour());
    p.setPen(QPen(QColor(0x7F, 0xA4, 0xD3), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
}

} // namespace

QImage drawLauncherBackground()
{
    const QString webAddress = launcher::websiteUrl().toString();
    // A new QImage holds undefined pixels, so paintSky, which fills the whole picture, has to run
    // before the other parts.
    QImage picture(layout::kPicture, QImage::Format_RGB32);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintSky(p);
    paintTitle(p, webAddress);
    paintLabels(p);
    paintIcons(p);
    paintReadmePanel(p);
    p.setPen(QPen(kDeep, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(0, 0), layout::kPicture).adjusted(0, 0, -1, -1));
    p.end();
    // The address's painted width, for its hot area.
    const int width = QFontMetrics(webAddressFont()).horizontalAdvance(webAddress) + 2;
    picture.setText(kWebAddressWidth, QString::number(width));
    return picture;
}

QPixmap launcherBackground()
{
    return QPixmap::fromImage(builtPicture(kPictureName));
}

QRect webAddressArea()
{
    const QRect area = layout::kWebAddress;
    // Missing or non-numeric text converts to 0 and leaves an area without width. A width above
    // the layout's is cut to it, as the painted address is.
    const int width = qBound(0, builtPictureText(kPictureName, kWebAddressWidth).toInt(), area.width());
    return QRect(area.topLeft(), QSize(width, area.height()));
}

QColor readmePanelColour()
{
    // Fully opaque, which ScrollText::setBackground requires before it will scroll by moving
    // pixels.
    return QColor(0xF1, 0xF6, 0xFB);
}

QColor launcherBackdrop()
{
    return QColor(0x0E, 0x2A, 0x4D);
}

} // namespace mirulan::ui
