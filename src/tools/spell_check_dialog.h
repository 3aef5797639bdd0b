#pragma once

#include "tools/word_list.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStringListModel;
class RichTextBox;

// The one spelling dialog of the program, shared by every document window: modeless, without
// an owner. Each check() runs over the text control it is given and lists the words the word
// list does not know; Skip drops a listing, "Add to list" teaches the list the top one and
// rewrites the file, Quit forgets the known words until the next check reads the file again.
class SpellCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SpellCheckDialog(QWidget *parent = nullptr);

    // Checks the whole text of `text`. Shows the dialog when a word is unknown; when the
    // dialog is not visible afterwards, says that the check is complete.
    void check(RichTextBox *text);

    // The known words while the dialog is loaded (file order, then words added).
    const WordList &knownWords() const { return m_known; }
    bool isLoaded() const { return m_loaded; }

    void skip();
    void addToList();
    void quit();

protected:
    // Like the designed dialog, it has no close box: Esc does nothing, and a close from the
    // window manager counts as Quit.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load(QWidget *messageParent);
    QStringList refreshSorted(); // the known words as now shown, sorted
    void removeEntry(int row);

    WordList m_known;
    bool m_loaded = false;

    QLabel *m_label;
    QListWidget *m_wrong;
    QPushButton *m_skip;
    QPushButton *m_add;
    QPushButton *m_quit;
    QComboBox *m_sorted;
    QStringListModel *m_sortedModel;
};
