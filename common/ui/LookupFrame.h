#pragma once

#include "Artwork.h"

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace mirulan::ui {

// What a borderless lookup window tells its frame.
struct FrameOptions {
    QString title; // the window title
    QString helpTopic; // the help page's name, "单字查询" for help.chm::/单字查询.htm; empty: no "?" and no F1
    QSize size{kLookupWidth, kLookupHeight}; // the fixed client size
    bool stayOnTop = false;
    // Hidden, the window lets its pixels go (its picture and its backing
    // store, made again at the next showing).  Off for a window another
    // process draws into.
    bool releasePixelsWhenHidden = true;
};

// The frame every borderless lookup window shares: a fixed client size,
// centred on the screen at creation, a background picture that drags the
// window, the close button "×" and the help button "?" at the top right, and
// F1 anywhere in the window for its help topic.  A window derives from it and
// lays its own controls over the background.
class LookupFrame : public QWidget {
    Q_OBJECT
public:
    explicit LookupFrame(const FrameOptions &options, QWidget *parent = nullptr);

    // The picture under every control; a left press on it drags the window.
    QLabel *background() const { return m_background; }
    void setBackground(const QPixmap &picture);
    // The lookup picture with that title and captions (lookupBackground):
    // painted now, let go while the window is hidden and painted again when
    // it shows once more.
    void setBackground(const QString &title, const QList<PaintedCaption> &captions);

    QToolButton *closeButton() const { return m_close; }
    QToolButton *helpButton() const { return m_help; } // nullptr without a help topic

    const QString &helpTopic() const { return m_helpTopic; }
    // Shows the window's help topic; "?" and F1 call it.
    void showHelp();

protected:
    // "×" calls it; closes the window.  A window that must end work first
    // overrides it and calls this one.
    virtual void onCloseClicked();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void releasePixels();

    QString m_helpTopic;
    bool m_releasePixelsWhenHidden = true;
    std::function<QPixmap()> m_paintBackground; // empty: a picture given as it is
    QLabel *m_background = nullptr;
    QToolButton *m_close = nullptr;
    QToolButton *m_help = nullptr;
};

} // namespace mirulan::ui
