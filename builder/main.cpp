// mirulan-databuilder: turns the source data into data.db and data/data1.dat
// ... data8.dat of the program directory.
#include "AppError.h"
#include "BuilderLog.h"
#include "DataBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#ifndef MIRULAN_SOURCE_DATA
// A path defined by the build takes precedence over this fallback. It must be a string literal,
// because QStringLiteral below pastes the macro in as the default of --source.
#define MIRULAN_SOURCE_DATA ""
#endif
#ifndef MIRULAN_OWN_EXPLANATIONS
#define MIRULAN_OWN_EXPLANATIONS ""
#endif

// Exit codes tell a calling script what happened: 0 when the build finished, 1 when it threw an
// AppError or a type derived from it, 2 when a required option is absent.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the dictionary's data files from the source data."));
    parser.addHelpOption();
    const QCommandLineOption source(QStringLiteral("source"), QStringLiteral("Directory of the source data."),
        QStringLiteral("DIR"), QStringLiteral(MIRULAN_SOURCE_DATA));
    const QCommandLineOption settings(QStringLiteral("settings"),
        QStringLiteral("The build-settings.ini to read keys from."), QStringLiteral("FILE"));
    const QCommandLineOption npm(
        QStringLiteral("npm"), QStringLiteral("node_modules of the npm data packages."), QStringLiteral("DIR"));
    const QCommandLineOption out(
        QStringLiteral("out"), QStringLiteral("The program directory to write into."), QStringLiteral("DIR"));
    const QCommandLineOption own(QStringLiteral("own-explanations"),
        QStringLiteral("The project's own explanations of common words (TSV)."), QStringLiteral("FILE"),
        QStringLiteral(MIRULAN_OWN_EXPLANATIONS));
    const QCommandLineOption ownCharacters(QStringLiteral("own-character-explanations"),
        QStringLiteral("The project's own explanations of characters (TSV)."), QStringLiteral("FILE"),
        QStringLiteral(MIRULAN_OWN_CHARACTER_EXPLANATIONS));
    const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("Print coverage figures."));
    parser.addOptions({source, settings, npm, own, ownCharacters, out, report});
    // Needs the options registered above. It prints the help or an unknown-option error and exits
    // by itself, so the code below runs only with options the parser knows.
    parser.process(app);

    QTextStream stdOut(stdout);
    QTextStream stdErr(stderr);
    // isSet() is true only for options given on the command line. These two have no default to
    // fall back on, while --npm may be left out and then yields an empty string.
    if (!parser.isSet(settings) || !parser.isSet(out)) {
        stdErr << "mirulan-databuilder: --settings FILE and --out DIR are required\n";
        return 2;
    }
    mirulan::data::BuildOptions options;
    options.sourceDir = parser.value(source);
    options.settingsFile = parser.value(settings);
    options.npmDir = parser.value(npm);
    options.ownExplanationsFile = parser.value(own);
    options.ownCharacterExplanationsFile = parser.value(ownCharacters);
    options.outDir = parser.value(out);
    options.report = parser.isSet(report);
    try {
        mirulan::data::buildDictionary(options, stdOut);
    } catch (const mirulan::AppError &e) {
        // The stream buffers what the build has reported so far; flushing it first keeps that
        // output ahead of the error message.
        stdOut.flush();
        // The log's line is the message: "mirulan.data: the build failed: …".
        qCCritical(lcData).noquote() << "the build failed:" << e.message();
        return 1;
    }
    return 0;
}
