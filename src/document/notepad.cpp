/*
 * Builds and runs one document window of the main form: a rich-text control holding the document,
 * a hidden scratch control, an on-screen keyboard, and menus built from an item table and wired to
 * file, edit, window and insert commands. Every edit of Text1 is logged in the UndoHistory, and
 * each Change signal pushes a snapshot onto UndoStack while RecordUndo is true. Undo and Redo move
 * snapshots between the two stacks and rebuild lost text through the log. The Tag string of Text1
 * is the dirty flag that isChanged, queryClose and activated read.
 */
#include "document/notepad.h"

#include "codepage/text_decoding.h"
#include "document/address_colouring.h"
#include "document/doc_windows.h"
#include "document/edit_commands.h"
#include "document/file_module.h"
#include "document/notepad_menus.h"
#include "keyboard/keyboard_panel.h"
#include "platform/app_paths.h"
#include "platform/key_sender.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "rtf/text_format.h"
#include "shell/mdi_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>

Notepad::Notepad(MDIForm1 &main, int slot) : m_main(&main), m_slot(slot)
{
    setAttribute(Qt::WA_DeleteOnClose, false); // the sub-window owns and deletes us

    Text1 = new RichTextBox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QTextCharFormat initial;
    textformat::setFamily(initial, QStringLiteral("AdarshaLipiNormal"));
    initial.setFontPointSize(15.75);
    Text1->setDefaultCharFormat(initial);
    Text1->setGeometry(0, 0, 600, TextHeightPixels);

    rtfTmp = new RichTextBox(this);
    rtfTmp->setObjectName(QStringLiteral("rtfTmp"));
    rtfTmp->hide();

    keyboard = new KeyboardPanel(this);
    keyboard->move(0, KeyboardPanel::TopPixels);

    buildMenus();
    wireCommands();
    installEditCommands(*this);
    addresscolouring::installAddressColouring(*this);

    // Every edit is logged, including those Undo and Redo make while RecordUndo is false, so
    // snapshot versions stay in step with the log that textOf walks.
    connect(Text1, &RichTextBox::textEdited, this, [this](int pos, const QString &removed, int added) {
        history.noteEdit(pos, removed, added);
    });
    connect(Text1, &RichTextBox::Change, this, &Notepad::onChange);
    // A change of formatting alone also counts as a change of the document.
    connect(Text1, &RichTextBox::FormatChange, this, [this] { Text1->Tag = QStringLiteral("DocChanged"); });
    connect(Text1, &RichTextBox::undoRequested, this, &Notepad::Undo);
    connect(Text1, &RichTextBox::redoRequested, this, &Notepad::Redo);
    connect(keyboard, &KeyboardPanel::characterKeyClicked, this, &Notepad::onKeyboardCharacter);
    connect(keyboard, &KeyboardPanel::deleteClicked, this, &Notepad::onKeyboardDelete);

    // Load steps.
    FixMenus();
    RecordUndo = true;
    // With RecordUndo true, onChange pushes a snapshot of the empty text; Undo needs two
    // snapshots, so this one is never popped and is the floor of undo.
    onChange(); // the empty text becomes the first snapshot
    action(QStringLiteral("mnurevert"))->setEnabled(false);
    // onChange has just set the Tag to DocChanged, so it is reset here to leave a fresh window
    // unchanged.
    Text1->Tag = QStringLiteral("notchanged");
}

Notepad::~Notepad()
{
    unload();
}

void Notepad::unload()
{
    // unload runs from both closeEvent and the destructor; m_unloaded makes removeDocumentTab
    // happen only once.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_main->removeDocumentTab(m_slot);
}

void Notepad::buildMenus()
{
    // One QMenu is made per distinct top-level name, in order of first appearance in the item
    // table, and one per distinct submenu, keyed as "top/sub" so same-named submenus under
    // different menus stay apart; only top-level menus go into m_menus.
    QHash<QString, QMenu *> menus;
    for (const notepadmenus::MenuItemDef &def : notepadmenus::items()) {
        const QString top = QString::fromLatin1(def.menu);
        QMenu *menu = menus.value(top);
        if (!menu) {
            menu = new QMenu(top, this);
            menus.insert(top, menu);
            m_menus << menu;
        }
        if (def.submenu) {
            const QString subKey = top + QLatin1Char('/') + QString::fromLatin1(def.submenu);
            QMenu *sub = menus.value(subKey);
            if (!sub) {
                sub = menu->addMenu(QString::fromLatin1(def.submenu));
                menus.insert(subKey, sub);
            }
            menu = sub;
        }
        const QString caption = QString::fromLatin1(def.caption);
        auto *a = new QAction(notepadmenus::displayText(caption), this);
        a->setObjectName(QString::fromLatin1(def.name));
        a->setProperty("caption", caption);
        // A caption starting with '#' marks a checkable item.
        a->setCheckable(caption.startsWith(QLatin1Char('#')));
        a->setChecked(def.checked);
        a->setEnabled(def.enabled);
        if (*def.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        menu->addAction(a);
        // m_actions maps the control name to its action for action(); a repeated name keeps the
        // later action.
        m_actions.insert(a->objectName(), a);
        // A separator after an item of a submenu goes into the parent menu, after the submenu
        // entry, not inside the submenu.
        if (def.separatorAfter) {
            if (def.submenu && def.separatorAfter)
                menus.value(top)->addSeparator();
            else
                menu->addSeparator();
        }
    }
    // The Toolbars submenu is followed by a separator in its parent menu.
    for (QMenu *m : std::as_const(m_menus)) {
        const QList<QAction *> list = m->actions();
        // Only the last action is checked, so at most one trailing separator is dropped per
        // top-level menu.
        if (!list.isEmpty() && list.last()->isSeparator())
            m->removeAction(list.last());
    }
}

void Notepad::wireCommands()
{
    auto on = [this](const char *name, auto fn) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mnunew", [this] { OpenDocWindow(*m_main, QString()); });
    on("mnuopen", [this] { File::FileOpen(*m_main); });
    on("mnusave", [this] { File::FileSave(*this); });
    on("mnusaveas", [this] { File::FileSaveAs(*this); });
    on("mnurevert", [this] { revertToSaved(); });
    on("mnuclose", [this] { if (QMdiSubWindow *w = subWindow()) w->close(); });
    on("mnucloseall", [this] { m_main->CloseAllDocWindows(); });
    // Exit sends a key string to the main form rather than closing it directly.
    on("mnuexit", [this] { KeySender::send(QStringLiteral("%{F4}"), m_main); });
    on("mnuundo", [this] { Undo(); });
    on("mnuredo", [this] { Redo(); });
    // Word wrap follows the check state that the toggle has already changed.
    on("mnuwordwrap", [this] { SetWordWrap(action(QStringLiteral("mnuwordwrap"))->isChecked() ? 1 : 0); });
    on("mnutypingsound", [this] {
        // The setting is kept on the main form as "Yes" or an empty string; onChange compares
        // against "Yes".
        m_main->UseTypingSound = action(QStringLiteral("mnutypingsound"))->isChecked()
                                     ? QStringLiteral("Yes") : QString();
    });
    on("mnudupwin", [this] { m_main->DuplicateTXT(); });
    // ArrangeDocWindows codes as used here: 0 cascade, 1 tile horizontally, 2 tile vertically, 3
    // arrange icons; SetAllWindowStates takes 0 restore, 1 minimize, 2 maximize.
    on("mnutilehor", [this] { m_main->ArrangeDocWindows(1); });
    on("mnutilever", [this] { m_main->ArrangeDocWindows(2); });
    on("mnucascade", [this] { m_main->ArrangeDocWindows(0); });
    on("mnuarrangeicons", [this] { m_main->ArrangeDocWindows(3); });
    on("mnuminimizeall", [this] { m_main->SetAllWindowStates(1); });
    on("mnumaxall", [this] { m_main->SetAllWindowStates(2); });
    on("mnurestoreall", [this] { m_main->SetAllWindowStates(0); });
    // The Window menu is found by its title and refilled each time it is about to show, so its
    // window list is current.
    for (QMenu *m : std::as_const(m_menus))
        if (m->title() == QLatin1String("&Window"))
            connect(m, &QMenu::aboutToShow, this, [this, m] { m_main->fillWindowList(m); });
    on("mnupath", [this] { insertPath(); });
    on("mnutextfile", [this] { insertTextFile(); });
}

void Notepad::setCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(caption);
    // Before the window is placed in a sub-window there is none, and only the widget title is set.
    if (QMdiSubWindow *w = subWindow())
        w->setWindowTitle(caption);
}

// Any Tag other than "DocChanged", such as "notchanged", counts as unchanged.
bool Notepad::isChanged() const { return Text1->Tag == QLatin1String("DocChanged"); }

QMdiSubWindow *Notepad::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void Notepad::FixMenus()
{
    // Paste, Undo and Redo get texts that show their shortcut after a tab.
    action(QStringLiteral("mnupaste"))->setText(QStringLiteral("&Paste\tCtrl+V"));
    action(QStringLiteral("mnuundo"))->setText(QStringLiteral("&Undo\tCtrl+Z"));
    action(QStringLiteral("mnuredo"))->setText(QStringLiteral("&Redo\tCtrl+Y"));
}

void Notepad::SetWordWrap(int mode)
{
    // Mode 1 wraps and 0 does not; any other value leaves wrapping as it is.
    if (mode == 1)
        Text1->setWordWrap(true);
    else if (mode == 0)
        Text1->setWordWrap(false);
}

// ---------------------------------------------------------------------------------------------
// Changes, undo and redo

void Notepad::onChange()
{
    // The window is marked changed whether or not the change is recorded; while Undo or Redo runs,
    // RecordUndo is false and nothing is pushed.
    Text1->Tag = QStringLiteral("DocChanged");
    if (!RecordUndo)
        return;
    // A new edit makes the redo snapshots unreachable, so they are dropped.
    RedoStack.clear();
    // The snapshot keeps only the caret, the length and the log version; snapshotText rebuilds its
    // text later.
    UndoStack.append(history.snapshot(Text1->SelStart(), Text1->textLength()));
    if (m_main->UseTypingSound == QLatin1String("Yes"))
        m_main->playTypingSound();
}

QString Notepad::snapshotText(const UndoElement &element, int start, int length) const
{
    // Pieces still present in the document are read from Text1 at their current positions; pieces
    // removed since then come from the log.
    return history.textOf(element, start, length,
                          [this](int s, int l) { return Text1->textRange(s, l); });
}

void Notepad::restoreStretch(int at, const QString &chars)
{
    Text1->setSelStart(at);
    Text1->setSelText(chars);
    // The caret goes back to `at` after the insertion so that the stretch can be selected from its
    // start.
    Text1->setSelStart(at);
    // A stretch longer than one character is left selected; a single character or a "\r\n" pair
    // leaves the caret just after it.
    if (chars.size() > 1 && chars != QLatin1String("\r\n"))
        Text1->setSelLength(int(chars.size()));
    else
        Text1->setSelStart(at + int(chars.size()));
}

void Notepad::Undo()
{
    const qsizetype n = UndoStack.size();
    // Two snapshots are needed because the newest change is judged against the one before it;
    // RecordUndo false keeps the edits made here from pushing snapshots through onChange.
    if (n > 1 && RecordUndo) {
        RecordUndo = false;
        const UndoElement last = UndoStack.at(n - 1);
        const UndoElement prev = UndoStack.at(n - 2);
        if (prev.TextLen < last.TextLen) {
            // The change inserted d characters ending at the caret: take them out again.
            const int d = last.TextLen - prev.TextLen;
            Text1->hideSelection(true);
            // Example: prev holds 5 characters, last holds 8 with the caret at 8, so d = 3 and
            // characters 5 to 7 are selected and deleted.
            Text1->select(std::max(0, last.SelStart - d), d);
            Text1->setSelText(QString());
            Text1->hideSelection(false);
        } else {
            // The change removed characters at the caret: put back those of the older text.
            const QString chars = Change(
                prev.TextLen, [&](int s, int l) { return snapshotText(prev, s, l); },
                last.TextLen, [&](int s, int l) { return snapshotText(last, s, l); },
                last.SelStart + 1 + (prev.TextLen - last.TextLen));
            // Example: prev holds 8 characters, last holds 5 with the caret at 2, so startSearch
            // is 2 + 1 + 3 = 6; Change reads 3 characters of prev from 6 - 3 - 1 = 2, and they are
            // inserted back at 2 and left selected.
            restoreStretch(last.SelStart, chars);
        }
        // The undone snapshot moves to the redo stack.
        RedoStack.append(last);
        UndoStack.removeLast();
    }
    // RecordUndo is reset even when nothing was undone, so no call leaves recording off.
    RecordUndo = true;
    Text1->setFocus();
}

void Notepad::Redo()
{
    // Redo acts only when a snapshot is waiting and no undo or redo is already running.
    if (!RedoStack.isEmpty() && RecordUndo) {
        RecordUndo = false;
        const UndoElement item = RedoStack.last();
        const int current = Text1->textLength();
        // The redone change shortened the text, so the surplus is deleted from the snapshot's
        // caret. Example: current 8 and item 5 with caret 2 delete 3 characters from 2.
        if (item.TextLen < current) {
            Text1->select(item.SelStart, current - item.TextLen);
            Text1->setSelText(QString());
        } else {
            const int d = item.TextLen - current;
            const QString chars = Change(
                current, [&](int s, int l) { return Text1->textRange(s, l); },
                item.TextLen, [&](int s, int l) { return snapshotText(item, s, l); },
                item.SelStart + 1);
            // Example: current 5 and item 8 with caret 8 give d = 3; Change(..., 9) reads 3
            // characters of the item's snapshot from 9 - 3 - 1 = 5, and they are inserted at 8 - 3
            // = 5.
            restoreStretch(std::max(0, item.SelStart - d), chars);
        }
        // The redone snapshot becomes the newest undo snapshot again.
        UndoStack.append(item);
        RedoStack.removeLast();
    }
    RecordUndo = true;
    Text1->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Keyboard panel

void Notepad::onKeyboardCharacter(QChar ch)
{
    Text1->setFocus();
    // The character reaches Text1 as a sent key rather than by a direct change of the text.
    KeySender::send(QString(ch), Text1);
}

void Notepad::onKeyboardDelete()
{
    // This acts like Backspace: a selection is removed, otherwise the character before the caret;
    // at position 0 with no selection nothing changes.
    if (Text1->SelLength() > 0) {
        Text1->setSelText(QString());
    } else if (Text1->SelStart() > 0) {
        Text1->select(Text1->SelStart() - 1, 1);
        Text1->setSelText(QString());
    }
    Text1->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Window life

void Notepad::activated()
{
    // Revert is offered only for a window that has a file and has changes.
    if (!isUntitled() && isChanged())
        action(QStringLiteral("mnurevert"))->setEnabled(true);
    // On the first activation the Tag is reset, so whatever set it before then counts as no
    // change.
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        Text1->Tag = QStringLiteral("notchanged");
    }
    m_main->DocumentSelChange(Text1);
}

bool Notepad::queryClose()
{
    if (!isChanged())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillora"),
                    QStringLiteral("The text in [%1] has changed.\nDo you want to save the changes?").arg(m_caption),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_main);
    switch (box.exec()) {
    case QMessageBox::Yes:
        // The close goes ahead only when the save succeeded.
        return File::FileSave(*this);
    case QMessageBox::No:
        return true;
    default:
        // Cancel, or dismissing the box, keeps the window open.
        return false;
    }
}

void Notepad::closeEvent(QCloseEvent *event)
{
    // An approved close skips the prompt; otherwise a refusal ignores the event and leaves the
    // window open.
    if (!m_closeApproved && !queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // The tab is removed as soon as the close is accepted; unload's guard keeps the destructor
    // from removing it again.
    unload();
}

void Notepad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes are read from the sub-window frame when there is one, else from this widget.
    QWidget *frame = subWindow() ? static_cast<QWidget *>(subWindow()) : this;
    if (frame->isMinimized())
        return;
    // Example: a frame of 8 by 51 pixels gives 120 and 765, just over both limits; at 7 pixels
    // wide or 50 high the text keeps its old geometry.
    const int outerW = frame->width() * 15;
    const int outerH = frame->height() * 15;
    if (outerW > 105 && outerH > 755)
        Text1->setGeometry(0, 0, width(), TextHeightPixels);
}

// ---------------------------------------------------------------------------------------------
// File menu and Insert menu commands that belong to the window

void Notepad::revertToSaved()
{
    // The caption is used as the file path to reload from.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillora"),
                    QStringLiteral("The text in [%1] has changed.\nDo you want to reload file and loose changes?").arg(m_caption),
                    QMessageBox::Yes | QMessageBox::No, m_main);
    if (box.exec() == QMessageBox::Yes) {
        QString why;
        // On success Revert is disabled again; on failure the reason from LoadFile is shown and
        // Revert stays enabled.
        if (Text1->LoadFile(m_caption, &why))
            action(QStringLiteral("mnurevert"))->setEnabled(false);
        else
            QMessageBox::warning(m_main, QStringLiteral("Quillora"),
                                 QStringLiteral("\"%1\" cannot be opened.\n%2").arg(m_caption, why));
    }
    Text1->setFocus();
}

void Notepad::insertTextFile()
{
    // The main form's shared common dialog is set up for this use, and its file name is cleared so
    // the last chosen file is not offered.
    CommonDialog &cm = m_main->CM1;
    cm.DialogTitle = QStringLiteral("Insert File");
    cm.FileName.clear();
    cm.Filter = QString::fromLatin1(File::InsertFilter);
    // Cancel or an empty file name inserts nothing.
    if (!cm.ShowOpen(m_main) || cm.FileName.isEmpty())
        return;
    QByteArray bytes;
    if (!ShellInfo::readFile(cm.FileName, &bytes, nullptr)) {
        QMessageBox::warning(m_main, QStringLiteral("Error!"), QStringLiteral("Error opening ") + cm.FileName);
        return;
    }
    // The decoded text replaces the selection, or goes in at the caret.
    Text1->setSelText(codepage::decodeText(bytes));
}

void Notepad::insertPath()
{
    // An untitled window has no path, so nothing is inserted; otherwise the caption goes in as the
    // path.
    if (isUntitled())
        return;
    Text1->setSelText(m_caption);
}
