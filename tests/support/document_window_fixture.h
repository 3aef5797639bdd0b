#pragma once

// One real document window for a test, on its own, and the helpers every window test uses.

#include "document/document.h"
#include "document/document_host.h"
#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "platform/file_dialog.h"
#include "platform/printer.h"
#include "print/page_settings.h"

#include <QApplication>
#include <QColor>
#include <QFileDialog>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

// What a document window asks of its holder, kept by the test.
struct TestHost : DocumentHost
{
    FileDialog dialog;
    QFont font;
    QColor colour{Qt::black};
    std::unique_ptr<Printer> printerObject; // only when a test prints: it asks the print server
    PageSettings page;
    FileDialog &fileDialog() override { return dialog; }
    QFont &fontDialogFont() override { return font; }
    QColor &fontDialogColour() override { return colour; }
    Printer &printer() override
    {
        if (!printerObject)
            printerObject = std::make_unique<Printer>();
        return *printerObject;
    }
    PageSettings &pageSettings() override { return page; }
};

// One document window, shown and active, as a top-level window of its own.
struct DocumentWindowFixture
{
    QTemporaryDir dir;
    TestHost host;
    std::unique_ptr<DocumentWindow> window;

    explicit DocumentWindowFixture(int number = 1)
        : window(std::make_unique<DocumentWindow>(new Document(number), host))
    {
        window->resize(800, 600);
        window->show();
        window->activateWindow();
        window->activate();
        window->textBox()->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    DocumentWindow *operator->() const { return window.get(); }
    RichTextBox *text() const { return window->textBox(); }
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

// Delivers the keystrokes KeySender has posted (it queues them, as the platform's keystroke
// simulation does); they are all there once this returns.
inline void deliverKeys()
{
    QCoreApplication::sendPostedEvents();
}

} // namespace testsupport
