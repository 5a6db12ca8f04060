/*
 * Shows topics of a help file in one reused window, from the address a window asks for to the
 * rendered page. The service opens or reuses the file and hands it to the viewer, whose openLink
 * is the one place that sets a page: first topic, home, contents entries and clicked links all
 * pass through it. The page view then pulls the page's bytes from that file through loadResource.
 * Once a page is set, sourceChanged brings the contents tree and the window title in line, also
 * after back and forward. File, page view and tree must change together, which showTopic sees to
 * before it opens anything.
 */
#include "HelpViewer.h"

#include "Guard.h"
#include "Help.h"
#include "HelpContents.h"
#include "Platform.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>

namespace mirulan::ui {

namespace {

// Marks a URL as a path inside the help file; topicUrl writes it, and loadResource, currentTopic
// and openLink test for it.
const QString kTopicScheme = QStringLiteral("chm");
const QString kViewerTitle = QStringLiteral("Mirulan汉语电子字典帮助");

} // namespace

// Serves the pages, pictures and style sheets of the help file to the page view.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // Shared with the viewer and set by showTopic before a page is opened; while it is null every
    // resource comes back empty.
    std::shared_ptr<HelpFile> file;

    // QTextBrowser calls this for the page itself and for what the page refers to. The resource
    // type is ignored because the path alone finds the object; an invalid QVariant means there is
    // none.
    QVariant loadResource(int, const QUrl &name) override
    {
        // Only the help file's own content: a page never reaches the disk or the network.
        if (!file || name.scheme() != kTopicScheme)
            return QVariant();
        const std::optional<QByteArray> content = file->read(name.path(QUrl::FullyDecoded));
        return content ? QVariant(*content) : QVariant();
    }
};

HelpViewer::HelpViewer(QWidget *parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(kViewerTitle);
    // Closing the viewer, or leaving it open, has no say in whether the application quits with its
    // last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(860, 620);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("page"));
    // Without this the browser would follow a click itself; now it only emits anchorClicked, and
    // openLink decides what happens.
    m_browser->setOpenLinks(false);
    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_browser);
    // Extra width goes to the page, while the contents keep theirs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 660});
    setCentralWidget(splitter);

    QToolBar *tools = addToolBar(QStringLiteral("导航"));
    tools->setObjectName(QStringLiteral("navigation"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction *contentsAction
        = tools->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("目录"));
    contentsAction->setObjectName(QStringLiteral("contentsAction"));
    contentsAction->setCheckable(true);
    contentsAction->setChecked(true);
    QAction *back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("后退"));
    back->setObjectName(QStringLiteral("back"));
    back->setEnabled(false);
    QAction *forward = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("前进"));
    forward->setObjectName(QStringLiteral("forward"));
    forward->setEnabled(false);
    QAction *home = tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("主页"));
    home->setObjectName(QStringLiteral("home"));
    // The viewer lies over the window that asked for it; it must be easy to put away.
    QAction *closeAction
        = tools->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关闭"));
    closeAction->setObjectName(QStringLiteral("close"));
    // Escape works wherever the focus is in this window, in the tree as well as in the page.
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, guardedSlot([this](bool) { close(); }));

    connect(contentsAction, &QAction::toggled, m_contents, &QWidget::setVisible);
    connect(back, &QAction::triggered, this, guardedSlot([this](bool) { m_browser->backward(); }));
    connect(forward, &QAction::triggered, this, guardedSlot([this](bool) { m_browser->forward(); }));
    connect(home, &QAction::triggered, this, guardedSlot([this](bool) { goHome(); }));
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, guardedSlot([this](const QUrl &url) { openLink(url); }));
    // Emitted by setSource, backward and forward, but not by setHtml, so showNotFound has to set
    // the title itself.
    connect(m_browser, &QTextBrowser::sourceChanged, this, guardedSlot([this](const QUrl &url) {
        selectContentsEntry(url.path(QUrl::FullyDecoded));
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? kViewerTitle : title + QStringLiteral(" - ") + kViewerTitle);
    }));
    // A click or Enter on an entry opens its topic (once, even where a click also activates).
    const auto openEntry = [this](QTreeWidgetItem *item, int) {
        // An entry that is only a heading has no topic and does nothing. Where one click sends
        // both signals, the second finds its topic already current and stops.
        const QString topic = item->data(0, Qt::UserRole).toString();
        if (!topic.isEmpty() && topic != currentTopic())
            openLink(topicUrl(topic));
    };
    connect(m_contents, &QTreeWidget::itemActivated, this, guardedSlot(openEntry));
    connect(m_contents, &QTreeWidget::itemClicked, this, guardedSlot(openEntry));
}

QTextBrowser *HelpViewer::browser() const
{
    return m_browser;
}

// Gives each topic one spelling: "html/a.htm" and "/html/a.htm" both become the path
// "/html/a.htm". DecodedMode takes a percent sign literally, so reading the path back with
// FullyDecoded returns the same text.
QUrl HelpViewer::topicUrl(const QString &topic)
{
    QUrl url;
    url.setScheme(kTopicScheme);
    url.setPath(topic.startsWith(QLatin1Char('/')) ? topic : QLatin1Char('/') + topic, QUrl::DecodedMode);
    return url;
}

QString HelpViewer::currentTopic() const
{
    const QUrl source = m_browser->source();
    return source.scheme() == kTopicScheme ? source.path(QUrl::FullyDecoded) : QString();
}

QString HelpViewer::missingFileText(const QString &fileName)
{
    return QStringLiteral("找不到帮助文件“%1”。").arg(fileName);
}

QString HelpViewer::damagedFileText(const QString &fileName)
{
    return QStringLiteral("帮助文件“%1”已损坏，无法打开。").arg(fileName);
}

QString HelpViewer::missingTopicText(const QString &topic)
{
    return QStringLiteral("帮助文件中没有“%1”这一页。").arg(topic);
}

QString HelpViewer::damagedTopicText(const QString &fileName, const QString &topic)
{
    return QStringLiteral("帮助文件“%1”已损坏，“%2”这一页无法读出。").arg(fileName, topic);
}

void HelpViewer::showTopic(
    std::shared_ptr<HelpFile> file, const QString &fileName, const QString &topic, HelpProblem problem)
{
    // The same file object keeps its history and tree. Another one, or null, drops both, since the
    // old steps would lead to pages of a file no longer shown. The page view gets the file before
    // openLink runs, as loadResource reads from it.
    if (file.get() != m_file.get()) {
        m_file = std::move(file);
        m_browser->file = m_file;
        m_browser->clearHistory();
        loadContents();
    }
    if (!m_file) {
        showNotFound(problem == HelpProblem::Damaged ? damagedFileText(fileName) : missingFileText(fileName));
        return;
    }
    m_homeTopic = m_file->defaultTopic();
    // An address that names no topic opens the file's default one.
    const QString wanted = topic.isEmpty() ? m_homeTopic : topic;
    openLink(topicUrl(wanted));
}

void HelpViewer::openLink(const QUrl &link)
{
    // A relative link counts from the page it stands on: "b.htm" on chm:/html/a.htm becomes
    // chm:/html/b.htm, and "#x" stays on the same page.
    const QUrl url = link.isRelative() ? m_browser->source().resolved(link) : link;
    if (url.scheme() == kTopicScheme) {
        // The path leaves out a fragment such as "#x", so the lookup is for the page alone, while
        // setSource below gets the whole URL and can scroll to the anchor.
        const QString topic = url.path(QUrl::FullyDecoded);
        if (!m_file || !m_file->contains(topic)) {
            showNotFound(missingTopicText(topic.mid(1)));
            return;
        }
        // Read before it is shown: a page that cannot be read would show as a blank page.
        if (m_file->readObject(topic).problem != HelpProblem::None) {
            showNotFound(damagedTopicText(m_file->path(), topic.mid(1)));
            return;
        }
        m_browser->setSource(url, QTextDocument::HtmlResource);
        return;
    }
    // Links of other schemes, such as file or ftp, do nothing.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto"))
        shell().openUrl(url);
}

void HelpViewer::showNotFound(const QString &what)
{
    // Replaces the page without a history step: there is nothing to go back to.
    m_browser->setHtml(QStringLiteral("<html><head><meta charset=\"utf-8\"><title>找不到网页</title></head>"
                                      "<body><h2>无法显示该页</h2><p>%1</p></body></html>")
                           .arg(what.toHtmlEscaped()));
    setWindowTitle(kViewerTitle);
}

void HelpViewer::goHome()
{
    if (m_file && !m_homeTopic.isEmpty())
        openLink(topicUrl(m_homeTopic));
}

void HelpViewer::loadContents()
{
    m_contents->clear();
    if (!m_file)
        return;
    // A file that names no contents, or whose contents cannot be read, leaves the tree empty; its
    // pages still open.
    const QString contentsFile = m_file->contentsFile();
    const std::optional<QByteArray> hhc = contentsFile.isEmpty() ? std::nullopt : m_file->read(contentsFile);
    if (!hhc)
        return;
    // The path from the top to the latest entry: the parent of an entry at depth d is element d -
    // 1. For depths 0, 1, 1, 0 named A, B, C, D the list goes [A], [A, B], [A, C], [D], so B and C
    // hang under A, and D is at the top.
    QList<QTreeWidgetItem *> parents;
    for (const HelpContentsEntry &entry : parseHelpContents(QString::fromUtf8(*hhc))) {
        while (parents.size() > entry.depth)
            parents.removeLast();
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.name);
        // Stored in the form topicUrl gives, with the leading slash, so that it compares directly
        // with currentTopic and with the path from sourceChanged.
        if (!entry.local.isEmpty())
            item->setData(0, Qt::UserRole, topicUrl(entry.local).path(QUrl::FullyDecoded));
        while (parents.size() < entry.depth)
            parents.append(item); // a skipped level: hang deeper entries here
        parents.append(item);
    }
    m_contents->expandAll();
}

void HelpViewer::selectContentsEntry(const QString &topic)
{
    // The first match in tree order wins, ignoring case because a link may spell a path
    // differently from the contents. Headings hold an empty string and cannot match a path that
    // begins with a slash. Setting the current item sends neither itemClicked nor itemActivated,
    // so this does not open the page again.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString().compare(topic, Qt::CaseInsensitive) == 0) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
    m_contents->clearSelection();
}

namespace {

// Over the asking window where it fits, else on its screen (or the primary one).
void centreOver(QWidget *viewer, const QWidget *ownerWindow)
{
    const QScreen *screen
        = ownerWindow && ownerWindow->screen() ? ownerWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Shrinking to the available area first keeps the upper bound of each qBound below from
    // falling under the lower one.
    QRect frame(QPoint(), viewer->size().boundedTo(available.size()));
    frame.moveCenter(ownerWindow && ownerWindow->isVisible() ? ownerWindow->geometry().center() : available.center());
    // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1023, a frame 860
    // wide may start at 164 at most and then ends exactly at 1023.
    frame.moveLeft(qBound(available.left(), frame.left(), available.right() - frame.width() + 1));
    frame.moveTop(qBound(available.top(), frame.top(), available.bottom() - frame.height() + 1));
    viewer->setGeometry(frame);
}

// The service the windows reach through ShowHelpTopic.  The viewer belongs to
// the service; it is a child window of the asking window, so that a modal
// lookup window does not block it.
class ViewerHelpService : public HelpService {
public:
    explicit ViewerHelpService(const QString &helpLibrary) : m_engine(helpLibrary) { }
    // Runs before the members are destroyed, so the viewer's hold on the file ends first, then
    // m_file's, and the engine goes last.
    ~ViewerHelpService() override { delete m_viewer; }

    void showTopic(QObject *owner, const QString &address) override
    {
        m_engine.load();
        const HelpAddress where = HelpAddress::parse(address);
        HelpProblem problem = HelpProblem::None;
        const std::shared_ptr<HelpFile> file = helpFile(where.file, problem);

        QWidget *ownerWindow = nullptr;
        if (auto *widget = qobject_cast<QWidget *>(owner))
            ownerWindow = widget->window();
        // Centred only when created; later requests leave the window where the user put it.
        if (!m_viewer) {
            m_viewer = new HelpViewer(ownerWindow);
            centreOver(m_viewer, ownerWindow);
        } else if (m_viewer->parentWidget() != ownerWindow) {
            // setParent hides a window and may move it, so the geometry is put back here and
            // show() below makes it visible again.
            const QRect geometry = m_viewer->geometry();
            m_viewer->setParent(ownerWindow, Qt::Window);
            m_viewer->setGeometry(geometry);
        }
        m_viewer->showTopic(file, where.file, where.topic, problem);
        m_viewer->show();
        m_viewer->raise();
        m_viewer->activateWindow();
    }

private:
    // The open help file, reopened when an update has replaced it; kept
    // otherwise so that the viewer keeps its history.
    std::shared_ptr<HelpFile> helpFile(const QString &path, HelpProblem &problem)
    {
        // Size and modification time together stand for the file's content; a missing file has an
        // empty stamp.
        const QFileInfo info(path);
        const QString stamp = info.exists()
            ? QString::number(info.size()) + QLatin1Char('@') + info.lastModified().toString(Qt::ISODateWithMs)
            : QString();
        // With no open file each request tries again, so a help file that turns up later is found.
        // A reopened file is a new object, which is how the viewer's showTopic notices the change.
        if (!m_file || m_file->path() != path || stamp != m_stamp) {
            m_file = m_engine.open(path, &m_problem);
            m_stamp = stamp;
        }
        problem = m_problem;
        return m_file;
    }

    HelpEngine m_engine;
    std::shared_ptr<HelpFile> m_file;
    // The outcome of the last open, kept so that a request served without reopening reports the
    // same.
    HelpProblem m_problem = HelpProblem::None;
    QString m_stamp;
    // A parent window that is destroyed takes the viewer with it; the QPointer then turns null,
    // and the next request creates a new viewer.
    QPointer<HelpViewer> m_viewer;
};

} // namespace

void installHelpService(const QString &helpLibrary)
{
    // Never destroyed at exit: its viewer must not outlive the application object.
    static ViewerHelpService *service = nullptr;
    // The new service is set before the old one is deleted, so the registered service is not a
    // deleted one in between. On the first call there is nothing to delete.
    auto *replacement = new ViewerHelpService(helpLibrary);
    setHelpService(replacement);
    delete service;
    service = replacement;
}

} // namespace mirulan::ui
