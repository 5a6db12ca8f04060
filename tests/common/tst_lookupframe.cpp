/*
 * Checks the frame shared by the lookup windows: its fixed size and place, its help and close
 * buttons, the pixels it holds while hidden and the look of its title buttons. Most tests build a
 * frame from FrameOptions, show it, act on it as a user would and then read back its state or a
 * grabbed picture. Whether the background can be dropped on hiding depends on how it was set: from
 * a title and boxes it can be painted again, as a ready picture it cannot.
 */
#include "Artwork.h"
#include "FrameButton.h"
#include "Help.h"
#include "LookupFrame.h"
#include "ProgramDir.h"
#include "RecordingHelp.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace mirulan;
using test::RecordingHelp;
using ui::FrameOptions;
using ui::LookupFrame;

namespace {

// Pixels of the glyph colour and of a light, washed-out button face.
struct Coverage {
    int glyph = 0;
    int light = 0;
};

// Counts each pixel of the image by two thresholds. A near-white pixel, with all channels above
// 235, also has a lightness above 200, so it adds to both counts.
Coverage coverage(const QImage &image)
{
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235)
                ++c.glyph;
            if (pixel.lightness() > 200)
                ++c.light;
        }
    return c;
}

} // namespace

class TestLookupFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeAndPlace()
    {
        LookupFrame frame({QStringLiteral("测试"), QString(), QSize(400, 300)});
        QCOMPARE(frame.windowTitle(), QStringLiteral("测试"));
        // Equal minimum and maximum sizes are what keeps the window from being resized.
        QCOMPARE(frame.minimumSize(), QSize(400, 300));
        QCOMPARE(frame.maximumSize(), QSize(400, 300));
        QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(frame.windowFlags() & Qt::WindowStaysOnTopHint));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The centres may differ by one pixel because integer halves are rounded. The available
        // geometry leaves out areas such as a task bar.
        QVERIFY(qAbs(frame.geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(frame.geometry().center().y() - screen.center().y()) <= 1);
        QCOMPARE(frame.background()->geometry(), frame.rect());

        LookupFrame onTop({QStringLiteral("测试"), QString(), QSize(400, 300), true});
        QVERIFY(onTop.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void helpByButtonAndF1FromAnyControl()
    {
        // Created before the frame and still alive at the comparisons, so it can collect each help
        // request made in between.
        RecordingHelp help;
        LookupFrame frame({QStringLiteral("词语查询"), QStringLiteral("词语查询")});
        auto *input = new QLineEdit(&frame);
        frame.show();
        QVERIFY(frame.helpButton());
        QCOMPARE(frame.helpButton()->toolTip(), QStringLiteral("帮助"));
        frame.helpButton()->click();
        input->setFocus();
        // The key goes to the line edit, yet the frame must answer it. The recorded owner is the
        // frame in all three cases, not the control that had the focus.
        QTest::keyClick(input, Qt::Key_F1);
        QTest::keyClick(&frame, Qt::Key_F1);
        // The topic name becomes the page inside the help file, which is looked for in the program
        // directory.
        const QString address = programDir() + QStringLiteral("help.chm::/词语查询.htm");
        QCOMPARE(help.addresses, (QStringList{address, address, address}));
        QCOMPARE(help.owners, (QList<QObject *>{&frame, &frame, &frame}));
    }

    void withoutTopicNoHelp()
    {
        RecordingHelp help;
        LookupFrame frame({QStringLiteral("拼音查字"), QString()});
        frame.show();
        // An empty topic means the button is not created at all, so callers must expect a null
        // pointer here.
        QCOMPARE(frame.helpButton(), nullptr);
        QTest::keyClick(&frame, Qt::Key_F1);
        QVERIFY(help.addresses.isEmpty());
    }

    void closeButtonHides()
    {
        LookupFrame frame({QStringLiteral("测试"), QString()});
        frame.show();
        QCOMPARE(frame.closeButton()->toolTip(), QStringLiteral("关闭"));
        QTest::mouseClick(frame.closeButton(), Qt::LeftButton);
        QVERIFY(frame.isHidden());
    }

    // A hidden window holds no pixels: neither its picture nor a backing
    // store of its size (shared with the window system); both come back,
    // whole, when it shows again.  One that another process draws into
    // keeps them.
    void hiddenWindowLetsItsPixelsGo_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("a lookup window") << true;
        QTest::newRow("one another process draws into") << false;
    }
    void hiddenWindowLetsItsPixelsGo()
    {
        QFETCH(bool, release);
        FrameOptions options{QStringLiteral("测试"), QString()};
        options.releasePixelsWhenHidden = release;
        LookupFrame frame(options);
        // The frame is given a title and a list of boxes instead of a picture, so it has what it
        // needs to paint the background again.
        frame.setBackground(QStringLiteral("测试"), {{QRect(20, 60, 200, 100), QStringLiteral("选项"), true}});
        // Taken before the first show, as the reference that each later show has to reproduce.
        const QImage painted = frame.background()->pixmap().toImage();
        QVERIFY(!painted.isNull());
        // The size is compared as well, because a backing store object may stay after its pixels
        // are gone.
        const auto hasWindowPixels
            = [&frame] { return frame.backingStore() && frame.backingStore()->size() == frame.size(); };
        // The second round shows the window after it has been hidden, which is where released
        // pixels have to come back.
        for (int round = 0; round < 2; ++round) {
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QTRY_VERIFY(hasWindowPixels());
            QCOMPARE(frame.background()->pixmap().toImage(), painted);
            // The label's pixmap alone does not prove that anything is drawn, so the top left part
            // of the rendered window is compared too.
            QCOMPARE(frame.grab(QRect(0, 0, 200, 40)).toImage(), painted.copy(0, 0, 200, 40));
            frame.close();
            // Waits with the event loop running, since the store may be given up only after close
            // has returned. The window that does not release keeps both its store and its picture.
            QTRY_COMPARE(hasWindowPixels(), !release);
            QCOMPARE(frame.background()->pixmap().isNull(), release);
        }
    }

    // A picture given as it is stays: the frame could not paint it again.
    void givenPictureStaysWhileHidden()
    {
        LookupFrame frame({QStringLiteral("测试"), QString()});
        frame.setBackground(ui::lookupBackground(QStringLiteral("测试"), {}));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.close();
        // Waiting for the backing store to go shows that the release has taken place, so the
        // picture checked next has survived it.
        QTRY_VERIFY(frame.backingStore()->size() != frame.size());
        QVERIFY(!frame.background()->pixmap().isNull());
    }

    // On the title band the glyph is white in every state; hovering darkens
    // the band behind it and never turns the button into a light square.
    void glyphStaysVisibleOnHover_data()
    {
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("at rest") << false << false;
        QTest::newRow("hovered") << true << false;
        QTest::newRow("pressed") << true << true;
    }
    void glyphStaysVisibleOnHover()
    {
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        LookupFrame frame({QStringLiteral("测试"), QStringLiteral("测试")});
        frame.setBackground(ui::lookupBackground(QStringLiteral("测试"), {}));
        frame.show();
        for (QToolButton *button : {frame.closeButton(), frame.helpButton()}) {
            // Sets the hover state directly, so the test does not depend on where the real pointer
            // is.
            button->setAttribute(Qt::WA_UnderMouse, hovered);
            button->setDown(pressed);
            // Grabbed from the frame, not from the button, so the band behind the glyph is in the
            // picture.
            const QImage image = frame.grab(button->geometry()).toImage();
            const Coverage c = coverage(image);
            const int area = image.width() * image.height();
            QVERIFY2(c.glyph > 10, qPrintable(button->text()));
            // White glyph pixels count as light too, so the limit covers glyph and face together.
            // A button of 20 by 20 pixels may have at most 132 light ones, since 400 / 3 is 133.
            QVERIFY2(c.light < area / 3, qPrintable(button->text()));
        }
    }
};

QTEST_MAIN(TestLookupFrame)
#include "tst_lookupframe.moc"
