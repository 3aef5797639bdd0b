#pragma once

#include "document/document_host.h"
#include "menus/menu_images.h"
#include "platform/file_dialog.h"
#include "print/page_settings.h"
#include "shell/window_registry.h"
#include "tree/folder_tree_pane.h"

#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class DocumentWindow;
class GoToDialog;
class Printer;
class SpellCheckDialog;
class FindDialog;
class RecentFiles;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QToolBar;
class RichTextBox;
class SettingsStore;
class SoundPlayer;
class StatusBar;
class TitleBarButton;
class Toolbars;
class TrayIcon;

// The main window: the frame that holds every document window, with four toolbar bands, the
// ruler strip, the folder-tree pane, the document tabs and the status bar. It keeps the registry
// of document windows, shows the active window's menus and runs the commands that concern the
// whole program: new and open, window arrangement, the view switches, start-up and shutdown.
class MainWindow : public QMainWindow, public DocumentHost
{
    Q_OBJECT
public:
    // Default placement in twips.
    static constexpr int DefaultLeft = 1000;
    static constexpr int DefaultTop = 1000;
    static constexpr int DefaultWidth = 6500;
    static constexpr int DefaultHeight = 6500;

    enum class Arrangement { Cascade, TileHorizontally, TileVertically, ArrangeIcons };

    explicit MainWindow(SettingsStore &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: bands, placement, the volumes of the folder tree, font boxes, the
    // first empty document.
    void startUp();
    // The last start-up step, once the window shows: the tip of the day, modal, when the
    // settings ask for it.
    void showStartUpTip();
    // Says once, at start-up, when the display font is not installed; the status bar keeps a
    // short notice. Returns true when the font is there.
    bool warnIfDisplayFontMissing();

    FileDialog &fileDialog() override { return m_fileDialog; }
    QFont &fontDialogFont() override { return m_fontDialogFont; }
    // Where the colour dialog behind the colour palette starts: what it chose last, or black.
    QColor &colourDialogColour() { return m_colourDialogColour; }
    QColor &fontDialogColour() override { return m_fontDialogColour; }
    Printer &printer() override; // asked of the print server on first use
    PageSettings &pageSettings() override { return m_pageSettings; }
    QLineEdit *keyboardTarget() override;

    // --- document windows ---
    DocumentWindow *newDocument();
    // A window for the file at `path`; nullptr when nothing was created: the file is open already
    // (nothing happens, not even activation), it cannot be read (the user has been told), or no
    // number is left.
    DocumentWindow *openDocument(const QString &path);
    // File > Open: the open dialog, then a window for the chosen file.
    void openWithDialog();
    // A file double-clicked in the folder tree: always a new window, read as RTF or plain text
    // by its name, captioned with its path while its tab keeps "Untitled:" and its number.
    // nullptr when it cannot be read (the user has been told).
    DocumentWindow *openFromFolderTree(const QString &path);
    // Files named on the command line, each as File > Open would, in order; the last stays active.
    void openFiles(const QStringList &paths);
    // A file chosen from the recent files; one that no longer exists is said so and removed.
    void openRecent(const QString &path);
    RecentFiles &recentFiles() const { return *m_recent; }
    FindDialog *findDialog() const { return m_find; }
    DocumentWindow *activeDocumentWindow() const;
    const WindowRegistry &windows() const { return m_windows; }
    // Closes every document window; each may ask, and may refuse, and the others still close.
    void closeAllDocuments();
    // Copies the active document's text, without formatting, into a new document window.
    DocumentWindow *duplicateActiveDocument();
    void arrangeWindows(Arrangement arrangement);
    // Normal, minimized or maximized, for every window of the program but this one.
    void setAllWindowStates(Qt::WindowState state);
    // Adds the numbered list of open document windows to a Window menu.
    void fillWindowList(QMenu *windowMenu);
    void setStayOnTop(bool on);

    // The typing sound: one switch for the program, off at every start, never stored.
    bool typingSound() const { return m_typingSound; }
    void setTypingSound(bool on) { m_typingSound = on; }
    SoundPlayer &soundPlayer() { return *m_sound; }

    // --- writing tools (main_window_tools.cpp) ---
    // Checks the spelling of `window`'s text in the program's one spelling dialog.
    void checkSpelling(DocumentWindow *window);
    SpellCheckDialog *spellCheckDialog() const { return m_spelling.get(); }
    // The calculator, modal.
    void showCalculator();
    // The one go-to dialog, modeless; it acts on the document active when GO is pressed.
    void showGoTo();
    GoToDialog *goToDialog() const;

    // --- status bar ---
    // Shows where the caret of `text` stands in panel 2.
    void reportCaret(RichTextBox *text);
    void setStatusText(const QString &text);
    QLabel *statusPanel(int number) const; // 1-based
    static QString caretReport(RichTextBox *text);

    // --- parts ---
    QToolBar *toolbar(int band) const; // 1-based: Standard, Font, Tools, Others
    Toolbars *toolbarButtons() const { return m_toolbars; }
    QComboBox *fontNameBox() const { return m_fontNameBox; }
    QComboBox *fontSizeBox() const { return m_fontSizeBox; }
    QWidget *ruler() const { return m_ruler; }
    FolderTreePane *folderPane() const { return m_folderPane; }
    QWidget *tabPane() const { return m_tabPane; }
    QTabBar *tabBar() const { return m_tabBar; }
    QMdiArea *mdiArea() const { return m_mdi; }
    // The tab of the window with this number, or -1.
    int tabIndexOf(int number) const;

    // Placement in twips, as read from the settings (after validation) and as it is now.
    QRect storedPlacementTwips() const;
    QRect placementTwips() const;

    // The frame's own menus, shown while no document window is open, and the menus shown now.
    const QList<QMenu *> &frameMenus() const { return m_frameMenus; }
    QList<QMenu *> shownMenus() const;

    // --- menus' look, tray icon, title-bar button ---
    const MenuImageList &menuImages() const { return m_menuImages; }
    TitleBarButton *titleBarButton() const { return m_titleButton; }
    // Prepared at start-up; its icon enters the notification area only when asked to.
    TrayIcon *trayIcon() const { return m_tray; }
    // The hidden menu of the tray icon: "&Restore Tolvane", a separator, "&Quit".
    QMenu *trayMenu() const { return m_trayMenu; }
signals:
    // A document window joined the main window (new, opened, duplicated or recovered).
    void documentWindowAdopted(DocumentWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFrameMenus();
    void buildPanes();
    void buildStatusBar();
    void applyPlacement();
    void fillFontBoxes();
    DocumentWindow *createWindow();
    // Reads a file about to be opened; false, after telling the user why, when it cannot be read.
    bool readForOpening(const QString &path, QByteArray *data);
    void adopt(DocumentWindow *window);
    // A new document window's frame: its own size, kept apart from what arranging gives it.
    void giveOwnSize(QMdiSubWindow *sub);
    void fitIntoArea(QMdiSubWindow *sub);
    void connectWindowCommands(DocumentWindow *window);
    void connectHelpCommands(DocumentWindow *window);
    void connectFolderTree();
    void showMenusOf(DocumentWindow *window);
    void onSubWindowActivated(QMdiSubWindow *subWindow);
    void playTypingSound();
    void buildTrayMenu();
    void prepareTrayIcon();
    void connectFindAndRecent(DocumentWindow *window);
    // The text of the document window that is active, or was last while another window of the
    // program (the Find dialog) is.
    RichTextBox *currentTextBox() const;

    SettingsStore &m_settings;
    SoundPlayer *m_sound;
    FileDialog m_fileDialog;
    QFont m_fontDialogFont;
    QColor m_colourDialogColour = Qt::black;
    QColor m_fontDialogColour{Qt::black};
    std::unique_ptr<Printer> m_printer;
    PageSettings m_pageSettings;
    bool m_typingSound = false;
    WindowRegistry m_windows;
    QMdiArea *m_mdi = nullptr;
    QList<QToolBar *> m_bands;
    QComboBox *m_fontNameBox = nullptr;
    QComboBox *m_fontSizeBox = nullptr;
    QWidget *m_ruler = nullptr;
    FolderTreePane *m_folderPane = nullptr;
    QWidget *m_tabPane = nullptr;
    QTabBar *m_tabBar = nullptr;
    QList<QLabel *> m_panels;
    QList<QMenu *> m_frameMenus;
    DocumentWindow *m_menusOf = nullptr;
    Toolbars *m_toolbars = nullptr;
    StatusBar *m_statusPanels = nullptr;
    QPointer<RichTextBox> m_pendingReport; // caret report waiting for the status bar to show
    MenuImageList m_menuImages;
    TitleBarButton *m_titleButton = nullptr;
    TrayIcon *m_tray = nullptr;
    QMenu *m_trayMenu = nullptr;
    std::unique_ptr<SpellCheckDialog> m_spelling; // made on first use; has no owner window
    QPointer<GoToDialog> m_goTo;
    RecentFiles *m_recent = nullptr;
    FindDialog *m_find = nullptr;
};
