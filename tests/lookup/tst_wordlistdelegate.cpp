#include "WordListDelegate.h"

#include <QListView>
#include <QStringListModel>
#include <QtTest>

using mirulan::ui::WordListDelegate;

// The plain drawing must look as the style's own does: the same words, the
// same selection and focus frame, long words elided the same way.  (A long
// word of Latin letters is elided alike but set at whole pixels, where the
// style's layout places its glyphs at fractions: the lists hold Chinese.)
class TestWordListDelegate : public QObject {
    Q_OBJECT

    static QImage drawn(bool plain, const QStringList &words, int current, bool enabled)
    {
        QStringListModel model(words);
        QListView view;
        if (plain)
            view.setItemDelegate(new WordListDelegate(&view));
        view.setModel(&model);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(13);
        view.setFont(font);
        view.resize(330, 160);
        view.setFlow(QListView::TopToBottom);
        view.setWrapping(true);
        view.setUniformItemSizes(true);
        view.setGridSize(QSize(108, 17));
        view.setEnabled(enabled);
        view.show();
        if (current >= 0) {
            view.setFocus();
            view.setCurrentIndex(model.index(current));
        }
        QCoreApplication::processEvents();
        return view.grab().toImage();
    }

private Q_SLOTS:
    void drawsAsTheStyleDoes_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("enabled");
        const QStringList words{QStringLiteral("比喻"), QStringLiteral("重复"), QStringLiteral("词12"),
            QStringLiteral("一二三四五六七八九十"), QStringLiteral("卡拉OK"), QStringLiteral("不入虎穴焉得虎子"),
            QString()};
        QTest::newRow("nothing selected") << words << -1 << true;
        QTest::newRow("a short word selected") << words << 1 << true;
        QTest::newRow("a long word selected") << words << 3 << true;
        QTest::newRow("disabled") << words << 4 << false;
    }
    void drawsAsTheStyleDoes()
    {
        QFETCH(QStringList, words);
        QFETCH(int, current);
        QFETCH(bool, enabled);
        const QImage style = drawn(false, words, current, enabled);
        const QImage plain = drawn(true, words, current, enabled);
        if (plain != style) {
            style.save(QDir::temp().filePath(QStringLiteral("wordlist-style.png")));
            plain.save(QDir::temp().filePath(QStringLiteral("wordlist-plain.png")));
        }
        QVERIFY2(plain == style, "see wordlist-style.png and wordlist-plain.png in the temporary folder");
    }
};

QTEST_MAIN(TestWordListDelegate)
#include "tst_wordlistdelegate.moc"
