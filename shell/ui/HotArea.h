#pragma once

#include <QWidget>

namespace mirulan::ui {

// A transparent area over something painted on a background picture, with
// the hand cursor; a left click in it (press and release inside) is a click.
class HotArea : public QWidget {
    Q_OBJECT
public:
    HotArea(const QString &name, const QRect &geometry, QWidget *parent);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace mirulan::ui
