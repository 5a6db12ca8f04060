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
// xiehouyuSearchButton, and the online translation form.  Made once at start-up; closing
// hides it with everything it shows kept for the next showing, and cancels a
// translation request under way.
class OtherLookupWindow : public LookupFrame {
    Q_OBJECT
public:
    // The HTTP client of the form; by default the program's client without a
    // read time limit, run off the window's thread.  host: the translation
    // service; by default the build's.
    explicit OtherLookupWindow(std::unique_ptr<TranslationHttp> http = {},
        const QString &host = configuredTranslationHost(), QWidget *parent = nullptr);
    ~OtherLookupWindow() override;

    QLineEdit *synonymEdit = nullptr;
    QPushButton *synonymSearchButton = nullptr;
    QRadioButton *antonymButton = nullptr;
    QRadioButton *synonymButton = nullptr;
    QLineEdit *synonymAnswerEdit = nullptr;
    QListView *synonymList = nullptr;
    QLineEdit *xiehouyuEdit = nullptr;
    QPushButton *xiehouyuSearchButton = nullptr;
    QRadioButton *xiehouyuContainsButton = nullptr;
    QRadioButton *xiehouyuPrefixButton = nullptr;
    QRadioButton *xiehouyuSuffixButton = nullptr;
    QListView *xiehouyuList = nullptr;
    QComboBox *glossaryChoice = nullptr;
    QComboBox *sourceLanguageChoice = nullptr;
    QComboBox *targetLanguageChoice = nullptr;
    QPlainTextEdit *sourceTextEdit = nullptr;
    QPlainTextEdit *translationTextEdit = nullptr;
    QPushButton *translateButton = nullptr;
    QPushButton *clearButton = nullptr; // 清除

    SynonymLookup &synonyms() { return m_synonyms; }
    TranslationForm &translation() { return *m_translation; }

    void onSynonymSearchClicked();
    void onXiehouyuSearchClicked();
    void onTranslateClicked();
    void onClearClicked();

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
