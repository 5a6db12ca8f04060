#pragma once

#include "LookupFrame.h"
#include "SynonymLookup.h"
#include "TranslationForm.h"
#include "XiehouyuSearch.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace mirulan::ui {

// The other-lookups window "近义词、反义词、歇后语查询": synonyms and antonyms,
// xiehouyu, and the online translation form.  Made once at start-up; closing
// hides it with everything it shows kept for the next showing, and cancels a
// translation request under way.
class OtherLookupWindow : public LookupFrame {
    Q_OBJECT
public:
    // The HTTP client of the form; by default the program's client without a
    // read time limit, run off the window's thread.  host: the translation
    // service; by default the build's.
    explicit OtherLookupWindow(std::unique_ptr<TranslationHttp> http = {}, const QString &host = configuredTranslationHost(),
                 QWidget *parent = nullptr);
    ~OtherLookupWindow() override;

    QLineEdit *tongyi = nullptr;
    QPushButton *jyc_search = nullptr;
    QRadioButton *fy = nullptr;
    QRadioButton *jy = nullptr;
    QLineEdit *TntEdit2 = nullptr;
    QListView *ListBox1 = nullptr;
    QLineEdit *xhy = nullptr;
    QPushButton *xiehouyu = nullptr;
    QRadioButton *xhy_mh = nullptr;
    QRadioButton *xhy_sw = nullptr;
    QRadioButton *xhy_mw = nullptr;
    QListView *xhylist = nullptr;
    QComboBox *wl_glossary = nullptr;
    QComboBox *wl_srclang = nullptr;
    QComboBox *wl_trglang = nullptr;
    QPlainTextEdit *yuan = nullptr;
    QPlainTextEdit *ye = nullptr;
    QPushButton *tran = nullptr;
    QPushButton *TntSpeedButton1 = nullptr; // 清除

    SynonymLookup &synonyms() { return m_synonyms; }
    TranslationForm &translation() { return *m_translation; }

    void jyc_searchClick();
    void xiehouyuClick();
    void tranClick();
    void TntSpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildTranslationControls();
    void paintBackground();

    SynonymLookup m_synonyms;
    XiehouyuSearch m_xiehouyu;
    std::unique_ptr<TranslationHttp> m_http;
    std::unique_ptr<TranslationForm> m_translation;
    bool m_backgroundPainted = false;
};

} // namespace mirulan::ui
