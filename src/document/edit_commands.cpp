/*
 * The Edit, Insert ▸ Object and Format commands of a document window. installEditCommands looks up
 * each action by object name and connects it to a lambda that acts on the window's RichTextBox. It
 * also installs a key filter on that box so that the listed commands' shortcuts reach the actions
 * instead of the control. The editcommands helpers touch only the box they are given: case
 * conversion through cp1252, indent entry parsing and arithmetic, and the bullet toggle. The font
 * and indent commands take their input from a dialog and write to the selection only after the
 * user accepts.
 */
#include "document/edit_commands.h"

#include "codepage/cp1252.h"
#include "document/document_host.h"
#include "document/document_window.h"
#include "document/font_dialog.h"
#include "editor/rich_text_box.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <limits>
#include <vector>

namespace editcommands {

QString convertCase(QStringView text, Case to)
{
    // The loop writes every slot of the uninitialised string, since each character maps to exactly
    // one character.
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
    // s and e are the selection in order; anchor and position keep the direction the user selected
    // in, so it can be restored at the end.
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
        // Cuts the piece from fs to fe, measured from the fragment's start: a fragment at 10
        // reading "Hello" with fs 12 and fe 14 gives "ll".
        const QString part = fr.text().mid(fs - fr.position(), fe - fs);
        QString converted = convertCase(part, to);
        // Pieces the conversion leaves as they were are not rewritten, so converting a selection
        // that is already upper case makes no edit and no undo step.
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
        // Inserting with the run's own format keeps each run's font and colour on the converted
        // text.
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
    // isfinite turns away entries that parse to an infinite value or to not-a-number.
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

bool addToIndent(RichTextBox &box, double pixels)
{
    const std::optional<int> current = box.selectionIndent();
    if (!current)
        return false;
    const double result = *current + pixels;
    // The negated range test also fails a NaN result. Worked example: an indent of 20 with -30
    // added gives -10, which is passed on, and the control may still refuse it.
    if (!(result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max()))
        return false;
    return box.setSelectionIndent(qRound(result));
}

void toggleBullet(RichTextBox &box)
{
    // A selection mixing bulleted and plain paragraphs counts as not bulleted.
    if (box.selectionBullet().value_or(false)) {
        box.setSelectionBullet(false);
        box.setSelectionHangingIndent(0);
    } else {
        box.setSelectionBullet(true);
    }
}

} // namespace editcommands

namespace {

using editcommands::Case;

void showFontDialog(DocumentWindow &window)
{
    // These are references into the host, so the choice made here becomes the starting font and
    // colour of the next font dialog.
    QFont &last = window.host().fontDialogFont();
    QColor &lastColour = window.host().fontDialogColour();
    FontDialog dialog(last, lastColour, window.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The host's values are updated before anything is applied, so they hold the user's last
    // choice even where the control refuses a value.
    const QFont f = dialog.selectedFont();
    last = f;
    lastColour = dialog.colour();
    // A value the control refuses is skipped and the rest still apply.
    RichTextBox &box = *window.textBox();
    box.setSelectionFontFamily(f.family());
    // QFont reports a non-positive point size when its size was given in pixels; the selection's
    // size is then left as it is.
    if (f.pointSizeF() > 0)
        box.setSelectionPointSize(f.pointSizeF());
    // Weights below Bold, such as DemiBold, turn bold off.
    box.setSelectionBold(f.weight() >= QFont::Bold);
    box.setSelectionItalic(f.italic());
    box.setSelectionStrikeOut(f.strikeOut());
    box.setSelectionUnderline(f.underline());
    box.setSelectionColor(lastColour);
}

void promptIndent(DocumentWindow &window, bool increase)
{
    bool ok = false;
    const QString entry = QInputDialog::getText(window.window(), QStringLiteral("Increase Indent"),
                                                increase ? QStringLiteral("Points to add to indent")
                                                         : QStringLiteral("Points to reduce to indent"),
                                                QLineEdit::Normal, QString(), &ok);
    // ok is false only when the user cancelled; indentEntry drops an empty or non-numeric entry
    // without a message.
    if (!ok)
        return;
    if (const std::optional<double> n = editcommands::indentEntry(entry))
        editcommands::addToIndent(*window.textBox(), increase ? *n : -*n);
}

// While the text has the focus, the text control would take these keys for itself (Del deletes
// the next character, Ctrl+U the whole line); the window's commands get them instead.
// Shift+Insert pastes on every platform.
class CommandKeys : public QObject
{
public:
    // The filter is parented to the text control, so it is deleted along with the control.
    CommandKeys(RichTextBox &text, QList<QAction *> commands)
        : QObject(&text), m_text(text), m_commands(std::move(commands))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // ShortcutOverride comes before Qt matches shortcuts; taking it here, and again on
        // KeyPress, keeps the key from both the window shortcuts and the control.
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool press = type == QEvent::KeyPress;
        // The keypad modifier is dropped so that Del on the numeric keypad matches the same
        // shortcut as the main Del key.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (ke->key() == Qt::Key_Insert && mods == Qt::ShiftModifier) {
            if (press)
                m_text.paste();
            ke->accept();
            return true;
        }
        const QKeySequence pressed(QKeyCombination(mods, Qt::Key(ke->key())));
        for (QAction *a : std::as_const(m_commands)) {
            // Disabled commands are passed over, so their keys fall through to the control.
            if (a->isEnabled() && a->shortcut() == pressed) {
                // Accepting the override brings the key here as a key press, where the
                // command runs (a window shortcut could be ambiguous between windows).
                if (press)
                    a->trigger();
                ke->accept();
                return true;
            }
        }
        // A key that matches no listed command goes on to the control as usual.
        return false;
    }

private:
    RichTextBox &m_text;
    QList<QAction *> m_commands;
};

} // namespace

void installEditCommands(DocumentWindow &window)
{
    RichTextBox *text = window.textBox();
    // on() and the setCheckable loop use this result directly, so every named action must already
    // exist on the window.
    auto act = [&window](const char *name) { return window.action(QString::fromLatin1(name)); };
    auto on = [&](const char *name, auto fn) {
        // The window is the connection's context, so the connection ends with the window.
        QObject::connect(act(name), &QAction::triggered, &window, fn);
    };

    on("mnucut", [text] { text->cut(); });
    on("mnucopy", [text] { text->copy(); });
    on("mnupaste", [text] { text->paste(); });
    on("mnuselectall", [text] { text->select(0, text->textLength()); });
    on("mnudelete", [text] {
        // Del with no selection does nothing, instead of deleting the next character.
        if (text->selectionLength() > 0)
            text->replaceSelection(QString());
    });
    // Inserts an object from the clipboard: a picture or anything else the clipboard holds.
    on("mnuobject", [text] {
        text->setFocus();
        text->paste();
    });

    on("mnufont", [&window] { showFontDialog(window); });
    // Checkable actions send their new checked state, and the three handlers below apply that
    // state to the selection.
    for (const char *name : {"mnubold", "mnuitalic", "mnuunderline"})
        act(name)->setCheckable(true);
    on("mnubold", [text](bool checked) { text->setSelectionBold(checked); });
    on("mnuitalic", [text](bool checked) { text->setSelectionItalic(checked); });
    on("mnuunderline", [text](bool checked) { text->setSelectionUnderline(checked); });
    on("mnuupper", [text] { editcommands::changeSelectionCase(*text, Case::Upper); });
    on("mnulower", [text] { editcommands::changeSelectionCase(*text, Case::Lower); });
    // Superscript and subscript use the same offset with opposite signs; 0 puts the text back on
    // the line.
    on("mnusuperscript", [text] { text->setSelectionCharOffset(55); });
    on("mnusubscript", [text] { text->setSelectionCharOffset(-55); });
    on("mnunoscript", [text] { text->setSelectionCharOffset(0); });
    on("mnuincindent", [&window] { promptIndent(window, true); });
    on("mnuredindent", [&window] { promptIndent(window, false); });

    QList<QAction *> keyed;
    // Only these commands take their keys from the control. Paste is not in the list: the filter
    // handles Shift+Insert itself, and the control keeps its own paste keys.
    for (const char *name : {"mnucut", "mnucopy", "mnuselectall", "mnudelete", "mnufont", "mnubold",
                             "mnuitalic", "mnuunderline"})
        keyed << act(name);
    text->installEventFilter(new CommandKeys(*text, keyed));
}
