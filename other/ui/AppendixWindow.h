#pragma once

#include "LookupFrame.h"

#include <QString>

#include <memory>

class QListWidget;
class QLabel;
class QToolButton;

namespace mirulan {
struct AppendixLoadFailure;
}

namespace mirulan::ui {

class AppendixBrowser;

// 附录: the list of reference pages and the embedded browser that shows the
// chosen one.  A fresh window per request, its browser empty and made only
// when a page is first opened; hiding the window releases the browser (the
// appendix view program ends with it), so the hidden instances that stay
// until the program ends cost little.
class AppendixWindow : public LookupFrame {
public:
    explicit AppendixWindow(QWidget *parent = nullptr);
    ~AppendixWindow() override;

    // The browser, or nullptr while the window has none.
    AppendixBrowser *browser() const { return m_browser.get(); }

    QLabel *backgroundLabel;
    QToolButton *closeToolButton;
    QListWidget *entryList;
    QWidget *browserArea; // the area the browser fills

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void onEntryClicked();
    int selectedRow() const;
    // An online page that could not be loaded: the window's own page in its place.
    void showLoadFailure(const AppendixLoadFailure &failure);

    std::unique_ptr<AppendixBrowser> m_browser;
    int m_rowOpenedByChange = -1;
    QString m_openedEntry; // the caption of the entry last opened
};

} // namespace mirulan::ui
