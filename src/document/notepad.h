#pragma once

#include "document/undo_history.h"

#include <QHash>
#include <QList>
#include <QWidget>

class KeyboardPanel;
class MDIForm1;
class QAction;
class QMenu;
class QMdiSubWindow;
class RichTextBox;

// A document window: the rich-text control `Text1` with the document, the hidden scratch
// control `rtfTmp`, the on-screen keyboard below the text, and its own menu bar (shown on the
// main window while this window is active). The window owns its file (the caption), its dirty
// flag (the Tag of Text1) and its undo history.
class Notepad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TextHeightPixels = 209;

    Notepad(MDIForm1 &main, int slot);
    ~Notepad() override;

    RichTextBox *Text1 = nullptr;
    RichTextBox *rtfTmp = nullptr;
    KeyboardPanel *keyboard = nullptr;

    bool RecordUndo = true;
    UndoHistory history;
    QList<UndoElement> &UndoStack = history.UndoStack;
    QList<UndoElement> &RedoStack = history.RedoStack;

    int slot() const { return m_slot; }
    MDIForm1 *mainForm() const { return m_main; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isUntitled() const { return m_caption.startsWith(QLatin1String("Untitled:")); }
    bool isChanged() const;

    // The window's menus in menu-bar order, and its commands by control name ("mnusave").
    const QList<QMenu *> &menus() const { return m_menus; }
    QAction *action(const QString &name) const { return m_actions.value(name); }

    void Undo();
    void Redo();
    void FixMenus();
    void SetWordWrap(int mode);

    // The close prompt; true when the window may close. Yes saves first and keeps the window
    // open when the save did not happen.
    bool queryClose();
    // Lets the next close go ahead without asking (the main window has asked already).
    void approveClose() { m_closeApproved = true; }
    // Runs the activation steps; the main window calls it when this window becomes active.
    void activated();
    QMdiSubWindow *subWindow() const;

    // Text of the snapshot `element` from `start`, `length` characters.
    QString snapshotText(const UndoElement &element, int start, int length) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void unload(); // removes the window's tab; once
    void buildMenus();
    void wireCommands();
    void onChange();
    void onKeyboardCharacter(QChar ch);
    void onKeyboardDelete();
    void revertToSaved();
    void insertTextFile();
    void insertPath();
    // Inserts `chars` at `at`, then selects them or leaves the caret after them.
    void restoreStretch(int at, const QString &chars);

    MDIForm1 *m_main;
    int m_slot;
    QString m_caption;
    QList<QMenu *> m_menus;
    QHash<QString, QAction *> m_actions;
    bool m_activatedOnce = false;
    bool m_closeApproved = false;
    bool m_unloaded = false;
};
