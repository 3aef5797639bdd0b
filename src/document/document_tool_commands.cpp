/*
 * Connects menu actions, found by object name, to the encryption tool and to the properties
 * dialog. A local table maps each of the four encryption item names to a cipher form and a
 * direction. Each lambda captures its form and direction by value because the table is gone once
 * this function returns. The properties dialog is modal and shows the document's caption at the
 * moment the item is chosen.
 */
#include "document/document_tool_commands.h"

#include "document/document.h"
#include "document/document_window.h"
#include "tools/document_properties_dialog.h"
#include "tools/text_encryption.h"

#include <QAction>

void installDocumentToolCommands(DocumentWindow &window)
{
    using textencryption::Direction;
    const struct
    {
        const char *name;
        cipher::Form form;
        Direction direction;
    } encryption[] = {
        {"mnuencrypthex", cipher::Form::Hex, Direction::Encrypt},
        {"mnudecrypthex", cipher::Form::Hex, Direction::Decrypt},
        {"mnuencryptbin", cipher::Form::Binary, Direction::Encrypt},
        {"mnudecryptbin", cipher::Form::Binary, Direction::Decrypt},
    };
    DocumentWindow *w = &window;
    for (const auto &c : encryption) {
        QObject::connect(window.action(QString::fromLatin1(c.name)), &QAction::triggered, w,
                         [w, form = c.form, direction = c.direction] {
                             textencryption::run(w->textBox(), form, direction, w);
                         });
    }
    // The window is the connection's context, so the handler goes away with the window.
    QObject::connect(window.action(QStringLiteral("mnufileprops")), &QAction::triggered, w, [w] {
        DocumentPropertiesDialog dialog(w->document()->caption(), w);
        dialog.exec();
    });
}
