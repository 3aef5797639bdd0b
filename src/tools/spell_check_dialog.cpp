/*
 * Builds the one shared spelling window and runs each check against a WordList that is read from
 * the user's word file on first use. check() loads the list when m_loaded is false, fills lstWrong
 * with the unknown words of the given text and shows the window. Skip and "Add to list" then
 * remove entries one at a time, and "Add to list" also saves the sorted list back to the file.
 * quit() empties the list and the known words and clears m_loaded, so the next check reads the
 * file again; a close from the window manager goes through quit() too.
 */
#include "tools/spell_check_dialog.h"

#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "tools/form_layout.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QTextDocument>

SpellCheckDialog::SpellCheckDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Spelling"));
    setObjectName(QStringLiteral("frmSpelling"));
    setFixedSize(twipsSize(4215, 3195));

    QFont listFont(QString::fromLatin1(DisplayFont::Family));
    listFont.setPointSizeF(14.25);

    m_label = new QLabel(QStringLiteral("Spell check found a word that was spelled incorrectly!"), this);
    m_label->setObjectName(QStringLiteral("lblCheck"));
    m_label->setGeometry(twipsRect(120, 120, 3855, 255));
    // The designed width was made for a narrower face than the desktop's: shrink to fit.
    QFont labelFont = m_label->font();
    // Steps down half a point at a time until the text fits the label or the size reaches 6.5
    // points or less, so a face where it never fits ends at about 6.5.
    while (labelFont.pointSizeF() > 6.5
           && QFontMetrics(labelFont).horizontalAdvance(m_label->text()) > m_label->width())
        labelFont.setPointSizeF(labelFont.pointSizeF() - 0.5);
    m_label->setFont(labelFont);

    m_wrong = new QListWidget(this);
    m_wrong->setObjectName(QStringLiteral("lstWrong"));
    m_wrong->setGeometry(twipsRect(120, 480, 2655, 1950));
    m_wrong->setFont(listFont);
    m_wrong->setUniformItemSizes(true);

    m_skip = new QPushButton(QStringLiteral("&Skip"), this);
    m_skip->setObjectName(QStringLiteral("cmdSkip"));
    m_skip->setGeometry(twipsRect(2880, 480, 1215, 375));
    m_add = new QPushButton(QStringLiteral("&Add to list"), this);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_add->setGeometry(twipsRect(2880, 960, 1215, 375));
    m_quit = new QPushButton(QStringLiteral("&Quit"), this);
    m_quit->setObjectName(QStringLiteral("cmdQuit"));
    m_quit->setGeometry(twipsRect(2880, 2160, 1215, 375));
    // With autoDefault off, Enter does not press whichever of these buttons has focus.
    for (QPushButton *b : {m_skip, m_add, m_quit})
        b->setAutoDefault(false);

    m_sorted = new QComboBox(this);
    m_sorted->setObjectName(QStringLiteral("cmbSort"));
    m_sorted->setGeometry(twipsRect(120, 2640, 3975, 435));
    m_sorted->setFont(listFont);
    // The combo box shows the known words in sorted order; refreshSorted() keeps this model in
    // step with m_known.
    m_sortedModel = new QStringListModel(this);
    m_sorted->setModel(m_sortedModel);

    connect(m_skip, &QPushButton::clicked, this, &SpellCheckDialog::skip);
    connect(m_add, &QPushButton::clicked, this, &SpellCheckDialog::addToList);
    connect(m_quit, &QPushButton::clicked, this, &SpellCheckDialog::quit);
}

void SpellCheckDialog::load(QWidget *messageParent)
{
    // skip() disables Skip once the list is empty; only a fresh load, which happens after Quit,
    // enables it again.
    m_skip->setEnabled(true);
    const QString path = wordlistfile::prepareUserCopy();
    QString why;
    // A failed read is reported but the check goes on; m_loaded is still set, so the file is not
    // tried again until Quit.
    if (!m_known.load(path, &why)) {
        QMessageBox::warning(messageParent, QStringLiteral("Quillora"),
                             QStringLiteral("The word list %1 could not be read: %2\n"
                                            "The spelling is checked without known words.")
                                 .arg(path, why));
    }
    refreshSorted();
    m_loaded = true;
}

QStringList SpellCheckDialog::refreshSorted()
{
    // Returns the list it shows so addToList() can save the same sorted words without sorting
    // again.
    const QStringList sorted = m_known.sortedWords();
    m_sortedModel->setStringList(sorted);
    return sorted;
}

void SpellCheckDialog::check(RichTextBox *text)
{
    // A null control does nothing, not even the completion message.
    if (!text)
        return;
    QWidget *owner = text->window();
    if (!m_loaded)
        load(owner);
    // The document's raw text gives the same words as the control's Text, without building
    // the CR LF form paragraph by paragraph; a soft line break reads as Text has it.
    QString raw = text->document()->toRawText();
    raw.replace(QChar::LineSeparator, QChar(0x0B));
    const QStringList unknown = m_known.unknownWords(raw);
    // The list is rebuilt from scratch on each check, dropping whatever an earlier check left.
    m_wrong->clear();
    m_wrong->addItems(unknown);
    if (!unknown.isEmpty() && !isVisible()) {
        show();
        raise();
    }
    // The dialog is hidden here only when no word was unknown and it was closed; if it was already
    // open, an empty check just leaves the list empty with no message.
    if (!isVisible())
        QMessageBox::information(owner, QStringLiteral("Spell check"),
                                 QStringLiteral("Spell checker is complete"));
}

void SpellCheckDialog::skip()
{
    const int row = m_wrong->currentRow();
    // Row 0 fails this test but reaches the fallback, which removes row 0 anyway; with no current
    // row, currentRow() is -1 and the first entry goes.
    const bool otherSelected = row > 0 && m_wrong->item(row)->isSelected();
    if (otherSelected)
        removeEntry(row);
    else if (m_wrong->count() > 0)
        removeEntry(0);
    else
        m_skip->setEnabled(false);
}

void SpellCheckDialog::removeEntry(int row)
{
    const bool wasSelected = m_wrong->item(row)->isSelected();
    delete m_wrong->takeItem(row);
    // A removed selection leaves nothing selected; the view would move it to a neighbour.
    if (wasSelected) {
        m_wrong->setCurrentItem(nullptr);
        m_wrong->clearSelection();
    }
}

void SpellCheckDialog::addToList()
{
    if (m_wrong->count() == 0)
        return;
    // Making the top entry current also selects it, so removeEntry() clears the selection instead
    // of leaving the view to move it to the next word.
    m_wrong->setCurrentRow(0);
    // Always the top entry, whatever the user has selected.
    const QString word = m_wrong->item(0)->text();
    m_known.add(word);
    removeEntry(0);
    const QStringList sorted = refreshSorted();
    const QString path = wordlistfile::userPath();
    QString why;
    // If the save fails, the word stays in m_known, so it is known only until quit() clears the
    // list.
    if (!WordList::saveSorted(path, sorted, &why)) {
        QMessageBox::warning(this, QStringLiteral("Quillora"),
                             QStringLiteral("The word list %1 could not be written: %2\n"
                                            "The word stays known until you quit the spelling check.")
                                 .arg(path, why));
    }
}

void SpellCheckDialog::quit()
{
    m_wrong->clear();
    m_known.clear();
    m_sortedModel->setStringList({});
    // Cleared so that the next check() reloads the file, including the words addToList() saved.
    m_loaded = false;
    hide();
}

void SpellCheckDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Swallowing Esc keeps QDialog from turning it into reject(), which would hide the dialog
        // without going through quit().
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SpellCheckDialog::closeEvent(QCloseEvent *event)
{
    // Goes through quit() so that closing also forgets the known words, as the Quit button does.
    quit();
    event->accept();
}
