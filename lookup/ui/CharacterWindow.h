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

    QLabel *TntImage1;
    QLineEdit *singer_edit_zi;
    QToolButton *singer_btn_search;
    QToolButton *TntSpeedButton5; // close
    QToolButton *SpeedButton2;    // help
    QToolButton *ld;
    QToolButton *zhuyin;
    QToolButton *fd;
    QToolButton *SpeedButton1; // restore
    QToolButton *sx;
    QToolButton *pycz;
    QToolButton *bscz;
    QToolButton *xgcy;
    QToolButton *xgchy;
    QLineEdit *bs;
    QLineEdit *bh;
    QLineEdit *wb;
    QPlainTextEdit *bsh;
    ExplanationPane *dzjs;

    void singer_btn_searchClick();
    void pyczClick();
    void bsczClick();
    void xgcyClick();
    void xgchyClick();

private:
    void buildControls();
    void TntFormCreate();
    void openRelated(WindowClass windowClass);
    void showView(CharacterSearch::Outcome outcome);

    CharacterSearch m_search;
    ReadAloud *m_readAloud = nullptr;
};

} // namespace mirulan::ui
