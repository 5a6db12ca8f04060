#pragma once

#include "ReadmeText.h"
#include "ScrollState.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QWidget>

class QTimer;

namespace mirulan::ui {

// Smoothly scrolling text: the lines move from bottom to top in a loop; each
// line's tags pick one of the named fonts Title1–Title4, Text1–Text3 and its
// alignment (shell/ReadmeText.h).  A click pauses or resumes the scrolling.
// The background stays transparent over the picture beneath.
class ScrollText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollText(QWidget *parent = nullptr);

    void setText(const QString &taggedText);
    void setNamedFont(launcher::ReadmeFont name, const QFont &font, const QColor &colour);
    QFont namedFont(launcher::ReadmeFont name) const;
    const QList<launcher::ReadmeLine> &lines() const { return m_lines; }

    bool isScrolling() const;
    void setScrolling(bool on);
    void toggleScrolling();

    static constexpr int kStepMs = 40; // one pixel per step

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override; // readmeClick

private:
    struct Style {
        QFont font;
        QColor colour;
    };
    void invalidateLayout();
    void ensureLayout();
    void onStep();

    QList<launcher::ReadmeLine> m_lines;
    QList<int> m_lineHeights;
    int m_contentHeight = 0;
    QSize m_laidOutFor; // the size the line heights were measured for; empty when stale
    QHash<int, Style> m_styles;
    launcher::ScrollState m_state;
    bool m_entered = false; // the text has moved into the view
    QTimer *m_timer;
};

} // namespace mirulan::ui
