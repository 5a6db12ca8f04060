#include "ScrollText.h"

#include <QScreen>
#include <QImage>
#include <QTimer>
#include <QtTest>

using namespace mirulan;

namespace {

// Whether any pixel of the widget is painted over its transparent background.
bool showsText(ui::ScrollText &text)
{
    QImage image(text.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    text.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// Whether the text's step timer runs: each of its ticks wakes the program.
bool ticks(ui::ScrollText &text)
{
    const QTimer *timer = text.findChild<QTimer *>();
    return timer && timer->isActive();
}

// The widget as it is on screen after the steps have moved it, not a fresh
// painting (the offscreen platform grabs a window from its backing store).
QImage onScreen(QWidget &widget)
{
    QWidget *window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestScrollText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The text enters from just below the view: nothing shows before its
    // first step; once shown and scrolling it moves into view, paused never.
    void textEntersOnceShownAndScrolling_data()
    {
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("scrolling") << true;
        QTest::newRow("paused") << false;
    }

    void textEntersOnceShownAndScrolling()
    {
        QFETCH(bool, scrolling);
        ui::ScrollText text;
        text.resize(300, 120);
        text.setText(QStringLiteral("<Title1><Center>感谢您使用\n正文第一行\n正文第二行"));
        text.setScrolling(scrolling);
        QVERIFY(!showsText(text));
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QVERIFY(!showsText(text));
        if (scrolling) {
            QTRY_VERIFY_WITH_TIMEOUT(showsText(text), 5000);
        } else {
            QTest::qWait(20 * ui::ScrollText::kStepMs);
            QVERIFY(!showsText(text));
        }
    }

    // Hidden or minimised, the text keeps its state but its timer stands
    // still; on screen again, it runs on.
    void stepsOnlyWhileOnScreen()
    {
        QWidget window;
        window.resize(400, 200);
        auto *text = new ui::ScrollText(&window);
        text->setGeometry(10, 10, 300, 120);
        text->setText(QStringLiteral("<Title1><Center>感谢您使用\n正文第一行"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(ticks(*text));

        window.showMinimized();
        QTRY_VERIFY(!ticks(*text));
        QVERIFY(text->isScrolling());
        window.showNormal();
        QTRY_VERIFY(ticks(*text));

        window.hide();
        QVERIFY(!ticks(*text));
        QVERIFY(text->isScrolling());
        window.show();
        QVERIFY(ticks(*text));

        text->setScrolling(false);
        QVERIFY(!ticks(*text));
        window.hide();
        window.show();
        QVERIFY(!ticks(*text));
    }

    // Over an even background, a step moves what is on screen and paints
    // only the row that comes in: after many steps (the text entering,
    // moving up, starting over) the screen shows what painting it afresh
    // shows.
    void stepsOverTheirBackgroundShowWhatAFreshPaintShows()
    {
        QWidget window;
        window.setFixedSize(400, 200);
        auto *text = new ui::ScrollText(&window);
        text->setGeometry(20, 30, 300, 90);
        text->setBackground(QColor(0xF1, 0xF6, 0xFB));
        text->setText(QStringLiteral("<Title1><Center>感谢您使用\n<Text3><Left>正文第一行，一行长得要折成两行的正文，"
                                     "一行长得要折成两行的正文\n正文第二行"));
        text->setScrolling(false); // stepped by hand
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        text->setScrolling(true);
        int compared = 0;
        for (int i = 1; i <= 400; ++i) {
            text->step();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (i % 37 != 0)
                continue;
            const QImage fresh = text->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage shown = onScreen(*text);
            QCOMPARE(shown.size(), fresh.size());
            QVERIFY2(shown == fresh, qPrintable(QStringLiteral("after %1 steps").arg(i)));
            ++compared;
        }
        QCOMPARE(compared, 10);
    }
};

QTEST_MAIN(TestScrollText)
#include "tst_scrolltext.moc"
