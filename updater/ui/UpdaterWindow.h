/*
 * Declares the window that shows an update and passes the user's actions to the UpdateRun it
 * contains. The run drives the widgets through UpdateView, which is inherited privately, so
 * outside code cannot use the window as a view. The flags at the end coordinate the automatic
 * start and closing during a run.
 */
#pragma once

#include "UpdateRun.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace mirulan::update::ui {

// The updater's window "Mirulan汉语电子字典在线升级": the server page and the
// progress page.  A normal, themed, top-most window; its behaviour is in
// UpdateRun.
class UpdaterWindow : public QWidget, private UpdateView {
    Q_OBJECT
public:
    explicit UpdaterWindow(UpdateEnvironment environment, QWidget *parent = nullptr);
    ~UpdaterWindow() override;

    UpdateRun &run() { return m_run; }

    // The constructor creates these widgets and gives them Qt parents, which delete them; no code
    // here may delete them as well.
    QStackedWidget *stepPages = nullptr;
    QListWidget *serverList = nullptr;
    QLineEdit *addressEdit = nullptr;
    QLabel *step1Label = nullptr;
    QLabel *step2Label = nullptr;
    QLabel *step3Label = nullptr;
    QLabel *currentVersionCaption = nullptr;
    QLabel *currentVersionLabel = nullptr;
    QLabel *latestVersionCaption = nullptr;
    QLabel *latestVersionLabel = nullptr;
    QTreeWidget *fileList = nullptr;
    QLabel *progressCaption = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *closeOrCancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setUpRun();
    void layOutVersionLabels();
    void onStartClicked();
    void onCloseOrCancelClicked();

    // UpdateView
    void showPage(Page page) override;
    void setStepReached(int step, bool reached) override;
    void selectServerRow(int row) override;
    void setBaseAddress(const QString &address) override;
    void showVersions(const QString &latest) override;
    void clearFiles() override;
    void addFileRow(const QString &name, int picture) override;
    void setFileDetails(int row, const QString &date, const QString &state) override;
    void setFilePicture(int row, int picture) override;
    void setProgress(const QString &text, int percent) override;
    void setCancelCaption(const QString &caption) override;
    void setStartEnabled(bool enabled) override;
    void processEvents() override;
    void closeWindow() override;
    void showInstalled() override;
    void endProgram() override;

    // Declared after the widget pointers, so those are already null, not indeterminate, when the
    // run is constructed with this window.
    UpdateRun m_run;
    // What m_run.create() returned; if true, the first showEvent starts the update.
    bool m_automatic = false;
    bool m_shownOnce = false;
    // Set when closeEvent refuses a close during a run, and read after start() returns.
    bool m_closeAfterRun = false;
    // True only inside closeWindow(), where it stops closeEvent from refusing the run's own close.
    bool m_closingFromRun = false;
};

// The program: recovers a cut-short installation, shows the window, runs the loop.
int runUpdater(int argc, char **argv);

} // namespace mirulan::update::ui
