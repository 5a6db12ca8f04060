#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

namespace mirulan {
class SplashTicker;
}

// The splash window shown while the program starts: a 500 × 375 product
// picture, borderless, on top, centred on the screen.  It hides itself on a
// click or after 18 ticks of tickTimer; closing only hides it.  The main window
// destroys it at its first showing if it is still showing then.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);
    ~Splash() override;

    static constexpr int kWidth = 500;
    static constexpr int kHeight = 375;

    // The product picture it shows; drawn while the program is built.
    static QImage drawPicture();

    // tickTimer's handler; public so that tests drive ticks without real time.
    void onTick();
    QTimer *tickTimer() const { return m_tickTimer; }
    int tickCount() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void centreOnScreen();

    QImage m_picture;
    QString m_editionNote; // "精简词库" for the smaller dictionary, else empty
    QTimer *m_tickTimer = nullptr;
    mirulan::SplashTicker *m_ticker = nullptr;
};
