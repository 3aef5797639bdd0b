#include "fonts/display_font.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillora"));
    QApplication::setApplicationName(QStringLiteral("Quillora"));

    // Before anything draws the display font: Qt caches font engines.
    DisplayFont::install();

    SettingsStore settings;
    MainWindow main(settings);
    main.startUp();
    main.show();
    main.warnIfDisplayFontMissing();
    main.showStartUpTip();
    return app.exec();
}
