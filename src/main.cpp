#include "fonts/display_font.h"
#include "platform/settings_store.h"
#include "shell/mdi_form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillora"));
    QApplication::setApplicationName(QStringLiteral("Quillora"));

    // Before anything draws the display font: Qt caches font engines.
    DisplayFont::install();

    SettingsStore settings;
    MDIForm1 main(settings);
    main.Form_Load();
    main.show();
    main.warnIfDisplayFontMissing();
    return app.exec();
}
