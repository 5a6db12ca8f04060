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

    QStackedWidget *Notebook_step = nullptr;
    QListWidget *ListBox_servers = nullptr;
    QLineEdit *Edt_url = nullptr;
    QLabel *lbl_bz1 = nullptr;
    QLabel *lbl_bz2 = nullptr;
    QLabel *lbl_bz3 = nullptr;
    QLabel *lbl_ver1 = nullptr;
    QLabel *oldver = nullptr;
    QLabel *lbl_ver2 = nullptr;
    QLabel *newver = nullptr;
    QTreeWidget *ListView_files = nullptr;
    QLabel *lbl_update4 = nullptr;
    QProgressBar *Gauge_process = nullptr;
    QPushButton *btn_next = nullptr;
    QPushButton *btn_update3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TntFormCreate();
    void layOutVersionLabels();
    void btn_nextClick();
    void btn_update3Click();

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

    UpdateRun m_run;
    bool m_automatic = false;
    bool m_shownOnce = false;
    bool m_closeAfterRun = false;
    bool m_closingFromRun = false;
};

// The program: recovers a cut-short installation, shows the window, runs the loop.
int runUpdater(int argc, char **argv);

} // namespace mirulan::update::ui
