#include "LookupFrame.h"

#include "FrameButton.h"
#include "Guard.h"
#include "Help.h"
#include "WindowDrag.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace mirulan::ui {

namespace {

// What a hidden window's backing store keeps: a pixel, not a window's worth.
constexpr QSize kReleasedBackingStore(1, 1);

Qt::WindowFlags frameFlags(const FrameOptions &options)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (options.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

LookupFrame::LookupFrame(const FrameOptions &options, QWidget *parent)
    : QWidget(parent, frameFlags(options)),
      m_helpTopic(options.helpTopic),
      m_releasePixelsWhenHidden(options.releasePixelsWhenHidden)
{
    setWindowTitle(options.title);
    setFixedSize(options.size);

    // First child, so that every control lies above it.
    m_background = new QLabel(this);
    m_background->setGeometry(rect());
    WindowDrag::install(m_background);

    const int top = 5;
    const QSize buttonSize(26, 24);
    m_close = new FrameButton(QStringLiteral("×"), QStringLiteral("关闭"), this);
    m_close->setGeometry(QRect(QPoint(width() - 34, top), buttonSize));
    connect(m_close, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { onCloseClicked(); }));
    if (!m_helpTopic.isEmpty()) {
        m_help = new FrameButton(QStringLiteral("?"), QStringLiteral("帮助"), this);
        m_help->setGeometry(QRect(QPoint(width() - 62, top), buttonSize));
        connect(m_help, &QToolButton::clicked, this, guardedSlot([this](auto &&...) { showHelp(); }));
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LookupFrame::setBackground(const QPixmap &picture)
{
    m_paintBackground = nullptr;
    m_background->setPixmap(picture);
}

void LookupFrame::setBackground(const QString &title, const QList<PaintedCaption> &captions)
{
    m_paintBackground = [title, captions] { return lookupBackground(title, captions); };
    m_background->setPixmap(m_paintBackground());
}

void LookupFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_paintBackground && m_background->pixmap().isNull())
        guarded([this] { m_background->setPixmap(m_paintBackground()); });
}

// A closed window stays hidden until it is asked for again, and most are
// never shown again: the newest of a class is only kept for what it holds.
// Its picture and its backing store (the window's pixels, shared with the
// window system; a window-sized image each) need not stay with it.
void LookupFrame::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_releasePixelsWhenHidden || event->spontaneous())
        return;
    // Queued: the hiding is not over while its event is delivered.
    QTimer::singleShot(0, this, [this] { releasePixels(); });
}

void LookupFrame::releasePixels()
{
    if (!isHidden())
        return;
    if (m_paintBackground)
        m_background->setPixmap(QPixmap());
    // A backing store of another size is made to the window's size again,
    // and painted whole, at its next showing.
    if (QBackingStore *store = backingStore(); store && store->size() != kReleasedBackingStore)
        store->resize(kReleasedBackingStore);
}

void LookupFrame::showHelp()
{
    if (!m_helpTopic.isEmpty())
        ShowHelpTopic(this, QStringLiteral("help.chm::/") + m_helpTopic + QStringLiteral(".htm"));
}

void LookupFrame::onCloseClicked()
{
    close();
}

// Controls leave F1 unhandled, so it arrives here from wherever the focus is.
void LookupFrame::keyPressEvent(QKeyEvent *event)
{
    // F1 with a modifier, or without a help topic, goes to the base class like any other key.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && !m_helpTopic.isEmpty()) {
        guarded([this] { showHelp(); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mirulan::ui
