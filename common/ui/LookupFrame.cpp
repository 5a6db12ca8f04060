#include "LookupFrame.h"

#include "FrameButton.h"
#include "Guard.h"
#include "Help.h"
#include "WindowDrag.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace mirulan::ui {

namespace {

Qt::WindowFlags frameFlags(const FrameOptions &options)
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (options.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

LookupFrame::LookupFrame(const FrameOptions &options, QWidget *parent)
    : QWidget(parent, frameFlags(options)), m_helpTopic(options.helpTopic)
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
    m_background->setPixmap(picture);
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
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && !m_helpTopic.isEmpty()) {
        guarded([this] { showHelp(); });
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mirulan::ui
