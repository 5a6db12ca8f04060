#pragma once

#include "CharacterSearch.h"
#include "LookupFrame.h"
#include "WindowDirectory.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace mirulan {
class ReadAloud;
}

namespace mirulan::ui {

class ExplanationPane;

// 单字查询: one character with its explanations, radical, stroke count, Wubi
// code and stroke order.  A fresh one per request becomes the current
// character window; closing hides it.
class CharacterWindow : public LookupFrame, public PresetSearch {
public:
    // A missing list file or a bad setting is reported in an error box and
    // ends the creation early; the window still opens.
    explicit CharacterWindow(QWidget *parent = nullptr);
    ~CharacterWindow() override;

    // Preset and search, as the pinyin and radical windows and quick lookup do.
    void presetAndSearch(const QString &character) override;

    CharacterSearch &lookup() { return m_search; }
    ReadAloud *readAloud() const { return m_readAloud; }

    QLabel *backgroundLabel;
    QLineEdit *characterEdit;
    QToolButton *searchButton;
    QToolButton *closeToolButton; // close
    QToolButton *helpToolButton; // help
    QToolButton *readAloudButton;
    QToolButton *annotateButton;
    QToolButton *enlargeButton;
    QToolButton *restoreSizeButton; // restore
    QToolButton *shrinkButton;
    QToolButton *pinyinLookupButton;
    QToolButton *radicalLookupButton;
    QToolButton *handwritingLookupButton;
    QToolButton *relatedWordsButton;
    QToolButton *relatedIdiomsButton;
    QLineEdit *radicalField;
    QLineEdit *strokeCountField;
    QLineEdit *wubiField;
    QPlainTextEdit *strokeOrderField;
    QToolButton *strokeAnimationButton; // opens 笔顺动画 for the character shown
    ExplanationPane *explanationPane;

    void onSearchClicked();
    void onPinyinLookupClicked();
    void onRadicalLookupClicked();
    void onRelatedWordsClicked();
    void onRelatedIdiomsClicked();
    void onStrokeAnimationClicked();

private:
    void buildControls();
    void loadAtCreation();
    void openRelated(WindowClass windowClass);
    void showView(CharacterSearch::Outcome outcome);

    CharacterSearch m_search;
    QString m_shownCharacter; // of the last search that found one
    ReadAloud *m_readAloud = nullptr;
};

} // namespace mirulan::ui
