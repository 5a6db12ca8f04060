// The baseline of bench_memory: a minimal Qt Widgets window that shows the
// launcher's Chinese text (its six captions and the read-me) in the same
// fonts, over the screen's work area as the launcher covers it (set by hand,
// as the launcher does: without a window manager "maximised" alone leaves a
// window its own size), and then idles like the launcher does.
#include "Fonts.h"
#include "ReadmeText.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

QFont face(const char *family, int pixels, bool bold)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        std::fputs("mirulan: first paint\n", stderr);
        std::fflush(stderr);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    mirulan::ui::installFontSubstitutions();
    Window window;
    window.setWindowTitle(QStringLiteral("baseline"));
    auto *column = new QVBoxLayout(&window);
    auto *captions = new QLabel(QStringLiteral("单字  词语  成语  附录  查义  其他"), &window);
    captions->setFont(face("黑体", 26, true));
    column->addWidget(captions);
    for (const mirulan::launcher::ReadmeLine &line :
        mirulan::launcher::parseReadme(mirulan::launcher::dictionaryReadme())) {
        auto *label = new QLabel(line.text, &window);
        const bool title = line.font <= mirulan::launcher::ReadmeFont::Title4;
        label->setFont(title ? face("黑体", 18, true) : face("宋体", 15, false));
        column->addWidget(label);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);
    window.show();
    return QApplication::exec();
}
