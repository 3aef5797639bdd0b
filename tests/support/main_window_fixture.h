#pragma once

// Starts a real main window for a test, with its settings in a private INI file.

#include "document/notepad.h"
#include "editor/rich_text_box.h"
#include "platform/settings_store.h"
#include "shell/mdi_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

struct MainWindowFixture
{
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MDIForm1> main;

    // `load`: run the start-up sequence and show the window.
    explicit MainWindowFixture(bool load = true)
    {
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Quillora.conf")));
        if (load)
            start();
    }

    void start()
    {
        main = std::make_unique<MDIForm1>(*settings);
        main->Form_Load();
        main->show();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    Notepad *active() const { return main->activeDocument(); }
    QString path(const QString &name) const { return dir.filePath(name); }
};

// For ModalAnswer: picks `path` in a file dialog and accepts it.
inline auto chooseFile(const QString &path)
{
    return [path](QWidget *w) {
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            fd->selectFile(path);
            QMetaObject::invokeMethod(fd, "accept");
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        }
    };
}

// Lets queued keystrokes and their events arrive.
inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace testsupport
