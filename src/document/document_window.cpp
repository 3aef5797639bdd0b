/*
 * Builds the window for one Document: a scroll area holding the rich text control above the
 * on-screen keyboard, a hidden second text control, and menus built from the documentmenus table.
 * The constructor takes ownership of the Document, wires the menu actions and command installers,
 * then attaches the undo manager and clears the modified flag. Edits of the text set the modified
 * flag, which maybeSave and closeEvent read. Saving passes through choosePlainTextOrRtf, which may
 * switch the file format or record consent to a loss before Document::save writes. closed is
 * emitted only once, from closeEvent or from the destructor.
 */
#include "document/document_window.h"

#include "codepage/text_decoding.h"
#include "codepage/units.h"
#include "document/address_colouring.h"
#include "document/document.h"
#include "document/document_host.h"
#include "document/document_menus.h"
#include "document/document_tool_commands.h"
#include "document/edit_commands.h"
#include "document/file_filters.h"
#include "document/insert_commands.h"
#include "document/print_commands.h"
#include "document/undo_manager.h"
#include "editor/rich_text_box.h"
#include "keyboard/keyboard_panel.h"
#include "platform/file_dialog.h"
#include "platform/key_sender.h"
#include "platform/shell_info.h"
#include "print/page_settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DocumentWindow::DocumentWindow(Document *document, DocumentHost &host, QWidget *parent)
    : QWidget(parent), m_document(document), m_host(host)
{
    // Reparenting makes the window own the document, so the document is deleted along with the
    // window.
    m_document->setParent(this);

    // The text on top and the keyboard below keep their places and sizes; a window smaller than
    // both scrolls, so every key can be reached.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("contentScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setMinimumSize(1, 1); // the window may be made as small as its frame allows
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));

    m_text = new RichTextBox(content);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setTextDocument(m_document->textDocument());
    m_text->setDefaultCharFormat(m_document->defaultCharFormat());
    // The text starts 600 px wide. layoutContent widens it to the viewport once the frame is large
    // enough.
    m_text->setGeometry(0, 0, 600, KeyboardPanel::TopPixels);

    m_scratch = new RichTextBox(this);
    m_scratch->setObjectName(QStringLiteral("rtfTmp"));
    m_scratch->hide();

    m_keyboard = new KeyboardPanel(content);
    m_keyboard->move(0, KeyboardPanel::TopPixels);

    // The scroll area makes the content as large as it shows, and never smaller than the text
    // and the keyboard together.
    content->setMinimumSize(m_keyboard->width(), KeyboardPanel::TopPixels + m_keyboard->height());
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    // Viewport resizes are watched so that the text width follows the visible width.
    m_scroll->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    layoutContent();

    buildMenus();
    wireCommands();
    installEditCommands(*this);
    installDocumentToolCommands(*this);
    installInsertCommands(*this);
    installPrintCommands(*this);
    m_host.pageSettings().resetMargins(); // every document window's load, as it always was
    addresscolouring::installAddressColouring(*m_text);

    // Any change of the text, or of its formatting alone, changes the document.
    connect(m_text, &RichTextBox::changed, m_document, [this] { m_document->setModified(true); });
    connect(m_text, &RichTextBox::formatChanged, m_document, [this] { m_document->setModified(true); });
    connect(m_text, &RichTextBox::undoRequested, this, &DocumentWindow::undo);
    connect(m_text, &RichTextBox::redoRequested, this, &DocumentWindow::redo);
    connect(m_keyboard, &KeyboardPanel::characterKeyClicked, this, &DocumentWindow::typeKeyboardCharacter);
    connect(m_keyboard, &KeyboardPanel::deleteClicked, this, &DocumentWindow::deleteFromKeyboard);
    connect(m_document, &Document::captionChanged, this, &DocumentWindow::showCaption);
    // After a file replaces the text, the layout is fitted again and the caret moves to the start.
    connect(m_document, &Document::loaded, m_text, &RichTextBox::fitLayout);
    connect(m_document, &Document::loaded, m_text, &RichTextBox::caretToStart);

    // The edit menu names Ctrl+V, Ctrl+Z and Ctrl+Y without owning them: the text control
    // handles those keys itself.
    action(QStringLiteral("mnupaste"))->setText(QStringLiteral("&Paste\tCtrl+V"));
    action(QStringLiteral("mnuundo"))->setText(QStringLiteral("&Undo\tCtrl+Z"));
    action(QStringLiteral("mnuredo"))->setText(QStringLiteral("&Redo\tCtrl+Y"));

    m_document->undoManager().attach(m_text); // the empty text is the first snapshot
    action(QStringLiteral("mnurevert"))->setEnabled(false);
    // This is cleared after all the wiring, so nothing the setup did to the text counts as a
    // change.
    m_document->setModified(false);
    showCaption(m_document->caption());
}

DocumentWindow::~DocumentWindow()
{
    // Covers windows destroyed without a close event. notifyClosed ignores a second call.
    notifyClosed();
}

void DocumentWindow::notifyClosed()
{
    if (m_closed)
        return;
    // The flag is set before emitting, so a slot that closes or deletes this window cannot make
    // closed fire twice.
    m_closed = true;
    emit closed();
}

void DocumentWindow::buildMenus()
{
    QHash<QString, QMenu *> menus;
    for (const documentmenus::MenuItemDef &def : documentmenus::items()) {
        const QString top = QString::fromLatin1(def.menu);
        // Top-level menus are keyed by caption and submenus by "top/sub", so the same submenu
        // caption under two menus gives two submenus.
        QMenu *menu = menus.value(top);
        if (!menu) {
            // Only top-level menus enter m_menus, in the order they first appear in the table.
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
        // The caption as stored, marks and all: the owner-drawn menus read them while the menu
        // shows and draw only the text.
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(def.name));
        a->setProperty("caption", caption);
        // Whether an item is checkable comes from the "#" mark, not from the checked field, so a
        // check item can start unticked.
        a->setCheckable(caption.startsWith(QLatin1Char('#')));
        a->setChecked(def.checked);
        a->setEnabled(def.enabled);
        if (*def.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        menu->addAction(a);
        m_actions.insert(a->objectName(), a);
        // A separator for a submenu item goes into the top-level menu after the submenu, not
        // inside the submenu.
        if (def.separatorAfter)
            (def.submenu ? menus.value(top) : menu)->addSeparator();
    }
    // A separator closing a menu has nothing to separate.
    for (QMenu *m : std::as_const(m_menus)) {
        const QList<QAction *> list = m->actions();
        // Only top-level menus are trimmed, and only of their last entry.
        if (!list.isEmpty() && list.last()->isSeparator())
            m->removeAction(list.last());
    }
}

QMenu *DocumentWindow::menu(const QString &title) const
{
    // Titles are compared with their "&" marks, for example "&Edit". Gives null when no menu has
    // that title.
    for (QMenu *m : m_menus)
        if (m->title() == title)
            return m;
    return nullptr;
}

void DocumentWindow::wireCommands()
{
    // The window is the connection context, so every connection ends with the window. fn may take
    // the checked flag, as the Wordwrap handler does.
    auto on = [this](const char *name, auto fn) {
        connect(action(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mnusave", [this] { save(); });
    on("mnusaveas", [this] { saveAs(); });
    on("mnurevert", [this] { revertToSaved(); });
    on("mnuclose", [this] {
        // Closing the MDI frame, when there is one, removes the whole child window. Otherwise the
        // widget is closed itself.
        if (QMdiSubWindow *w = subWindow())
            w->close();
        else
            close();
    });
    on("mnuundo", [this] { undo(); });
    on("mnuredo", [this] { redo(); });
    on("mnuwordwrap", [this](bool checked) { setWordWrap(checked); });
    on("mnupath", [this] { insertPath(); });
    on("mnutextfile", [this] { insertTextFile(); });
}

void DocumentWindow::showCaption(const QString &caption)
{
    setWindowTitle(caption);
    // The MDI frame shows its own title, so it is set as well.
    if (QMdiSubWindow *w = subWindow())
        w->setWindowTitle(caption);
}

QMdiSubWindow *DocumentWindow::subWindow() const
{
    // Null when the window is not inside an MDI sub-window.
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void DocumentWindow::setWordWrap(bool on)
{
    m_text->setWordWrap(on);
}

// ---------------------------------------------------------------------------------------------
// Undo, redo and the keyboard panel

void DocumentWindow::undo()
{
    m_document->undoManager().undo();
    // Focus goes back to the text so typing continues after a menu or panel click.
    m_text->setFocus();
}

void DocumentWindow::redo()
{
    m_document->undoManager().redo();
    m_text->setFocus();
}

void DocumentWindow::typeKeyboardCharacter(QChar ch)
{
    // While the host names a field, such as the Find search box, characters go there and focus
    // moves back to that field. Otherwise the text takes focus before the key is sent.
    if (QLineEdit *field = m_host.keyboardTarget()) {
        KeySender::sendTo(QString(ch), field);
        field->activateWindow();
        field->setFocus();
        return;
    }
    m_text->setFocus();
    KeySender::send(QString(ch), m_text);
}

void DocumentWindow::deleteFromKeyboard()
{
    if (QLineEdit *field = m_host.keyboardTarget()) {
        field->backspace();
        field->activateWindow();
        field->setFocus();
        return;
    }
    // The panel's delete acts as backspace. A selection is removed; otherwise the character before
    // the caret is removed (caret at 5: select(4, 1), then replace with nothing). At position 0
    // nothing happens.
    if (m_text->selectionLength() > 0) {
        m_text->replaceSelection(QString());
    } else if (m_text->selectionStart() > 0) {
        m_text->select(m_text->selectionStart() - 1, 1);
        m_text->replaceSelection(QString());
    }
    m_text->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Window life

void DocumentWindow::activate()
{
    // Revert is enabled only for a document with a file that has changed. Nothing here disables it
    // again.
    if (!m_document->isUntitled() && m_document->isModified())
        action(QStringLiteral("mnurevert"))->setEnabled(true);
    // Only the first activation clears the modified flag, so later activations keep real changes.
    if (!m_activatedOnce) {
        // A freshly created or opened document counts as unchanged.
        m_activatedOnce = true;
        m_document->setModified(false);
    }
}

bool DocumentWindow::maybeSave()
{
    if (!m_document->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillora"),
                    QStringLiteral("The text in [%1] has changed.\nDo you want to save the changes?")
                        .arg(m_document->caption()),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, window());
    // Yes is true only when the save succeeds. Cancel, or closing the box, falls to the default
    // branch and keeps the window open.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // When m_closeApproved is set, the save question is skipped.
    if (!m_closeApproved && !maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    notifyClosed();
}

QSize DocumentWindow::sizeHint() const
{
    // The whole text area and the whole keyboard, without scrolling.
    return QSize(m_keyboard->width(), KeyboardPanel::TopPixels + m_keyboard->height());
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The base filter still runs afterwards, so the resize is never consumed.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutContent();
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::layoutContent()
{
    // The MDI frame's size is used when there is a frame, since the frame is what the user
    // minimizes and resizes.
    QWidget *frame = subWindow() ? static_cast<QWidget *>(subWindow()) : this;
    // A minimized frame leaves the text at the size it had.
    if (frame->isMinimized())
        return;
    // Below these outer sizes (in twips, as the window's layout was drawn) the text keeps its
    // size. Otherwise it is as wide as the part of the window that shows it.
    if (units::pixelsToTwips(frame->width()) > 105 && units::pixelsToTwips(frame->height()) > 755)
        m_text->setGeometry(0, 0, m_scroll->viewport()->width(), KeyboardPanel::TopPixels);
}

// ---------------------------------------------------------------------------------------------
// Files

bool DocumentWindow::save()
{
    // A document without a path goes through the Save File dialog instead.
    if (m_document->isUntitled())
        return saveUnder(QStringLiteral("Save File"));
    const QString path = m_document->filePath();
    // This may switch the document to RTF or record consent to the loss. It gives false when the
    // user cancels, and then nothing is written.
    if (!choosePlainTextOrRtf(path))
        return false;
    QString why;
    // saved is emitted only after a successful write.
    if (m_document->save(path, &why)) {
        emit saved(path);
        return true;
    }
    QMessageBox::warning(window(), QStringLiteral("Quillora"),
                         QStringLiteral("The document could not be saved as \"%1\".\n%2").arg(path, why));
    return false;
}

bool DocumentWindow::saveAs()
{
    return saveUnder(QStringLiteral("Save As"));
}

bool DocumentWindow::saveUnder(const QString &dialogTitle)
{
    FileDialog &dialog = m_host.fileDialog();
    // The shared dialog keeps its folder and name between uses. The default extension is cleared
    // again after showing, so later dialogs do not inherit "rtf".
    dialog.title = dialogTitle;
    dialog.filter = QString::fromLatin1(filefilters::Documents);
    dialog.defaultExtension = QStringLiteral("rtf");
    const bool chosen = dialog.showSave(window());
    dialog.defaultExtension.clear();
    if (!chosen)
        return false;
    const QString path = dialog.fileName;
    // Plain text saved under an RTF name becomes RTF.
    const Document::FileFormat format = m_document->fileFormat();
    // The format was saved above so that this switch, or one made by choosePlainTextOrRtf, can be
    // undone on cancel or on a failed write. For example, a plain-text document saved as notes.RTF
    // becomes RTF and goes back to plain text if writing fails. Restoring PlainText works because
    // setFileFormat leaves m_plainFormat in place.
    if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        m_document->setFileFormat(Document::FileFormat::Rtf);
    if (!choosePlainTextOrRtf(path)) {
        m_document->setFileFormat(format);
        return false;
    }
    // Written first: a failed save leaves the name, the tab and the file as they were.
    QString why;
    if (!m_document->save(path, &why)) {
        m_document->setFileFormat(format);
        QMessageBox::warning(window(), QStringLiteral("Quillora"),
                             QStringLiteral("The document could not be saved as \"%1\".\n%2").arg(path, why));
        return false;
    }
    // The path is set only after the write succeeds. setFilePath emits captionChanged, which
    // retitles the window through showCaption.
    m_document->setFilePath(path);
    emit saved(path);
    return true;
}

bool DocumentWindow::choosePlainTextOrRtf(const QString &path)
{
    // There is no question unless the document is plain text, its loss has not been accepted yet,
    // and it holds something plain text cannot keep.
    if (!m_document->savingLosesSomething())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillora"),
                    QStringLiteral("\"%1\" was opened as plain text, but the document now holds formatting, "
                                   "pictures or characters that plain text in its encoding cannot keep.\n"
                                   "Keep plain text (they are lost) or save as RTF?")
                        .arg(path),
                    QMessageBox::Cancel, window());
    QPushButton *plain = box.addButton(QStringLiteral("Keep &Plain Text"), QMessageBox::AcceptRole);
    QPushButton *rtf = box.addButton(QStringLiteral("Save as &RTF"), QMessageBox::AcceptRole);
    // RTF is the default, the choice that loses nothing.
    box.setDefaultButton(rtf);
    box.exec();
    // Cancel, or closing the box, matches neither button and gives false.
    if (box.clickedButton() == plain)
        m_document->acceptLoss();
    else if (box.clickedButton() == rtf)
        m_document->setFileFormat(Document::FileFormat::Rtf);
    else
        return false;
    return true;
}

void DocumentWindow::revertToSaved()
{
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Quillora"),
        QStringLiteral("The text in [%1] has changed.\nDo you want to reload file and loose changes?")
            .arg(m_document->caption()),
        QMessageBox::Yes | QMessageBox::No, window());
    // No leaves the text alone. Either way, focus returns to the text.
    if (box.exec() == QMessageBox::Yes) {
        QString why;
        // load keeps the path, replaces the text and emits loaded. Revert is disabled only when
        // the reload succeeds.
        if (m_document->load(m_document->filePath(), &why)) {
            action(QStringLiteral("mnurevert"))->setEnabled(false);
            reportUnkeptContent();
        } else
            QMessageBox::warning(
                window(), QStringLiteral("Quillora"),
                QStringLiteral("\"%1\" cannot be opened.\n%2").arg(m_document->filePath(), why));
    }
    m_text->setFocus();
}

void DocumentWindow::reportUnkeptContent()
{
    const rtf::LostContent unkept = m_document->unkeptContent();
    if (unkept.isEmpty())
        return;
    // The count only picks the pronoun: one footnote gives "it", while one footnote and one header
    // give "them".
    const int count = unkept.footnotes + unkept.endnotes + unkept.comments + unkept.headers + unkept.footers;
    QMessageBox::information(window(), QStringLiteral("Quillora"),
                             QStringLiteral("\"%1\" holds %2, which Quillora cannot keep.\n"
                                            "Saving the document will leave %3 out.")
                                 .arg(m_document->caption(), rtf::describe(unkept),
                                      count == 1 ? QStringLiteral("it") : QStringLiteral("them")));
}

void DocumentWindow::insertTextFile()
{
    FileDialog &dialog = m_host.fileDialog();
    dialog.title = QStringLiteral("Insert File");
    // The name is cleared so the dialog does not offer the last saved document.
    dialog.fileName.clear();
    dialog.filter = QString::fromLatin1(filefilters::InsertedFiles);
    // Cancel, or an empty choice, inserts nothing.
    if (!dialog.showOpen(window()) || dialog.fileName.isEmpty())
        return;
    QByteArray bytes;
    if (!ShellInfo::readFile(dialog.fileName, &bytes, nullptr)) {
        QMessageBox::warning(window(), QStringLiteral("Error!"),
                             QStringLiteral("Error opening ") + dialog.fileName);
        return;
    }
    // The bytes are decoded as text whatever the file holds. They replace the selection, or go in
    // at the caret when nothing is selected.
    m_text->replaceSelection(codepage::decodeText(bytes));
}

void DocumentWindow::insertPath()
{
    // An untitled document has no path, so nothing is inserted.
    if (!m_document->isUntitled())
        m_text->replaceSelection(m_document->filePath());
}
