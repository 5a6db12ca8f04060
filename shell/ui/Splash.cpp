/*
 * Paints a product picture and shows it in a borderless window until a left click or the ticker
 * ends it. drawPicture() renders the picture into an image; the constructor instead fetches a
 * ready one by the name "splash", so paintEvent() only copies pixels and adds the edition note. A
 * one-second timer drives onTick(), which asks the ticker whether to close. Click and tick both
 * end in closeEvent(), which stops the timer.
 */
#include "Splash.h"

#include "BuiltPictures.h"
#include "Guard.h"
#include "ProductInfo.h"
#include "ProgramDir.h"
#include "ReducedDictionary.h"
#include "SplashTicker.h"
#include "buildsettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>

namespace {

const QString kProductName = mirulan::product::name();
const QString kVersion = mirulan::product::version();

// Sizes are pixels, not points, so the text keeps to the fixed coordinates below whatever the
// screen's resolution.
QFont face(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// An arrow pointing right, its tip at the right end of box.
void drawArrow(QPainter &p, const QRectF &box, const QColor &colour)
{
    // A box of 120 × 26 gives a shaft about 8.7 thick and a head 23.4 long. The box has to be
    // wider than 0.9 of its height, or the head would begin left of it.
    const qreal shaft = box.height() / 3;
    const qreal headLength = box.height() * 0.9;
    QPainterPath arrow;
    arrow.moveTo(box.left(), box.center().y() - shaft / 2);
    arrow.lineTo(box.right() - headLength, box.center().y() - shaft / 2);
    arrow.lineTo(box.right() - headLength, box.top());
    arrow.lineTo(box.right(), box.center().y());
    arrow.lineTo(box.right() - headLength, box.bottom());
    arrow.lineTo(box.right() - headLength, box.center().y() + shaft / 2);
    arrow.lineTo(box.left(), box.center().y() + shaft / 2);
    arrow.closeSubpath();
    p.fillPath(arrow, colour);
}

// The product picture: name, version, web address and three arrows along the bottom.
void paintSplash(QPainter &p, const QRect &area)
{
    // Positions below come from area's width and height alone, so area has to start at (0, 0), as
    // picture.rect() does.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(0x1B, 0x3E, 0x75));
    sky.setColorAt(0.62, QColor(0x2F, 0x6C, 0xB5));
    sky.setColorAt(1.0, QColor(0xD9, 0xE8, 0xF7));
    p.fillRect(area, sky);

    // A large faint character as a watermark behind the name.
    QRadialGradient glow(QPointF(area.width() * 0.78, area.height() * 0.36), area.width() * 0.4);
    // At 500 × 375 the glow is centred on (390, 135) with radius 200. Beyond the radius the last,
    // transparent stop goes on, so filling the whole area lightens only the circle.
    glow.setColorAt(0.0, QColor(255, 255, 255, 70));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(area, glow);
    p.setFont(face(QStringLiteral("宋体"), 230, true));
    p.setPen(QColor(255, 255, 255, 38));
    p.drawText(QRect(area.width() - 290, 0, 290, 290), Qt::AlignCenter, QStringLiteral("字"));

    p.setFont(face(QStringLiteral("黑体"), 40, true));
    // The shadow goes down first, so that the white name covers all but its edge.
    p.setPen(QColor(0, 0, 0, 90));
    const QRect nameBox(32, 92, area.width() - 64, 60);
    p.drawText(nameBox.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, kProductName);
    p.setPen(Qt::white);
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, kProductName);

    p.setPen(QPen(QColor(0xF5, 0xC5, 0x42), 3));
    p.drawLine(QPointF(36, 158), QPointF(area.width() - 120, 158));

    p.setFont(face(QStringLiteral("宋体"), 18));
    p.setPen(QColor(0xE6, 0xEF, 0xFA));
    p.drawText(QRect(36, 168, area.width() - 72, 28), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("单字 · 词语 · 成语 · 全文检索"));

    p.setFont(face(QStringLiteral("黑体"), 22, true));
    p.setPen(QColor(0xF5, 0xC5, 0x42));
    // paintEvent() puts the edition note on this line from x = 140, so the version text has to end
    // before that.
    p.drawText(QRect(36, 204, 240, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("版本 ") + kVersion);

    p.setFont(face(QStringLiteral("宋体"), 14));
    p.setPen(QColor(0x1B, 0x3E, 0x75));
    p.drawText(QRect(36, area.height() - 92, area.width() - 72, 22), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromUtf8(mirulan::build::website));

    // Three arrows along the bottom.
    const QColor arrowColours[] = {QColor(0x2F, 0x6C, 0xB5), QColor(0x4E, 0x8E, 0xD6), QColor(0xF0, 0xA8, 0x30)};
    // At width 500: 3 × 120 + 2 × 28 = 416, so the arrows start at 42, 190 and 338 and leave 42 on
    // the right.
    const qreal arrowWidth = 120, arrowHeight = 26, gap = 28;
    const qreal left = (area.width() - (3 * arrowWidth + 2 * gap)) / 2;
    for (int i = 0; i < 3; ++i)
        drawArrow(
            p, QRectF(left + i * (arrowWidth + gap), area.height() - 52, arrowWidth, arrowHeight), arrowColours[i]);

    p.setPen(QPen(QColor(0x12, 0x2C, 0x55), 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path; the half-pixel inset puts it exactly on the
    // outermost pixels instead of blurring it across the edge.
    p.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

QImage Splash::drawPicture()
{
    // A new QImage has undefined pixels; the sky gradient covers them all first. Drawing text
    // needs a QGuiApplication to exist.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    paintSplash(p, picture.rect());
    return picture;
}

Splash::Splash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(mirulan::ui::builtPicture(QStringLiteral("splash"))),
      m_editionNote(mirulan::launcher::isReducedDictionary(mirulan::dataDir())
              ? mirulan::launcher::kReducedDictionaryLabel
              : QString()),
      m_tickTimer(new QTimer(this)),
      m_ticker(new mirulan::SplashTicker)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(kWidth, kHeight);
    // Hiding the splash before the main window shows must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // This reads size(), so it has to follow setFixedSize().
    centreOnScreen();

    m_tickTimer->setObjectName(QStringLiteral("tickTimer"));
    m_tickTimer->setInterval(1000);
    connect(m_tickTimer, &QTimer::timeout, this, [this] { mirulan::guarded([this] { onTick(); }); });
    // Ticks arrive only while events are processed, and QTimer does not make up for missed ones,
    // so a long blocking step lengthens the splash's life.
    m_tickTimer->start();
}

Splash::~Splash()
{
    // The ticker has no parent to delete it; the timer is a child and goes with the widget.
    delete m_ticker;
}

void Splash::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    // The whole screen counts, panels included: on 1920 × 1080 the window lands at (710, 352).
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

int Splash::tickCount() const
{
    return m_ticker->count();
}

void Splash::onTick()
{
    if (m_ticker->tick())
        close();
}

void Splash::paintEvent(QPaintEvent *)
{
    mirulan::guarded([this] {
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
        // Drawn here and not into the picture, because the dictionary is known only when the
        // program runs.
        if (!m_editionNote.isEmpty()) {
            // Beside the version, in its colour: which dictionary this is.
            p.setFont(face(QStringLiteral("黑体"), 16, true));
            p.setPen(QColor(0xF5, 0xC5, 0x42));
            p.drawText(QRect(140, 210, 220, 30), Qt::AlignLeft | Qt::AlignVCenter, m_editionNote);
        }
    });
}

void Splash::mouseReleaseEvent(QMouseEvent *event)
{
    mirulan::guarded([this, event] {
        event->accept();
        // Acting on release, and only inside the window, lets the user take back a press by
        // dragging off it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            close();
    });
}

void Splash::closeEvent(QCloseEvent *event)
{
    // Closing only hides the splash (the main window destroys it); once
    // hidden it stays hidden, so the timer has nothing left to do.
    m_tickTimer->stop();
    event->accept();
}
