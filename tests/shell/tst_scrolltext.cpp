#include "ScrollText.h"

#include <QImage>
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
};

QTEST_MAIN(TestScrollText)
#include "tst_scrolltext.moc"
