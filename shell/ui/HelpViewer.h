#pragma once

#include "HelpEngine.h"

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <memory>

class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace mirulan::ui {

class HelpBrowser;

// The help viewer window: shows topics of one help file with back, forward
// and home, and its table of contents beside the page.  Links between topics
// stay in the viewer; web and mail links go to the desktop shell.
class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // file may be null (the help file could not be opened; problem says why):
    // the viewer then says so in place of the page, as it does for a topic
    // the file lacks or a page it cannot read.
    void showTopic(std::shared_ptr<HelpFile> file, const QString &fileName, const QString &topic,
        HelpProblem problem = HelpProblem::MissingFile);

    // The texts in place of a page.
    static QString missingFileText(const QString &fileName);
    static QString damagedFileText(const QString &fileName);
    static QString missingTopicText(const QString &topic);
    static QString damagedTopicText(const QString &fileName, const QString &topic);

    QTextBrowser *browser() const;
    QString currentTopic() const; // path inside the help file, empty while a "not found" page shows

    static QUrl topicUrl(const QString &topic);

private:
    void openLink(const QUrl &url);
    void showNotFound(const QString &what);
    void goHome();
    void loadContents();
    void selectContentsEntry(const QString &topic);

    std::shared_ptr<HelpFile> m_file;
    HelpBrowser *m_browser = nullptr;
    QTreeWidget *m_contents = nullptr;
    QString m_homeTopic;
};

// Installs the program's help service: topics of help.chm are read through
// the help engine and shown in the help viewer window.  Start-up calls it
// once, before any window can ask for help; a second call replaces the
// service (tests name a library that is missing).
void installHelpService(const QString &helpLibrary = QString::fromLatin1(kHelpLibrary));

} // namespace mirulan::ui
