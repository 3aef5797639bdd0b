#pragma once

#include "find/document_search.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RichTextBox;

// The one modeless Find and Replace dialog. It searches the text that `text()` names when a
// button is pressed (the active document's), so it follows the user from window to window.
// Its fields show the display font and take the keyboard panel's typing (see keyboardTarget()).
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    using TextProvider = std::function<RichTextBox *()>;

    explicit FindDialog(TextProvider text, QWidget *parent = nullptr);

    // Shows the dialog for finding only, or with the replace field and buttons; the find field
    // takes the selected text when it lies within one paragraph.
    void showFind();
    void showReplace();

    QString searchText() const;
    textsearch::Options options() const;

    // Each reports in the status line. False when nothing was found (or no text is open).
    bool findNext();
    bool findPrevious();
    // Find Next and Find Previous from a document's menu: the last search again. The dialog
    // opens when there is nothing to search for yet, or to say that nothing was found.
    void findAgain(bool backwards);
    // Replaces the selection when it is a match, then finds the next one.
    bool replace();
    // Replaces every match as one change of the text; the number replaced.
    int replaceAll();

    // The field the keyboard panel types into now: the one that had the focus while the user
    // last worked in this dialog, as long as they have not turned to anything but the panel's
    // keys since. Null otherwise.
    QLineEdit *keyboardTarget() const;

    QLineEdit *findField() const { return m_findField; }
    QLineEdit *replaceField() const { return m_replaceField; }
    QLabel *statusLine() const { return m_status; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void showWith(bool replacing);
    bool find(bool backwards);
    void report(documentsearch::Outcome outcome, bool backwards);
    void onFocusChanged(QWidget *old, QWidget *now);
    void updateButtons();

    TextProvider m_text;
    QLineEdit *m_findField = nullptr;
    QLineEdit *m_replaceField = nullptr;
    QLabel *m_replaceLabel = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWord = nullptr;
    QCheckBox *m_wrap = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_findPrevious = nullptr;
    QPushButton *m_replace = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QLabel *m_status = nullptr;
    QPointer<QLineEdit> m_keyboardTarget;
    bool m_placed = false;
};
