#pragma once

// A real main window for a test, with its settings in a private INI file.

#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"
#include "support/document_window_fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

struct MainWindowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainWindow> main;

    // `load`: run the start-up sequence and show the window.
    explicit MainWindowFixture(bool load = true)
    {
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Quillora.conf")));
        if (load)
            start();
    }

    void start()
    {
        main = std::make_unique<MainWindow>(*settings);
        main->startUp();
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    DocumentWindow *active() const { return main->activeDocumentWindow(); }
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace testsupport
