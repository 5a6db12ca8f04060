// The baseline of bench_startup: the least a Qt Widgets program does before
// its first window is painted.  Reports its first paint on stderr like the
// dictionary does, then ends; with MIRULAN_BASELINE_STAY set it stays open and
// idles (bench_idle).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_painted)
            return;
        m_painted = true;
        std::fputs("mirulan: first paint\n", stderr);
        std::fflush(stderr);
        if (qEnvironmentVariableIsEmpty("MIRULAN_BASELINE_STAY"))
            QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("baseline"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
