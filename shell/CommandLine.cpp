/*
 * Looks for the first argument that asks for version or usage and returns the text to print, or
 * nothing.
 */
#include "CommandLine.h"

#include "ProductInfo.h"

namespace mirulan::launcher {

std::optional<QString> commandLineAnswer(const QStringList &arguments)
{
    // Skips the program's name. The first known option wins: "x -h -v" gives the usage.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return product::name() + QLatin1Char(' ') + product::version() + QLatin1Char('\n');
        // The usage shows only the last part of the program's path: "/usr/bin/x" becomes "x".
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return QStringLiteral("用法：%1 [--help] [--version]\n"
                                  "%2：汉字、词语、成语、近义词、反义词、歇后语和全文检索的离线汉语字典。\n"
                                  "不带参数启动主界面；其他参数不起作用。\n"
                                  "  -h, --help     显示本说明后退出\n"
                                  "  -v, --version  显示版本后退出\n")
                .arg(arguments.value(0).section(QLatin1Char('/'), -1), product::name());
    }
    return std::nullopt;
}

} // namespace mirulan::launcher
