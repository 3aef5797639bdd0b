#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class Document;
class DocumentHost;
class KeyboardPanel;
class QAction;
class QMenu;
class QMdiSubWindow;
class QScrollArea;
class RichTextBox;

// A document window: shows one Document in a text control, with the on-screen keyboard below it
// and its own menu bar (which the main window shows while this window is active). It owns its
// file commands and its close prompt; commands that concern the whole program (New, Open, the
// window arrangement, the view switches …) are its actions too, so that each window keeps its
// own check marks, and whoever holds the window connects them.
class DocumentWindow : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `document`.
    DocumentWindow(Document *document, DocumentHost &host, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    Document *document() const { return m_document; }
    RichTextBox *textBox() const { return m_text; }
    // A hidden control printing lays text out in.
    RichTextBox *scratchBox() const { return m_scratch; }
    KeyboardPanel *keyboardPanel() const { return m_keyboard; }
    // Holds the text and the keyboard; scrolls when the window is smaller than both.
    QScrollArea *scrollArea() const { return m_scroll; }
    DocumentHost &host() const { return m_host; }

    // The window's menus in menu-bar order, and its actions by object name ("mnusave").
    const QList<QMenu *> &menus() const { return m_menus; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QMenu *menu(const QString &title) const;

    // Saves to the document's file, asking for a name first when it has none. True when the
    // document was written; a failure has been reported to the user.
    bool save();
    // Asks for a name and saves under it; on success the document takes the name.
    bool saveAs();

    void undo();
    void redo();
    void setWordWrap(bool on);

    // The close prompt; true when the window may close. Yes saves first and keeps the window
    // open when the save did not happen.
    bool maybeSave();
    // Lets the next close go ahead without asking (the main window has asked already).
    void approveClose() { m_closeApproved = true; }
    // The activation steps; whoever holds the window calls it when the window becomes active.
    void activate();
    // Tells the user, in one message, what the file just read held that saving will not keep;
    // nothing when it held nothing of the kind.
    void reportUnkeptContent();
    QMdiSubWindow *subWindow() const;
    // The size that shows the whole text area and keyboard.
    QSize sizeHint() const override;

signals:
    // The window closed; its document goes with it.
    void closed();
    // The user saved the document to `path`.
    void saved(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutContent();
    void buildMenus();
    void wireCommands();
    void showCaption(const QString &caption);
    void typeKeyboardCharacter(QChar ch);
    void deleteFromKeyboard();
    void revertToSaved();
    void insertTextFile();
    void insertPath();
    bool saveUnder(const QString &dialogTitle);
    // Before plain text would lose something: asks once whether to keep plain text or write
    // RTF. False when the user cancelled.
    bool choosePlainTextOrRtf(const QString &path);
    void notifyClosed(); // once

    Document *m_document;
    DocumentHost &m_host;
    RichTextBox *m_text = nullptr;
    RichTextBox *m_scratch = nullptr;
    KeyboardPanel *m_keyboard = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<QMenu *> m_menus;
    QHash<QString, QAction *> m_actions;
    bool m_activatedOnce = false;
    bool m_closeApproved = false;
    bool m_closed = false;
};
