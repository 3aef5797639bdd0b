/*
 * Opens the Insert dialogs for a document window's text box. The picture and colour palette
 * dialogs, and the date/time dialog when not modal, are modeless. For those, a visible dialog of
 * that kind under the frame is reused and pointed at the calling window's text; otherwise a new
 * one is built. Each new modeless dialog also follows the MDI area's active document. The symbol
 * dialog and the modal date/time dialog run with exec. installInsertCommands wires three of these
 * dialogs to their menu actions.
 */
#include "document/insert_commands.h"

#include "document/document_window.h"
#include "editor/rich_text_box.h"
#include "tools/colour_palette_dialog.h"
#include "tools/date_time_dialog.h"
#include "tools/insert_picture_dialog.h"
#include "tools/symbol_dialog.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace insertcommands {

namespace {

// Points a modeless dialog at whichever document window becomes active while it is open.
template<typename Dialog>
void followActiveDocument(Dialog *dialog, DocumentWindow &window)
{
    QMdiSubWindow *sub = window.subWindow();
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area)
        return;
    // The dialog is the connection's context, so the connection ends when the dialog is deleted;
    // activated windows that are not document windows leave the target as it is.
    QObject::connect(area, &QMdiArea::subWindowActivated, dialog, [dialog](QMdiSubWindow *active) {
        // No active window means the frame lost the focus (to this dialog, say): keep the target.
        if (auto *w = active ? qobject_cast<DocumentWindow *>(active->widget()) : nullptr)
            dialog->setTarget(w->textBox());
    });
}

// The open modeless dialog of this kind, brought forward; or a new one, shown.
template<typename Dialog, typename Make>
Dialog *showModeless(DocumentWindow &window, Make make)
{
    QWidget *frame = window.window();
    // A closed one is hidden until its deletion comes round.
    for (Dialog *open : frame->findChildren<Dialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            open->setTarget(window.textBox());
            open->raise();
            open->activateWindow();
            return open;
        }
    }
    Dialog *dialog = make(frame);
    // The dialog is deleted on close, so the first call after closing builds a fresh one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    followActiveDocument(dialog, window);
    dialog->show();
    return dialog;
}

} // namespace

void showDateTime(DocumentWindow &window, bool modal)
{
    if (!modal) {
        showModeless<DateTimeDialog>(
            window, [&](QWidget *frame) { return new DateTimeDialog(window.textBox(), frame); });
        return;
    }
    DateTimeDialog dialog(window.textBox(), window.window());
    dialog.exec();
}

void showSymbols(DocumentWindow &window)
{
    SymbolDialog dialog(window.textBox(), window.window());
    dialog.exec();
}

void showInsertPicture(DocumentWindow &window)
{
    showModeless<InsertPictureDialog>(
        window, [&](QWidget *frame) { return new InsertPictureDialog(window.textBox(), frame); });
}

void showColourPalette(DocumentWindow &window, QColor &otherColour)
{
    auto *palette = showModeless<ColourPaletteDialog>(window, [&](QWidget *frame) {
        auto *dialog = new ColourPaletteDialog(window.textBox(), frame);
        // The connection writes through a reference to otherColour, so that variable must outlive
        // the dialog.
        QObject::connect(dialog, &ColourPaletteDialog::otherColourChosen, dialog,
                         [&otherColour](const QColor &c) { otherColour = c; });
        return dialog;
    });
    // This runs for a reused palette as well, so the palette always shows the caller's current
    // colour.
    palette->setRememberedColour(otherColour);
}

} // namespace insertcommands

void installInsertCommands(DocumentWindow &window)
{
    auto on = [&window](const char *name, auto fn) {
        QObject::connect(window.action(QString::fromLatin1(name)), &QAction::triggered, &window, fn);
    };
    on("mnutimedate", [&window] { insertcommands::showDateTime(window, true); });
    on("mnusymbols", [&window] { insertcommands::showSymbols(window); });
    on("mnupicture", [&window] { insertcommands::showInsertPicture(window); });
}
