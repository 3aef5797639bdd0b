/*
 * A modeless Find and Replace dialog that acts on whichever RichTextBox the provider returns at
 * the moment of each action, possibly none. showFind and showReplace show one layout with the
 * replace widgets shown or hidden, and prefill the search from a short selection. Searching,
 * testing the selection and replacing all go through documentsearch; the dialog reports the
 * outcome in its status line. It also tracks which of its two fields a keyboard panel should type
 * into, following application focus changes.
 */
#include "find/find_dialog.h"

#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "keyboard/keyboard_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FindDialog::FindDialog(TextProvider text, QWidget *parent) : QDialog(parent), m_text(std::move(text))
{
    setObjectName(QStringLiteral("FindDialog"));
    setModal(false);
    build();
    // Watches focus across the application so keyboardTarget follows the user between the fields,
    // the keyboard panel and the document.
    connect(qApp, &QApplication::focusChanged, this, &FindDialog::onFocusChanged);
}

void FindDialog::build()
{
    QFont fieldFont(QString::fromLatin1(DisplayFont::Family));
    fieldFont.setPointSizeF(14.25);
    auto field = [&](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFont(fieldFont);
        edit->setMinimumWidth(260);
        return edit;
    };
    auto button = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, a focused button does not take over Enter, so Enter stays with
        // Find Next.
        b->setAutoDefault(false);
        return b;
    };
    m_findField = field("findField");
    m_replaceField = field("replaceField");
    auto *findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    // The buddy lets the label's mnemonic move the focus to the field.
    findLabel->setBuddy(m_findField);
    m_replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    m_replaceLabel->setBuddy(m_replaceField);

    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    // Upper and lower case letters are different Bengali letters in the display font.
    m_matchCase->setChecked(true);
    m_wholeWord = new QCheckBox(QStringLiteral("&Whole words only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_wrap = new QCheckBox(QStringLiteral("Wrap ar&ound"), this);
    m_wrap->setObjectName(QStringLiteral("wrapAround"));
    m_wrap->setChecked(true);

    m_findNext = button(QStringLiteral("&Find Next"), "findNext");
    m_findNext->setDefault(true);
    m_findPrevious = button(QStringLiteral("Find Pre&vious"), "findPrevious");
    m_replace = button(QStringLiteral("&Replace"), "replace");
    m_replaceAll = button(QStringLiteral("Replace &All"), "replaceAll");
    auto *close = button(QStringLiteral("Close"), "close");

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    // Plain text, so a search text quoted in the "Cannot find" message is shown as typed, never
    // read as markup.
    m_status->setTextFormat(Qt::PlainText);
    // Reserves one line so the layout keeps its height whether the status is empty or not.
    m_status->setMinimumHeight(m_status->fontMetrics().height());

    auto *grid = new QGridLayout;
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findField, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceField, 1, 1);
    auto *checks = new QVBoxLayout;
    checks->addWidget(m_matchCase);
    checks->addWidget(m_wholeWord);
    checks->addWidget(m_wrap);
    checks->addStretch(1);
    grid->addLayout(checks, 2, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_findNext, m_findPrevious, m_replace, m_replaceAll, close})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // The button column spans all three grid rows.
    grid->addLayout(buttons, 0, 2, 3, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addWidget(m_status);

    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(m_findPrevious, &QPushButton::clicked, this, &FindDialog::findPrevious);
    connect(m_replace, &QPushButton::clicked, this, &FindDialog::replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A changed search makes the last status stale, and an emptied one disables the buttons.
    connect(m_findField, &QLineEdit::textChanged, this, [this] {
        m_status->clear();
        updateButtons();
    });
    // In the dialog F3 and Shift+F3 find forwards and backwards, as in the document.
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &FindDialog::findNext);
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this), &QShortcut::activated, this,
            &FindDialog::findPrevious);
    // Sets the start state: with the field empty, all four action buttons are disabled.
    updateButtons();
}

void FindDialog::updateButtons()
{
    const bool any = !m_findField->text().isEmpty();
    for (QPushButton *b : {m_findNext, m_findPrevious, m_replace, m_replaceAll})
        b->setEnabled(any);
}

void FindDialog::showFind()
{
    showWith(false);
}

void FindDialog::showReplace()
{
    showWith(true);
}

void FindDialog::showWith(bool replacing)
{
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget *w : {static_cast<QWidget *>(m_replaceLabel), static_cast<QWidget *>(m_replaceField),
                       static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceAll)})
        w->setVisible(replacing);
    if (RichTextBox *box = m_text()) {
        // A selection within one paragraph is what the user most likely wants to find.
        const QString selected = box->selectedText();
        // Only a selection of at most 256 characters without these two characters replaces the
        // field; otherwise the previous search stays.
        if (!selected.isEmpty() && selected.size() <= 256 && !selected.contains(QLatin1Char('\r'))
            && !selected.contains(QChar(0x0B)))
            m_findField->setText(selected);
    }
    m_status->clear();
    adjustSize();
    if (!m_placed && parentWidget()) {
        // First shown at the top right of the main window, clear of the keyboard panel that
        // types into it; afterwards where the user left it.
        const QRect frame = parentWidget()->window()->geometry();
        // Example: a window from x 100 to 700 and a dialog 400 wide give x 276; std::max keeps the
        // dialog from starting left of the window when it is wider than the space.
        move(std::max(frame.left(), frame.right() - width() - 24), frame.top() + 60);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
    m_findField->setFocus();
    // Selecting all lets new typing replace the previous search at once.
    m_findField->selectAll();
    m_keyboardTarget = m_findField;
}

QString FindDialog::searchText() const
{
    return m_findField->text();
}

textsearch::Options FindDialog::options() const
{
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

bool FindDialog::findNext()
{
    return find(false);
}

bool FindDialog::findPrevious()
{
    return find(true);
}

// For repeated searches from outside the dialog: with nothing to search it opens the dialog, and a
// failed search shows the dialog so its status is seen; a success leaves it hidden.
void FindDialog::findAgain(bool backwards)
{
    if (searchText().isEmpty()) {
        showFind();
        return;
    }
    if (!find(backwards) && !isVisible()) {
        show();
        raise();
    }
}

bool FindDialog::find(bool backwards)
{
    RichTextBox *box = m_text();
    if (!box || searchText().isEmpty()) {
        // With no box the status says so; with an empty search it is just cleared.
        m_status->setText(box ? QString() : QStringLiteral("No document is open."));
        return false;
    }
    const documentsearch::Outcome outcome = documentsearch::findInBox(*box, searchText(), backwards,
                                                                      m_wrap->isChecked(), options());
    report(outcome, backwards);
    return outcome != documentsearch::Outcome::NotFound;
}

void FindDialog::report(documentsearch::Outcome outcome, bool backwards)
{
    switch (outcome) {
    case documentsearch::Outcome::Found:
        m_status->clear();
        break;
    case documentsearch::Outcome::FoundAfterWrap:
        m_status->setText(backwards
                              ? QStringLiteral("Reached the start of the document; continued from the end.")
                              : QStringLiteral("Reached the end of the document; continued from the start."));
        break;
    case documentsearch::Outcome::NotFound:
        m_status->setText(QStringLiteral("Cannot find \"%1\"").arg(searchText()));
        break;
    }
}

// Replaces only when the selection already is one match, so the first press just finds and
// selects, and the next one replaces. Setting the cursor back leaves it after the inserted text,
// so the search after it starts past the replacement.
bool FindDialog::replace()
{
    RichTextBox *box = m_text();
    if (box && documentsearch::selectionMatches(*box, searchText(), options())) {
        QTextCursor cursor = box->textCursor();
        cursor.insertText(m_replaceField->text());
        box->setTextCursor(cursor);
    }
    return find(false);
}

int FindDialog::replaceAll()
{
    RichTextBox *box = m_text();
    if (!box || searchText().isEmpty()) {
        m_status->setText(box ? QString() : QStringLiteral("No document is open."));
        return 0;
    }
    const int count = documentsearch::replaceAllInBox(*box, searchText(), m_replaceField->text(), options());
    // No replacement reads as a failed search, with the same message.
    if (count == 0)
        report(documentsearch::Outcome::NotFound, false);
    else
        m_status->setText(QStringLiteral("%1 replaced").arg(count));
    return count;
}

QLineEdit *FindDialog::keyboardTarget() const
{
    // While hidden the dialog claims no typing, whatever field was last chosen.
    return isVisible() ? m_keyboardTarget.data() : nullptr;
}

void FindDialog::onFocusChanged(QWidget *, QWidget *now)
{
    if (!now)
        return; // the program lost the focus to another one; nothing changed here
    if (now == m_findField || now == m_replaceField) {
        m_keyboardTarget = static_cast<QLineEdit *>(now);
        return;
    }
    // The dialog's buttons and boxes keep the field; so do the keys of a keyboard panel, which
    // take the focus when clicked. Anything else (the document's text) takes the typing back.
    if (isAncestorOf(now) || qobject_cast<KeyboardPanel *>(now->parentWidget()))
        return;
    m_keyboardTarget = nullptr;
}

void FindDialog::hideEvent(QHideEvent *event)
{
    // Cleared so no field stays the target once hidden; showWith sets the find field again on the
    // next show.
    m_keyboardTarget = nullptr;
    QDialog::hideEvent(event);
}
