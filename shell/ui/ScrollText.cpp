#include "ScrollText.h"

#include "Guard.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace mirulan::ui {

namespace {

using launcher::ReadmeAlign;
using launcher::ReadmeFont;

// Measuring and painting share these flags; with different ones the lines would break at other
// places than their heights allow for.
constexpr int kWrapFlags = Qt::TextWordWrap;
constexpr int kLineGap = 4;

int alignmentFlags(ReadmeAlign align)
{
    switch (align) {
    case ReadmeAlign::Left: return Qt::AlignLeft;
    case ReadmeAlign::Center: return Qt::AlignHCenter;
    case ReadmeAlign::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// The family names are Chinese text in plain string literals, hence the decoding from UTF-8.
QFont face(const char *family, int pixels, bool bold)
{
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

ScrollText::ScrollText(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    const QColor title(0x12, 0x3A, 0x6B);
    const QColor text(0x22, 0x2B, 0x36);
    m_styles.insert(int(ReadmeFont::Title1), {face("黑体", 20, true), title});
    m_styles.insert(int(ReadmeFont::Title2), {face("黑体", 18, true), title});
    m_styles.insert(int(ReadmeFont::Title3), {face("黑体", 16, true), title});
    m_styles.insert(int(ReadmeFont::Title4), {face("黑体", 14, true), title});
    m_styles.insert(int(ReadmeFont::Text1), {face("宋体", 15, false), text});
    m_styles.insert(int(ReadmeFont::Text2), {face("宋体", 14, false), text});
    m_styles.insert(int(ReadmeFont::Text3), {face("宋体", 14, false), text});
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, guardedSlot([this](auto &&...) { step(); }));
    // Stepping starts when the text is first shown (showEvent), so that its
    // first step, and the fonts that loads, come after the first frame.
}

// The scroll position is not reset here; the new total height reaches m_state at the next
// ensureLayout.
void ScrollText::setText(const QString &taggedText)
{
    m_lines = launcher::parseReadme(taggedText);
    invalidateLayout();
}

void ScrollText::setNamedFont(ReadmeFont name, const QFont &font, const QColor &colour)
{
    m_styles.insert(int(name), {font, colour});
    invalidateLayout();
}

QFont ScrollText::namedFont(ReadmeFont name) const
{
    return m_styles.value(int(name)).font;
}

bool ScrollText::isScrolling() const
{
    return m_state.isRunning();
}

void ScrollText::setBackground(const QColor &colour)
{
    const bool opaque = colour.isValid() && colour.alpha() == 255;
    m_background = opaque ? colour : QColor();
    // Painting its background itself, the text covers all it is given:
    // nothing beneath needs painting, and a step can move the pixels on
    // screen, the even background with them.
    setAttribute(Qt::WA_TranslucentBackground, !opaque);
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    update();
}

void ScrollText::setScrolling(bool on)
{
    m_state.setRunning(on);
    updateStepping();
}

void ScrollText::updateStepping()
{
    // isVisible() stays true while the window is minimised; the hide event
    // that minimising sends does not change it, so the state is asked of
    // the window.
    const bool onScreen = isVisible() && !window()->isMinimized();
    if (isScrolling() && onScreen) {
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void ScrollText::toggleScrolling()
{
    setScrolling(!isScrolling());
}

void ScrollText::invalidateLayout()
{
    m_laidOutFor = QSize();
    m_linePictures.clear();
    update();
}

// Measures the lines (wrapped to the width) when text, fonts or size changed;
// done on demand, so building the text costs nothing until it is painted.
void ScrollText::ensureLayout()
{
    if (m_laidOutFor == size())
        return;
    m_laidOutFor = size();
    m_linePictures.clear();
    m_lineHeights.clear();
    m_contentHeight = 0;
    const int w = qMax(1, width());
    for (const launcher::ReadmeLine &line : std::as_const(m_lines)) {
        const QFontMetrics fm(m_styles.value(int(line.font)).font);
        const int h = line.text.isEmpty() ? fm.height()
                                          : fm.boundingRect(QRect(0, 0, w, 100000), kWrapFlags, line.text).height();
        m_lineHeights.append(h + kLineGap);
        m_contentHeight += h + kLineGap;
    }
    m_state.setHeights(height(), m_contentHeight);
}

void ScrollText::step()
{
    ensureLayout();
    const int top = m_state.textTop();
    const bool entered = m_entered;
    m_state.step(1);
    m_entered = m_entered || m_state.isRunning();
    // One pixel up: what is on screen moves and only the bottom line is
    // painted.  Transparent, or starting over at the bottom: all of it.
    if (m_background.isValid() && entered && m_state.textTop() == top - 1)
        scroll(0, -1);
    else
        update();
}

void ScrollText::showEvent(QShowEvent *)
{
    guarded([this] { updateStepping(); });
}

void ScrollText::hideEvent(QHideEvent *)
{
    guarded([this] { updateStepping(); });
}

// No new layout is asked for here: ensureLayout notices by itself that the size differs from
// m_laidOutFor.
void ScrollText::resizeEvent(QResizeEvent *)
{
    update();
}

void ScrollText::paintEvent(QPaintEvent *event)
{
    guarded([this, event] {
        const QRect area = event->rect();
        QPainter p(this);
        if (m_background.isValid())
            p.fillRect(area, m_background);
        // Until its first step the text waits just below the view: nothing
        // shows, so neither its fonts nor its measuring are needed yet.
        if (!m_entered)
            return;
        ensureLayout();
        p.setClipRect(area);
        int y = m_state.textTop();
        // Steps paint the bottom row only: the line there is kept as drawn,
        // the others are drawn afresh when a whole painting needs them.
        const int bottom = height() - 1;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const int h = m_lineHeights.value(i);
            if (y + h > area.top() && y <= area.bottom())
                p.drawPixmap(0, y, linePicture(i));
            if (y > bottom || y + h <= bottom)
                m_linePictures.remove(i);
            y += h;
        }
    });
}

// A line as drawn: a step paints one row of pixels, and laying the line
// out again for each would cost far more.
QPixmap ScrollText::linePicture(qsizetype index)
{
    const auto kept = m_linePictures.constFind(index);
    if (kept != m_linePictures.cend())
        return *kept;
    const qreal ratio = devicePixelRatioF();
    const QSize size(width(), m_lineHeights.value(index));
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    const launcher::ReadmeLine &line = m_lines[index];
    const Style style = m_styles.value(int(line.font));
    p.setFont(style.font);
    p.setPen(style.colour);
    p.drawText(QRect(QPoint(), size), kWrapFlags | alignmentFlags(line.align) | Qt::AlignTop, line.text);
    p.end();
    m_linePictures.insert(index, picture);
    return picture;
}

void ScrollText::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so that a click on the text never starts a window drag.
    event->accept();
}

void ScrollText::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepted for each button, so that no release reaches the picture below, which carries the
    // window drag. Only a left release inside the widget toggles, so moving off before letting go
    // cancels the click.
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guarded([this] { toggleScrolling(); });
}

} // namespace mirulan::ui
