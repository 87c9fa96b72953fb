// The program's entry: the command line, the application, the one window, the message loop.

#include "window/UDesktop.h"
#include "window/UMain.h"

#include <QApplication>
#include <QCommandLineParser>

#include <filesystem>
#include <optional>

// Settles the command line before any window exists, then gives the form its desktop and start
// choices and returns the event loop's result as the exit code.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltane"));
    QApplication::setApplicationVersion(QStringLiteral(VELTANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A go board for two players on boards of unusual shape."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption fresh(QStringLiteral("new"),
                                   QStringLiteral("Start with a new game; the last game is not "
                                                  "brought back."));
    parser.addOption(fresh);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A game record (SGF) to open."),
                                 QStringLiteral("[file]"));
    // Help, version and unknown options end the process inside this call, so nothing below runs
    // for them.
    parser.process(application);

    // Declared before the form that receives it, so it is destroyed after the form.
    TQtDesktop desktop;
    TMainForm form(desktop);
    std::optional<std::filesystem::path> file;
    // The parser only tells whether a file was named; the path comes from argv, already stripped
    // of Qt's own options.
    if (!parser.positionalArguments().isEmpty())
        file = CommandLineFile(argc, argv);
    form.OpenAtStart(!parser.isSet(fresh), file);
    form.show();
    return QApplication::exec();
}
