// What the dictionary prints instead of starting, by its command line.
#include "CommandLine.h"
#include "ProductInfo.h"

#include <QtTest>

using namespace mirulan;

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first argument is the program's own path, as in a real command line.
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("starts"); // the answer begins so; empty: the program starts
        const QString version = product::name() + QLatin1Char(' ') + product::version() + QLatin1Char('\n');
        QTest::newRow("none") << QStringList{"/opt/m/Mirulan汉语电子字典"} << QString();
        QTest::newRow("--version") << QStringList{"/opt/m/Mirulan汉语电子字典", "--version"} << version;
        QTest::newRow("-v") << QStringList{"Mirulan汉语电子字典", "-v"} << version;
        // The directory is left out of the usage text: only the last part of the path appears.
        QTest::newRow("--help") << QStringList{"/opt/m/Mirulan汉语电子字典", "--help"}
                                << "用法：Mirulan汉语电子字典 [--help]";
        // The option is found behind an unrelated argument, and the usage names the program as it
        // was called.
        QTest::newRow("-h after another") << QStringList{"x", "foo", "-h"} << "用法：x ";
        QTest::newRow("anything else is ignored") << QStringList{"x", "--verbose", "file.txt"} << QString();
    }
    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, starts);
        const std::optional<QString> answer = launcher::commandLineAnswer(arguments);
        // An empty expectation demands no answer at all, not an empty one; otherwise the program
        // would print nothing and not start.
        QCOMPARE(answer.has_value(), !starts.isEmpty());
        if (answer)
            QVERIFY2(answer->startsWith(starts), qPrintable(*answer));
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
