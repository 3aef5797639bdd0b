#include "fonts/display_font.h"
#include "platform/recovery_store.h"
#include "platform/settings_store.h"
#include "shell/crash_recovery.h"
#include "shell/main_window.h"
#include "shell/start_report.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("A word processor for Bengali written in ANSI-era 8-bit fonts."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Documents to open, each in its own window (RTF or plain text)."),
        QStringLiteral("[FILE...]"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORA_VERSION));

    QCommandLineParser parser;
    describe(parser);
    {
        // --help and --version answer without a display. Anything the parser does not know may
        // be one of Qt's own options (-platform, -style …): the application takes those first.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (parser.parse(arguments)
            && (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))) {
            QCoreApplication core(argc, argv);
            parser.process(core);
            return 0;
        }
    }

    QApplication app(argc, argv);
    parser.process(app);
    // Ties the windows to the installed launcher and its icon (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillora.Quillora"));
    // Before anything draws the display font: Qt caches font engines.
    DisplayFont::install();
    // Checking the program from outside (see shell/start_report.h): set up before the first box.
    std::unique_ptr<StartReport> report = StartReport::requested() ? std::make_unique<StartReport>()
                                                                   : nullptr;

    SettingsStore settings;
    MainWindow main(settings);
    RecoveryStore recoveryStore;
    recoveryStore.start(); // without it the program runs as before, with no recovery copies
    CrashRecovery recovery(main, recoveryStore);
    main.startUp();
    main.show();
    main.warnIfDisplayFontMissing();
    main.showStartUpTip();
    recovery.offerRecovery();
    main.openFiles(parser.positionalArguments());
    if (report)
        QTimer::singleShot(0, &main, [&] {
            const QByteArray line = report->describe(main);
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    const int result = app.exec();
    recovery.finish();
    return result;
}
