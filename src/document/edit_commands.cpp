#include "document/edit_commands.h"

#include "document/file_module.h"
#include "document/notepad.h"
#include "codepage/cp1252.h"
#include "platform/key_sender.h"
#include "editor/rich_text_box.h"
#include "shell/mdi_form.h"

#include <QAction>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QWindow>
#include <cmath>
#include <limits>
#include <vector>

namespace editcommands {

QString convertCase(QStringView text, Case to)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (QChar ch : text)
        *d++ = to == Case::Upper ? cp1252::toUpper(ch) : cp1252::toLower(ch);
    return out;
}

void changeSelectionCase(RichTextBox &box, Case to)
{
    const QTextCursor sel = box.textCursor();
    if (!sel.hasSelection())
        return;
    const int s = sel.selectionStart();
    const int e = sel.selectionEnd();
    const int anchor = sel.anchor();
    const int position = sel.position();

    // Gather first: replacing text would invalidate the fragment walk.
    struct Run
    {
        int pos;
        QString text;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextDocument *doc = box.document();
    box.forEachRun(s, e, [&](int fs, int fe, const QTextFragment &fr) {
        const QString part = fr.text().mid(fs - fr.position(), fe - fs);
        QString converted = convertCase(part, to);
        if (converted != part)
            runs.push_back({fs, std::move(converted), fr.charFormat()});
        return true;
    });
    if (runs.empty())
        return;

    // Lengths never change, so the gathered positions stay valid; one edit block makes one
    // change of the text.
    QTextCursor c(doc);
    c.beginEditBlock();
    for (const Run &r : runs) {
        c.setPosition(r.pos);
        c.setPosition(r.pos + int(r.text.size()), QTextCursor::KeepAnchor);
        c.insertText(r.text, r.format);
    }
    c.endEditBlock();

    // The selection stays, so the other case is one command away.
    QTextCursor keep = box.textCursor();
    keep.setPosition(anchor);
    keep.setPosition(position, QTextCursor::KeepAnchor);
    box.setTextCursor(keep);
}

std::optional<double> indentEntry(const QString &entry)
{
    const QString t = entry.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double n = t.toDouble(&ok); // "." is the decimal point, whatever the locale
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

bool addToIndent(RichTextBox &box, double pixels)
{
    const std::optional<int> current = box.SelIndent();
    if (!current)
        return false;
    const double result = *current + pixels;
    if (!(result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max()))
        return false;
    return box.setSelIndent(qRound(result));
}

void setStayOnTop(MDIForm1 &main, bool on)
{
    Qt::WindowFlags flags = main.windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow *handle = main.windowHandle();
    if (handle && main.isVisible()) {
        // A QWidget flag change hides and recreates the window; telling the live window
        // instead leaves its place, size, activation and the document windows alone.
        main.overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        main.setWindowFlags(flags);
    }
}

} // namespace editcommands

namespace {

using editcommands::Case;

void showFontDialog(Notepad &doc)
{
    MDIForm1 &main = *doc.mainForm();
    QFontDialog dialog(main.FontDialogFont, &main);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont f = dialog.selectedFont();
    main.FontDialogFont = f;
    // A value the control refuses is skipped and the rest still apply. The dialog has no
    // colour choice, so the colour of the selection stays as it is.
    RichTextBox &box = *doc.Text1;
    box.setSelFontName(f.family());
    if (f.pointSizeF() > 0)
        box.setSelFontSize(f.pointSizeF());
    box.setSelBold(f.weight() >= QFont::Bold);
    box.setSelItalic(f.italic());
    box.setSelStrikeThru(f.strikeOut());
    box.setSelUnderline(f.underline());
}

void promptIndent(Notepad &doc, bool increase)
{
    bool ok = false;
    const QString entry = QInputDialog::getText(
        doc.mainForm(), QStringLiteral("Increase Indent"),
        increase ? QStringLiteral("Points to add to indent") : QStringLiteral("Points to reduce to indent"),
        QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    if (const std::optional<double> n = editcommands::indentEntry(entry))
        editcommands::addToIndent(*doc.Text1, increase ? *n : -*n);
}

// While Text1 has the focus, the text control would take these keys for itself (Del deletes
// the next character, Ctrl+U the whole line); the window's commands get them instead.
// Shift+Insert pastes on every platform, so Insert ▸ Object works whatever the key bindings.
class CommandKeys : public QObject
{
public:
    CommandKeys(Notepad &doc, QList<QAction *> commands)
        : QObject(&doc), m_doc(doc), m_commands(std::move(commands))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool press = type == QEvent::KeyPress;
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (ke->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) {
            if (press)
                m_doc.Text1->paste();
            ke->accept();
            return true;
        }
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(ke->key())));
        for (QAction *a : std::as_const(m_commands)) {
            if (a->isEnabled() && a->shortcut() == pressed) {
                // Accepting the override brings the key here as a key press, where the
                // command runs (a window shortcut could be ambiguous between windows).
                if (press)
                    a->trigger();
                ke->accept();
                return true;
            }
        }
        return false;
    }

private:
    Notepad &m_doc;
    QList<QAction *> m_commands;
};

} // namespace

void installEditCommands(Notepad &doc)
{
    MDIForm1 &main = *doc.mainForm();
    RichTextBox *text = doc.Text1;
    auto act = [&doc](const char *name) { return doc.action(QString::fromLatin1(name)); };
    auto on = [&](const char *name, auto fn) { QObject::connect(act(name), &QAction::triggered, &doc, fn); };

    on("mnucut", [text] { text->cut(); });
    on("mnucopy", [text] { text->copy(); });
    on("mnupaste", [text] { text->paste(); });
    on("mnuselectall", [text] { text->select(0, text->textLength()); });
    on("mnudelete", [text] {
        if (text->SelLength() > 0)
            text->setSelText(QString());
    });

    // View switches: the part they show is the main window's, the check mark this window's.
    auto show = [&](const char *name, auto part) {
        on(name, [&main, part](bool checked) {
            if (QWidget *w = part(main))
                w->setVisible(checked);
        });
    };
    show("mnustandard", [](MDIForm1 &m) -> QWidget * { return m.toolbar(1); });
    show("mnufonttb", [](MDIForm1 &m) -> QWidget * { return m.toolbar(2); });
    show("mnutoolstb", [](MDIForm1 &m) -> QWidget * { return m.toolbar(3); });
    show("mnuotherstb", [](MDIForm1 &m) -> QWidget * { return m.toolbar(4); });
    show("mnurulers", [](MDIForm1 &m) -> QWidget * { return m.Picture1; });
    show("mnustatusbar", [](MDIForm1 &m) -> QWidget * { return m.StatusBar1; });
    show("mnudoctabs", [](MDIForm1 &m) -> QWidget * { return m.Picture4; });
    on("mnustayontop", [&main](bool checked) { editcommands::setStayOnTop(main, checked); });

    on("mnuobject", [text] {
        text->setFocus();
        KeySender::send(QStringLiteral("+{INSERT}"), text);
    });

    on("mnufont", [&doc] { showFontDialog(doc); });
    for (const char *name : {"mnubold", "mnuitalic", "mnuunderline"})
        act(name)->setCheckable(true);
    on("mnubold", [text](bool checked) { text->setSelBold(checked); });
    on("mnuitalic", [text](bool checked) { text->setSelItalic(checked); });
    on("mnuunderline", [text](bool checked) { text->setSelUnderline(checked); });
    on("mnuupper", [text] { editcommands::changeSelectionCase(*text, Case::Upper); });
    on("mnulower", [text] { editcommands::changeSelectionCase(*text, Case::Lower); });
    on("mnusuperscript", [text] { text->setSelCharOffset(55); });
    on("mnusubscript", [text] { text->setSelCharOffset(-55); });
    on("mnunoscript", [text] { text->setSelCharOffset(0); });
    on("mnuincindent", [&doc] { promptIndent(doc, true); });
    on("mnuredindent", [&doc] { promptIndent(doc, false); });

    QList<QAction *> keyed;
    for (const char *name : {"mnucut", "mnucopy", "mnuselectall", "mnudelete", "mnufont", "mnubold",
                             "mnuitalic", "mnuunderline"})
        keyed << act(name);
    text->installEventFilter(new CommandKeys(doc, keyed));
}

