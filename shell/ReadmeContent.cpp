/*
 * Assembles the read-me as tagged text in the form that parseReadme takes apart, splicing in the
 * product's name and version so that they need no edit here.
 */
#include "ReadmeText.h"

#include "ProductInfo.h"

namespace mirulan::launcher {

// Only "\n" ends a line of the read-me; a break between literals does not, so the "<Text3><Left>"
// standing alone belongs to the sentence after it. Tags hold for their own line only, which is why
// each styled line repeats them; a line without them would fall back to Text1. The last "\n" adds
// no blank line, because parseReadme drops the empty piece after it.
QString dictionaryReadme()
{
    // The version line and the heading of this version's changes follow the product's version.
    return QStringLiteral(
               "<Title1><Center>感谢您使用Mirulan汉语电子字典软件\n"
               "<Text3><Left>"
               "Mirulan汉语电子字典收录常用汉字、词语、成语和歇后语，查找方便，解释详尽，适合中小学生和广大读者使用。\n"
               "\n"
               "<Title1><Center>版本说明\n"
               "<Text3><Left>版    本：")
        + product::nameWithVersion()
        + QStringLiteral("\n"
                         "<Text3><Left>发布时间：2005年4月13日\n"
                         "\n"
                         "<Title1><Center>升级功能\n"
                         "<Text3><Left>V")
        + product::version()
        + QStringLiteral("：\n"
                         "<Text3><Left>1. 新增智能在线升级，有新版本时自动提示，升级文件支持断点续传。\n"
                         "<Text3><Left>2. 新增全文检索，可在全部词语的解释中查找任意文字。\n"
                         "<Text3><Left>V4.0～V4.2：\n"
                         "<Text3><Left>1. 单字查询可按拼音、部首和笔画查找不认识的字。\n"
                         "<Text3><Left>2. 单字解释中显示部首、笔画、五笔编码和笔顺。\n"
                         "<Text3><Left>3. 词语查询支持精确、首位相符、末尾相符和模糊四种查找方式。\n"
                         "<Text3><Left>4. 成语查询新增AABB、ABAB等格式的成语搜索。\n"
                         "<Text3><Left>5. 新增成语接龙。\n"
                         "<Text3><Left>6. 新增近义词、反义词和歇后语查询。\n"
                         "<Text3><Left>7. 解释文字可以放大、缩小，并可复制到剪贴板。\n"
                         "<Text3><Left>8. 新增注音功能，为解释中的每个汉字标注拼音。\n"
                         "<Text3><Left>9. 新增朗读功能，可用普通话朗读解释。\n"
                         "<Text3><Left>10. 双击解释中的字即可速查该字。\n"
                         "<Text3><Left>11. 新增附录，收录常用的参考资料。\n"
                         "<Text3><Left>12. 新增在线翻译。\n"
                         "<Text3><Left>13. 可在设置中选择解释文字的字体、字号和颜色，以及朗读的语速和音量。\n");
}

} // namespace mirulan::launcher
