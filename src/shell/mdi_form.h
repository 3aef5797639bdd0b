#pragma once

#include "document/doc_windows.h"
#include "shell/common_dialog.h"

#include <QMainWindow>
#include <QPointer>

class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QToolBar;
class QWidget;
class Notepad;
class RichTextBox;
class SettingsStore;
class SoundPlayer;
class StatusBar;
class Toolbars;

// The main window: the frame that holds every document window, the cool bar with its four
// toolbar bands, the ruler strip, the folder-tree pane, the document tab strip and the status
// bar. Form_Load runs the start-up sequence; closing runs the shutdown sequence.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Default placement in twips.
    static constexpr int DefaultLeft = 1000;
    static constexpr int DefaultTop = 1000;
    static constexpr int DefaultWidth = 6500;
    static constexpr int DefaultHeight = 6500;

    explicit MDIForm1(SettingsStore &settings, QWidget *parent = nullptr);
    ~MDIForm1() override;

    void Form_Load();
    // Says once, at start-up, when the display font is not installed; the status bar keeps a
    // short notice. Returns true when the font is there.
    bool warnIfDisplayFontMissing();

    CommonDialog CM1;
    QString UseTypingSound; // "Yes" or empty; program-wide, never stored
    QFont FontDialogFont;   // what Format > Font showed last, for the life of the window
    void playTypingSound();
    SoundPlayer &soundPlayer() { return *m_sound; }

    DocWindows &docWindows() { return m_docWindows; }
    QMdiArea *mdiArea() const { return m_mdi; }
    Notepad *activeDocument() const;

    // Document tabs: one per document window, linked by slot number.
    QTabBar *TabStrip1 = nullptr;
    void addDocumentTab(const QString &caption, int slot);
    void removeDocumentTab(int slot);
    void setDocumentTabCaption(int slot, const QString &caption);
    int tabIndexOfSlot(int slot) const;

    // Adds a new document window to the frame, maximized and active.
    void showDocument(Notepad *doc);
    void CloseAllDocWindows();

    // Window arrangement: 0 cascade, 1 tile horizontally (one above the other), 2 tile
    // vertically (side by side), 3 line up the icons of minimized windows.
    void ArrangeDocWindows(int code);
    // 0 normal, 1 minimized, 2 maximized, for every window of the program but this one.
    void SetAllWindowStates(int state);
    // Copies the active document's text, without formatting, into a new document window.
    Notepad *DuplicateTXT();
    // Adds the numbered list of open document windows to a document's Window menu.
    void fillWindowList(QMenu *windowMenu);

    // Status bar.
    void DocumentSelChange(RichTextBox *rtfText);
    void setstatusbar(const QString &strStatusText, const QString &strPanel);
    QLabel *statusPanel(int number) const; // 1-based
    static QString caretReport(RichTextBox *rtfText);

    // Cool bar, ruler, panes.
    QToolBar *toolbar(int band) const; // 1-based
    Toolbars *toolbarButtons() const { return m_toolbars; }
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QWidget *Picture1 = nullptr; // ruler strip
    QWidget *Picture3 = nullptr; // folder-tree pane
    QWidget *Picture4 = nullptr; // tab strip pane
    QStatusBar *StatusBar1 = nullptr;

    // Placement in twips, as read from the settings (after validation) and as it is now.
    QRect storedPlacementTwips() const;
    QRect placementTwips() const;

    // The frame's own menus, shown while no document window is open.
    const QList<QMenu *> &frameMenus() const { return m_frameMenus; }
    QList<QMenu *> shownMenus() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrameMenus();
    void buildPanes();
    void buildStatusBar();
    void applyPlacement();
    void showMenusOf(Notepad *doc);
    void onSubWindowActivated(QMdiSubWindow *w);
    void fillFontBoxes();

    SettingsStore &m_settings;
    SoundPlayer *m_sound;
    DocWindows m_docWindows;
    QMdiArea *m_mdi = nullptr;
    QList<QToolBar *> m_bands;
    QList<QLabel *> m_panels;
    QList<QMenu *> m_frameMenus;
    Notepad *m_menusOf = nullptr;
    Toolbars *m_toolbars = nullptr;
    QPointer<RichTextBox> m_pendingReport; // caret report waiting for the status bar to show
    StatusBar *m_statusPanels = nullptr;
};
