#pragma once

// A small source tree in a temporary directory: the first source's four
// gzip files and word lists, Unihan, rime and npm tables, in their real
// formats, with the roughness the real sources show.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <zlib.h>

namespace fixture {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

inline void writeGzip(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "wb");
    gzwrite(gz, bytes.constData(), static_cast<unsigned>(bytes.size()));
    gzclose(gz);
}

class SourceTree {
public:
    SourceTree()
    {
        const QString d = m_dir.path();
        // Characters: 中 with two readings (ɡ for g), a rare character whose
        // strokes field is not its total, a pinyin field that lost its tone mark,
        // a row that repeats a character, an
        // explanation that opens with the character, a lost opening quote.
        writeGzip(d + "/source/xinhua/word.json.gz", R"json([
{"word":"中","oldword":"中","strokes":"4","pinyin":"zhōnɡ","radicals":"丨","explanation":"中 \n\n 中zhōng\n\n ⒈里，内室～。\n\n ⒉\n\n 中zhòng\n\n ⒈正对上～意。见\"中意\"。","more":"中1\nzhōng\n笔画数4，部首丨，笔顺编号2512"},
{"word":"江","oldword":"江","strokes":"6","pinyin":"jianɡ","radicals":"氵","explanation":"江jiāng\n\n ⒈大河。同河”。","more":""},
{"word":"煪","oldword":"煪","strokes":"7","pinyin":"qiú","radicals":"","explanation":"煪qiú 1.火烧貌。 2.燥。","more":""},
{"word":"江","oldword":"江","strokes":"6","pinyin":"jiānɡ","radicals":"氵","explanation":"江jiāng 1.姓。","more":""}
])json");
        // Words: a duplicate, a "?" that stands for an unknown year, a lost
        // character, an empty explanation, a stray quote in the headword.
        writeGzip(d + "/source/xinhua/ci.json.gz", R"json([
{"ci":"中国","explanation":"国家名。"},
{"ci":"江河","explanation":"1.大河。"},
{"ci":"中国","explanation":"中原地区。"},
{"ci":"董卓(?-192)","explanation":"东汉末人。"},
{"ci":"斗fda6","explanation":"1.见。"},
{"ci":"中途","explanation":""},
{"ci":"左”派","explanation":"1.派别。"}
])json");
        writeGzip(d + "/source/xinhua/idiom.json.gz", R"json([
{"word":"中流砥柱","pinyin":"zhōnɡ liú dǐ zhù","explanation":"比喻坚强。","derivation":"语出《晏子春秋》。”","example":"～","abbreviation":"zldz"}
])json");
        writeGzip(d + "/source/xinhua/xiehouyu.json.gz", R"json([{"riddle":"江中行船","answer":"顺水推舟"}])json");
        writeFile(d + "/source/lexicon/synonym-cilin.txt",
            "Aa01A01= 中 当中 中央 中心 居中之地\nAa01A02# 江 河\nAa01A03@ 独\nAa01A04= 提高 增高 长进\n");
        writeFile(d + "/source/lexicon/antonym.txt", "中──外\n提高——降低\n高——低\n");

        // Unihan: 中 江 煪, a character only Unihan has (乂) and one of the
        // standard list that GBK lacks (𣲗).
        writeFile(d + "/unicode/Unihan_Readings.txt",
            "U+4E2D\tkMandarin\tzhōng\nU+4E2D\tkDefinition\tcentral\nU+4E2D\tkXHC1983\t1494.100:zhōng 1501.040:zhòng\n"
            "U+6C5F\tkMandarin\tjiāng\nU+716A\tkMandarin\tqiú\n"
            "U+4E42\tkMandarin\tyì\nU+4E42\tkDefinition\tregulate, govern\n"
            "U+23C97\tkMandarin\twéi\nU+23C97\tkDefinition\triver in Shanxi province\n");
        writeFile(d + "/unicode/Unihan_IRGSources.txt",
            "U+4E2D\tkRSUnicode\t2.3\nU+4E2D\tkTotalStrokes\t4\nU+6C5F\tkRSUnicode\t85.3\nU+6C5F\tkTotalStrokes\t6\n"
            "U+716A\tkRSUnicode\t86.9\nU+716A\tkTotalStrokes\t13\nU+4E42\tkRSUnicode\t4.1\nU+4E42\tkTotalStrokes\t2\n"
            "U+6C35\tkTotalStrokes\t3\nU+4E28\tkTotalStrokes\t1\nU+706B\tkTotalStrokes\t4\nU+4E3F\tkTotalStrokes\t1\n"
            "U+23C97\tkRSUnicode\t85.4\nU+23C97\tkTotalStrokes\t7\n");
        // The 2013 standard list: 中, and 𣲗, which GBK lacks.
        writeFile(d + "/unicode/Unihan_OtherMappings.txt", "U+4E2D\tkTGH\t2013:1\nU+23C97\tkTGH\t2013:6613\n");
        writeFile(d + "/unicode/Unihan_RadicalStrokeCounts.txt", "");
        writeFile(d + "/unicode/Unihan_Variants.txt", "");
        QFile::copy(QStringLiteral("/usr/share/unicode/CJKRadicals.txt"), d + "/unicode/CJKRadicals.txt");

        const QByteArray rimeHeader = "# Rime dictionary\n---\nname: x\n...\n\n";
        writeFile(d + "/rime/wubi86.dict.yaml",
            rimeHeader
                + "中\tk\t1\n中\tkhk\t2\n江\tiag\t3\n煪\toush\t4\n乂\tqyi\t5\n中国\tkhlg\t6\n"
                  "𣲗\tifnh\t7\n");
        writeFile(d + "/rime/stroke.dict.yaml",
            rimeHeader + "中\tszhs\n煪\tpnpzzznnnpnnn\n乂\tpn\n𣲗\tnnnhhzs\n江\tnnnhsh\n江\tnnhhsh\n");
        writeFile(d + "/rime/terra_pinyin.dict.yaml", rimeHeader + "中\tzhong1\t97%\n中\tzhong4\t3%\n乂\tyi4\n");

        // npm: cnchar-order gives 江 (not in the first source's "more") and
        // a 中 one stroke short, which loses to the first source's.
        writeFile(d + "/npm/cnchar-order/cnchar.order.min.js",
            "x=JSON.parse('{\"江\":\"kkijfj\",\"中\":\"fcj\"}')},function(j){j.exports=JSON.parse('{\"a\":{}}')");
        writeFile(d + "/npm/cnchar-radical/cnchar.radical.min.js",
            "a=JSON.parse('{\"a\":\"左右结构\"}')},function(a){a.exports=JSON.parse('{\"*\":\"\",\"火\":\"4:煪a\"}')");
    }

    QString root() const { return m_dir.path(); }
    QString source() const { return m_dir.path() + "/source"; }

private:
    QTemporaryDir m_dir;
};

} // namespace fixture
