/*
 * Implements the frame that holds every document window. The constructor builds the toolbar bands,
 * ruler, folder pane, MDI area, tab strip, eight status panels and the File menu shown when no
 * document is open. startUp() then places the window, fills the font boxes and opens the first
 * empty document. Each document gets a number from m_windows; its tab stores that number, and
 * every handler finds the tab or window by number, never by index. While a document window is
 * active, the menu bar shows that window's own menus, and their commands are wired back to this
 * object.
 */
#include "shell/main_window.h"

#include "codepage/units.h"
#include "document/document.h"
#include "document/document_window.h"
#include "document/file_filters.h"
#include "document/undo_manager.h"
#include "editor/rich_text_box.h"
#include "find/find_dialog.h"
#include "fonts/display_font.h"
#include "menus/owner_drawn_menus.h"
#include "platform/app_paths.h"
#include "platform/mounted_volumes.h"
#include "platform/printer.h"
#include "platform/recent_files.h"
#include "platform/settings_store.h"
#include "platform/shell_info.h"
#include "platform/sound_player.h"
#include "platform/tray_icon.h"
#include "shell/recent_files_menu.h"
#include "shell/ruler.h"
#include "shell/status_bar.h"
#include "shell/title_bar_button.h"
#include "shell/toolbars.h"
#include "tools/about_dialog.h"
#include "tools/help_window.h"
#include "tools/spell_check_dialog.h" // owned, for its deletion
#include "tools/tip_dialog.h"
#include "tree/folder_reader.h"
#include "tree/folder_tree_pane.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

// m_recent is made in the initializer list because buildFrameMenus needs it. buildPanes must run
// before the connects below, which use m_mdi and m_folderPane.
MainWindow::MainWindow(SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent),
      m_settings(settings),
      m_sound(new SoundPlayer(this)),
      m_recent(new RecentFiles(settings, this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quillora"));
    buildPanes();
    buildStatusBar();
    buildFrameMenus();
    buildTrayMenu();
    m_titleButton = new TitleBarButton(this);
    connect(m_titleButton, &QPushButton::clicked, this, [this] { AboutDialog::showModeless(this); });
    m_toolbars = new Toolbars(*this);
    m_statusPanels = new StatusBar(*this);
    // The Find dialog gets a callback instead of a text box, so each search fetches the current
    // document's text at the moment it runs.
    m_find = new FindDialog([this] { return currentTextBox(); }, this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);
    connectFolderTree();
}

MainWindow::~MainWindow()
{
    // Document windows go first: closing removes their tabs from our tab strip.
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    // The list is copied first because each deletion removes a frame from the area's own list.
    for (QMdiSubWindow *w : subs)
        delete w;
}

Printer &MainWindow::printer()
{
    // Made on the first call; every later call returns the same object.
    if (!m_printer)
        m_printer = std::make_unique<Printer>();
    return *m_printer;
}

// ---------------------------------------------------------------------------------------------
// Building

void MainWindow::buildPanes()
{
    // names and titles are parallel arrays. m_bands keeps this order (0 Standard, 1 Font, 2 Tools,
    // 3 Others), and toolbar(band) indexes it 1-based.
    const char *names[] = {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4"};
    const char *titles[] = {"Standard", "Font", "Tools", "Others"};
    for (int i = 0; i < 4; ++i) {
        // The break comes before the third band, so Standard and Font share the first row and
        // Tools and Others the second.
        if (i == 2)
            addToolBarBreak(); // the Tools band starts a new row
        auto *tb = new QToolBar(QString::fromLatin1(titles[i]), this);
        tb->setObjectName(QString::fromLatin1(names[i]));
        tb->setIconSize(QSize(16, 16));
        tb->setMovable(false);
        tb->setFloatable(false);
        addToolBar(Qt::TopToolBarArea, tb);
        m_bands << tb;
    }
    // The Font band holds the font-name and font-size boxes.
    m_fontNameBox = new QComboBox(this);
    m_fontNameBox->setObjectName(QStringLiteral("Combo1"));
    m_fontNameBox->setEditable(true);
    // With NoInsert, text typed into the box is shown but never added to the list.
    m_fontNameBox->setInsertPolicy(QComboBox::NoInsert);
    m_fontNameBox->setMinimumContentsLength(16);
    m_fontSizeBox = new QComboBox(this);
    m_fontSizeBox->setObjectName(QStringLiteral("Combo2"));
    m_fontSizeBox->setEditable(true);
    m_fontSizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_fontSizeBox->setMinimumContentsLength(3);
    // m_bands[1] is the Font band.
    m_bands[1]->addWidget(m_fontNameBox);
    m_bands[1]->addWidget(m_fontSizeBox);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_ruler = new Ruler(central);
    m_ruler->setObjectName(QStringLiteral("Picture1"));
    v->addWidget(m_ruler);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_folderPane = new FolderTreePane(central);
    m_folderPane->hide();
    middle->addWidget(m_folderPane);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // Stretch 1 gives the MDI area all spare width; the folder pane starts hidden and takes none.
    middle->addWidget(m_mdi, 1);
    v->addLayout(middle, 1);

    m_tabPane = new QWidget(central);
    m_tabPane->setObjectName(QStringLiteral("Picture4"));
    m_tabPane->setFixedHeight(units::twipsToPixels(375));
    auto *tabLayout = new QHBoxLayout(m_tabPane);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBar = new QTabBar(m_tabPane);
    m_tabBar->setObjectName(QStringLiteral("TabStrip1"));
    // RoundedSouth draws the tabs hanging down, since the strip sits below the documents.
    m_tabBar->setShape(QTabBar::RoundedSouth);
    m_tabBar->setExpanding(false);
    m_tabBar->setDrawBase(false);
    m_tabBar->setElideMode(Qt::ElideMiddle);
    tabLayout->addWidget(m_tabBar);
    tabLayout->addStretch(1);
    v->addWidget(m_tabPane);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        // Tab data holds the document number, not a position, so the lookup still works after
        // other tabs are removed. It returns early when the registry has no window for that number
        // or the window has no frame.
        DocumentWindow *window = m_windows.at(m_tabBar->tabData(index).toInt());
        if (!window || !window->subWindow())
            return;
        m_mdi->setActiveSubWindow(window->subWindow());
        // Focus goes to the text so typing continues in the chosen document.
        window->textBox()->setFocus();
    });

    setCentralWidget(central);
}

void MainWindow::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Eight panels. Panels 1 and 2 stretch on the left in the ratio 2:3; panels 3 to 8 are
    // permanent on the right. statusPanel(n) maps n to m_panels[n - 1].
    for (int i = 1; i <= 8; ++i) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(3, 0, 3, 0);
        if (i <= 2)
            bar->addWidget(label, i == 1 ? 2 : 3);
        else
            bar->addPermanentWidget(label);
        m_panels << label;
    }
    setStatusBar(bar);
    // The filter lets eventFilter catch the bar's Show event and write a caret report that was put
    // off while it was hidden.
    bar->installEventFilter(this);
}

void MainWindow::buildFrameMenus()
{
    auto *file = new QMenu(QStringLiteral("&File"), this);
    auto *newAct = file->addAction(QStringLiteral("&New ..."));
    newAct->setObjectName(QStringLiteral("mnuframenew"));
    newAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    connect(newAct, &QAction::triggered, this, &MainWindow::newDocument);
    auto *openAct = file->addAction(QStringLiteral("&Open ..."));
    openAct->setObjectName(QStringLiteral("mnuframeopen"));
    openAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(openAct, &QAction::triggered, this, &MainWindow::openWithDialog);
    file->addSeparator();
    auto *exitAct = file->addAction(QStringLiteral("&Exit"));
    exitAct->setObjectName(QStringLiteral("mnuframeexit"));
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    new RecentFilesMenu(file, exitAct, *m_recent, [this](const QString &path) { openRecent(path); });
    m_frameMenus << file;
    // Puts the frame menus on the bar at once, before any document window exists.
    showMenusOf(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MainWindow::startUp()
{
    m_titleButton->install(menuBar());
    statusBar()->hide();
    // At start the status bar and the Others and Tools bands are hidden; the Standard and Font
    // bands stay visible.
    m_bands[3]->hide();
    m_bands[2]->hide();
    // Placement is applied before the window is shown, so it appears where it was stored.
    applyPlacement();
    m_folderPane->loadVolumes(MountedVolumes::list());
    setStatusText(QString());
    m_panels[0]->setText(QStringLiteral("Loading Fonts ... Please Wait"));
    fillFontBoxes();
    m_panels[0]->setText(QStringLiteral("Welcome to Quillora"));
    // Shown only: nothing is applied to any text.
    m_fontNameBox->setEditText(QString::fromLatin1(DisplayFont::Family));
    m_fontSizeBox->setEditText(QStringLiteral("16"));
    // Filled here because prepareTrayIcon, called last, takes its "tray" icon from this list.
    m_menuImages = frameMenuImages();
    OwnerDrawnMenus::install(this, nullptr, &m_menuImages);
    OwnerDrawnMenus::setMenuFontName(this, QStringLiteral("Tahoma"));
    OwnerDrawnMenus::setMenuFontSize(this, 8);
    newDocument();
    prepareTrayIcon();
}

bool MainWindow::warnIfDisplayFontMissing()
{
    // When the font is present, no panel or message is touched.
    if (DisplayFont::isAvailable())
        return true;
    m_panels[4]->setText(DisplayFont::missingStatusText());
    QMessageBox::information(this, QStringLiteral("Quillora"), DisplayFont::missingNotice());
    return false;
}

void MainWindow::fillFontBoxes()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontNameBox->addItems(families);
    QStringList sizes;
    // Sizes 5 to 72 inclusive: 68 entries.
    for (int s = 5; s <= 72; ++s)
        sizes << QString::number(s);
    m_fontSizeBox->addItems(sizes);
}

namespace {

int readTwips(const SettingsStore &s, const char *key, int fallback)
{
    bool ok = false;
    // The stored string is trimmed, then parsed. " 1200 " gives 1200, while "12x" fails to parse
    // and gives the fallback.
    const int v = s.get(QStringLiteral("Settings"), QString::fromLatin1(key), QString::number(fallback))
                      .trimmed()
                      .toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

QRect MainWindow::storedPlacementTwips() const
{
    const QRect defaults(DefaultLeft, DefaultTop, DefaultWidth, DefaultHeight);
    QRect r(readTwips(m_settings, "MainLeft", DefaultLeft), readTwips(m_settings, "MainTop", DefaultTop),
            readTwips(m_settings, "MainWidth", DefaultWidth),
            readTwips(m_settings, "MainHeight", DefaultHeight));
    // If either side is smaller than 50 pixels' worth of twips, the whole rectangle, position
    // included, falls back to the defaults.
    if (r.width() < units::TwipsPerPixel * 50 || r.height() < units::TwipsPerPixel * 50)
        return defaults;
    // A placement that would leave the window on no screen (a monitor since removed) is
    // not used.
    const QRect px(qRound(units::twipsToPixelsF(r.x())), qRound(units::twipsToPixelsF(r.y())),
                   qRound(units::twipsToPixelsF(r.width())), qRound(units::twipsToPixelsF(r.height())));
    // The stored rectangle is kept when at least a 40 by 20 pixel patch of it lies inside any
    // screen's available area. For example, a window whose left edge is at pixel 5000 on one
    // 1920-pixel-wide screen overlaps nothing and gets the defaults.
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(px);
        if (visible.width() >= 40 && visible.height() >= 20)
            return r;
    }
    return defaults;
}

void MainWindow::applyPlacement()
{
    const QRect r = storedPlacementTwips();
    // Twips are converted to fractional pixels and rounded, the same way storedPlacementTwips
    // tests them against the screens.
    move(qRound(units::twipsToPixelsF(r.x())), qRound(units::twipsToPixelsF(r.y())));
    resize(qRound(units::twipsToPixelsF(r.width())), qRound(units::twipsToPixelsF(r.height())));
}

QRect MainWindow::placementTwips() const
{
    // The inverse conversion; closeEvent stores these values.
    return QRect(units::pixelsToTwips(x()), units::pixelsToTwips(y()), units::pixelsToTwips(width()),
                 units::pixelsToTwips(height()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // If the window shows with frames but none active, the last one in creation order (the default
    // of subWindowList) is activated.
    if (!m_mdi->activeSubWindow() && !m_mdi->subWindowList().isEmpty())
        m_mdi->setActiveSubWindow(m_mdi->subWindowList().constLast());
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every changed document is asked first; Cancel in any of them stops the shutdown.
    const QList<DocumentWindow *> open = m_windows.open();
    // Two passes: every changed document is asked before any is closed, so a Cancel in the third
    // document leaves all of them open.
    for (DocumentWindow *window : open) {
        if (!window->maybeSave()) {
            event->ignore();
            return;
        }
    }
    // Only reached once every maybeSave has returned true. Each window's approveClose runs before
    // its frame is closed.
    for (DocumentWindow *window : open) {
        window->approveClose();
        if (QMdiSubWindow *w = window->subWindow())
            w->close();
    }
    // While minimized, nothing is written and the last stored placement stays.
    if (!isMinimized()) {
        const QRect r = placementTwips();
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString::number(r.x()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainTop"), QString::number(r.y()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QString::number(r.width()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainHeight"), QString::number(r.height()));
        // Writes the settings out at once, before the window goes away.
        m_settings.sync();
    }
    OwnerDrawnMenus::uninstall(this);
    m_titleButton->remove();
    event->accept();
}

void MainWindow::closeAllDocuments()
{
    for (DocumentWindow *window : m_windows.open())
        if (QMdiSubWindow *w = window->subWindow())
            w->close(); // each window may ask, and may refuse; the walk goes on
}

// ---------------------------------------------------------------------------------------------
// Document windows, menus and tabs

DocumentWindow *MainWindow::activeDocumentWindow() const
{
    // activeSubWindow is null while another window of the program is active, unlike
    // currentSubWindow, which currentTextBox uses.
    QMdiSubWindow *w = m_mdi->activeSubWindow();
    return w ? qobject_cast<DocumentWindow *>(w->widget()) : nullptr;
}

DocumentWindow *MainWindow::createWindow()
{
    // When the registry is full, the user is warned and no document is made.
    if (m_windows.isFull()) {
        QMessageBox::warning(this, QStringLiteral("Quillora"),
                             QStringLiteral("Too many documents are open."));
        return nullptr;
    }
    // The registry hands out the number; tab data, tabIndexOf and m_windows.at all use it.
    auto *window = new DocumentWindow(new Document(m_windows.nextNumber()), *this);
    // Registered before adopt, so the window is counted by isFull and open() from now on.
    m_windows.add(window);
    return window;
}

DocumentWindow *MainWindow::newDocument()
{
    DocumentWindow *window = createWindow();
    if (window)
        adopt(window);
    return window;
}

DocumentWindow *MainWindow::openDocument(const QString &path)
{
    // Paths are compared as exact, case-sensitive strings, so "C:/a.txt" and "c:/a.txt" count as
    // different files and each gets its own window.
    for (DocumentWindow *w : m_windows.open())
        if (w->document()->filePath() == path)
            return nullptr;
    // Read before a window exists, so a file that cannot be read leaves no empty window behind.
    QByteArray data;
    if (!readForOpening(path, &data))
        return nullptr;
    DocumentWindow *window = createWindow();
    if (!window)
        return nullptr;
    // Loaded once the window follows the text (the file's text is the second undo snapshot) and
    // before its first activation, after which a freshly opened document counts as unchanged.
    window->document()->setFilePath(path);
    window->document()->setContent(data);
    adopt(window);
    // A file joins the recent files only after it was read and its window was adopted.
    m_recent->add(path);
    window->reportUnkeptContent();
    return window;
}

bool MainWindow::readForOpening(const QString &path, QByteArray *data)
{
    QString why;
    // readFile fills `why`, which is shown in the warning below.
    if (ShellInfo::readFile(path, data, &why))
        return true;
    QMessageBox::warning(this, QStringLiteral("Quillora"),
                         QStringLiteral("\"%1\" cannot be opened.\n%2").arg(path, why));
    return false;
}

void MainWindow::openWithDialog()
{
    m_fileDialog.title = QStringLiteral("Open File");
    m_fileDialog.filter = QString::fromLatin1(filefilters::Documents);
    // A cancelled dialog opens nothing. The chosen name is passed on as the dialog gives it.
    if (m_fileDialog.showOpen(this))
        openDocument(m_fileDialog.fileName);
}

void MainWindow::adopt(DocumentWindow *window)
{
    Document *document = window->document();
    const int number = document->number();
    // The tab starts with the caption the document has now; captionChanged keeps it current
    // afterwards.
    const int index = m_tabBar->addTab(document->caption());
    m_tabBar->setTabData(index, number);
    m_tabBar->setTabToolTip(index, document->caption());
    m_tabBar->setCurrentIndex(index);
    connect(document, &Document::captionChanged, this, [this, number](const QString &caption) {
        // Looked up by number every time because positions shift. With tabs for documents 1, 2 and
        // 3, closing 2 removes index 1, and document 3's tab then sits at index 1.
        const int i = tabIndexOf(number);
        if (i >= 0) {
            m_tabBar->setTabText(i, caption);
            m_tabBar->setTabToolTip(i, caption);
        }
    });
    connect(window, &DocumentWindow::closed, this, [this, number] {
        const int i = tabIndexOf(number);
        if (i >= 0)
            m_tabBar->removeTab(i);
    });
    connect(&document->undoManager(), &UndoManager::changeRecorded, this, [this] {
        // A change is recorded for every document, but the sound plays only while the program-wide
        // switch is on.
        if (m_typingSound)
            playTypingSound();
    });
    connectWindowCommands(window);

    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    // Closing the frame deletes it together with the document window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(document->caption());
    sub->setWindowIcon(windowIcon());
    // giveOwnSize runs before showMaximized, so the frame has a size of its own to return to when
    // it is restored.
    giveOwnSize(sub);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    window->textBox()->setFocus();
    // Emitted last, so receivers get a window that is fully connected, shown and active.
    emit documentWindowAdopted(window);
}

void MainWindow::connectWindowCommands(DocumentWindow *window)
{
    // Each document window has its own actions; every one of them is connected to this single main
    // window.
    auto on = [this, window](const char *name, auto fn) {
        connect(window->action(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mnunew", [this] { newDocument(); });
    on("mnuopen", [this] { openWithDialog(); });
    on("mnucloseall", [this] { closeAllDocuments(); });
    on("mnuexit", [this] { close(); });
    // Checkable actions pass their checked state to the handler.
    on("mnutypingsound", [this](bool on) { setTypingSound(on); });
    on("mnudupwin", [this] { duplicateActiveDocument(); });
    on("mnutilehor", [this] { arrangeWindows(Arrangement::TileHorizontally); });
    on("mnutilever", [this] { arrangeWindows(Arrangement::TileVertically); });
    on("mnucascade", [this] { arrangeWindows(Arrangement::Cascade); });
    on("mnuarrangeicons", [this] { arrangeWindows(Arrangement::ArrangeIcons); });
    on("mnuminimizeall", [this] { setAllWindowStates(Qt::WindowMinimized); });
    on("mnumaxall", [this] { setAllWindowStates(Qt::WindowMaximized); });
    on("mnurestoreall", [this] { setAllWindowStates(Qt::WindowNoState); });
    on("mnustayontop", [this](bool on) { setStayOnTop(on); });
    on("mnuspell", [this, window] { checkSpelling(window); });
    on("mnucalc", [this] { showCalculator(); });
    on("mnugoto", [this] { showGoTo(); });
    // The part a view switch shows is ours; the check mark belongs to the window's own menu.
    const std::pair<const char *, QWidget *> parts[] = {
        {"mnustandard", m_bands[0]}, {"mnufonttb", m_bands[1]},     {"mnutoolstb", m_bands[2]},
        {"mnuotherstb", m_bands[3]}, {"mnurulers", m_ruler},        {"mnustatusbar", statusBar()},
        {"mnudoctabs", m_tabPane},   {"mnufiletree", m_folderPane},
    };
    // triggered(bool) goes straight to setVisible, so checking the item shows the shared part and
    // unchecking hides it.
    for (const auto &[name, part] : parts)
        connect(window->action(QString::fromLatin1(name)), &QAction::triggered, part, &QWidget::setVisible);
    QMenu *windowMenu = window->menu(QStringLiteral("&Window"));
    // The list is rebuilt each time the menu is about to open, so it always shows the windows open
    // at that moment.
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] { fillWindowList(windowMenu); });
    connectHelpCommands(window);
    connectFindAndRecent(window);
}

void MainWindow::onSubWindowActivated(QMdiSubWindow *subWindow)
{
    auto *window = subWindow ? qobject_cast<DocumentWindow *>(subWindow->widget()) : nullptr;
    if (!window) {
        // Keep the last document's menus while another window is merely being activated;
        // show the frame's own menu once no document is left.
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
        // A null or non-document activation keeps the current menus unless no visible frame
        // remains or the registry has no open window.
        const bool anyLeft = std::any_of(subs.cbegin(), subs.cend(),
                                         [](QMdiSubWindow *s) { return s->isVisible(); });
        if (!anyLeft || m_windows.open().isEmpty())
            showMenusOf(nullptr);
        return;
    }
    showMenusOf(window);
    window->activate();
    // The status bar follows the caret of the newly active document.
    reportCaret(window->textBox());
}

void MainWindow::showMenusOf(DocumentWindow *window)
{
    // Nothing is done if this window's menus are already on the bar. The bar can be empty after
    // the destroyed handler cleared it, and then the menus are rebuilt.
    if (window && m_menusOf == window && !menuBar()->actions().isEmpty())
        return;
    if (m_menusOf && window != m_menusOf)
        disconnect(m_menusOf, &QObject::destroyed, this, nullptr);
    m_menusOf = window;
    menuBar()->clear();
    // The bar only refers to these menus; the document window or this frame owns them.
    const QList<QMenu *> &menus = window ? window->menus() : m_frameMenus;
    for (QMenu *m : menus)
        menuBar()->addMenu(m);
    if (window) {
        connect(window, &QObject::destroyed, this, [this] {
            m_menusOf = nullptr;
            // The bar is cleared at once because the menus die with the window. The check below is
            // queued so the MDI area can activate another document first; the frame menus return
            // only if none became active.
            menuBar()->clear();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!activeDocumentWindow())
                        showMenusOf(nullptr);
                },
                Qt::QueuedConnection);
        });
    }
}

QList<QMenu *> MainWindow::shownMenus() const
{
    QList<QMenu *> out;
    // Only bar entries that carry a menu are returned.
    for (QAction *a : menuBar()->actions())
        if (a->menu())
            out << a->menu();
    return out;
}

int MainWindow::tabIndexOf(int number) const
{
    for (int i = 0; i < m_tabBar->count(); ++i)
        if (m_tabBar->tabData(i).toInt() == number)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Status bar, toolbars, sound

QLabel *MainWindow::statusPanel(int number) const
{
    // Numbers outside 1 to 8, such as 0 or 9, give nullptr.
    return number >= 1 && number <= m_panels.size() ? m_panels.at(number - 1) : nullptr;
}

QString MainWindow::caretReport(RichTextBox *text)
{
    const int lines = text->lineCount();
    const int selStart = text->selectionStart();
    const int line = text->lineFromChar(selStart);
    const int first = text->lineIndex(line);
    const int pos = selStart + 1;
    QString report = QStringLiteral("Pos: %1").arg(pos);
    if (text->selectionLength() > 0)
        report += QStringLiteral(":%1").arg(text->selectionLength());
    report += QStringLiteral("  Ln %1/%2  Col %3 ").arg(line + 1).arg(lines).arg(pos - first);
    return report;
}

void MainWindow::reportCaret(RichTextBox *text)
{
    // Counting lines lays the whole document out, which for a large file costs seconds: while
    // the status bar is hidden the report waits until it is shown.
    if (statusBar()->isVisible()) {
        m_pendingReport = nullptr;
        setStatusText(caretReport(text));
    } else {
        m_pendingReport = text;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A pending report is written once, when the bar is shown, and then cleared. The QPointer
    // makes it null if its text box was deleted in the meantime.
    if (watched == statusBar() && event->type() == QEvent::Show && m_pendingReport) {
        RichTextBox *text = m_pendingReport;
        m_pendingReport = nullptr;
        setStatusText(caretReport(text));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setStatusText(const QString &text)
{
    // Panel 2.
    m_panels[1]->setText(text);
}

QToolBar *MainWindow::toolbar(int band) const
{
    // 1-based; out-of-range numbers give nullptr.
    return band >= 1 && band <= m_bands.size() ? m_bands.at(band - 1) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tray icon

void MainWindow::buildTrayMenu()
{
    // Hidden: it is on no menu bar and nothing pops it up.
    m_trayMenu = new QMenu(QStringLiteral("TrayMenu"), this);
    m_trayMenu->setObjectName(QStringLiteral("TrayMenu"));
    QAction *restore = m_trayMenu->addAction(QStringLiteral("&Restore Tolvane"));
    restore->setObjectName(QStringLiteral("mnurestore"));
    // This action only shows a message about double-clicking the icon; it does not restore the
    // window itself.
    connect(restore, &QAction::triggered, this, [this] {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillora"),
                        QStringLiteral("Doble click Icon to Restore App"), QMessageBox::Ok, this);
        box.exec();
    });
    m_trayMenu->addSeparator();
    QAction *quit = m_trayMenu->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("mnuquit"));
    connect(quit, &QAction::triggered, this, [this] {
        // Through the ordinary close, so that changed documents are asked about.
        if (m_tray)
            m_tray->removeFromTray();
        close();
    });
}

void MainWindow::prepareTrayIcon()
{
    // Made here with its source window and icon; it is not placed in the notification area.
    m_tray = new TrayIcon(this);
    m_tray->setSourceWindow(this);
    m_tray->setIcon(m_menuImages.iconForKey(QStringLiteral("tray")));
    m_tray->setToolTip(QStringLiteral("Restore Quillora"));
}

void MainWindow::playTypingSound()
{
    // The sound file is looked up under the program's data folder on every play.
    m_sound->play(AppPaths::dataFolder() + QStringLiteral("Others/Type.wav"));
}

// ---------------------------------------------------------------------------------------------
// Folder tree, tip of the day, help and About

void MainWindow::connectFolderTree()
{
    // The close mark hides the pane; the active window's menu item follows.
    connect(m_folderPane, &FolderTreePane::closed, this, [this] {
        // Only the active window's item is unchecked; the items of other windows keep their own
        // marks.
        if (DocumentWindow *window = activeDocumentWindow())
            window->action(QStringLiteral("mnufiletree"))->setChecked(false);
    });
    connect(m_folderPane, &FolderTreePane::fileChosen, this, &MainWindow::openFromFolderTree);
}

// Unlike openDocument, nothing checks whether the file is already open, and the file is not added
// to the recent files.
DocumentWindow *MainWindow::openFromFolderTree(const QString &path)
{
    QByteArray data;
    if (!readForOpening(path, &data))
        return nullptr;
    DocumentWindow *window = createWindow();
    if (!window)
        return nullptr;
    Document *document = window->document();
    // The content type is chosen from the file's name by FolderReader.
    document->setContent(data, FolderReader::opensAsRtf(path) ? Document::ContentType::RtfOrPlainText
                                                              : Document::ContentType::PlainText);
    adopt(window);
    // The path is set after adopt, so the tab was added with the caption the document had before
    // it had a path.
    document->setFilePath(path);
    // The tab keeps the caption it was added with until the document is saved under a new name.
    const int tab = tabIndexOf(document->number());
    if (tab >= 0)
        m_tabBar->setTabText(tab, QStringLiteral("Untitled:%1").arg(document->number()));
    return window;
}

void MainWindow::connectHelpCommands(DocumentWindow *window)
{
    auto on = [this, window](const char *name, auto fn) {
        connect(window->action(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mnucontents", [this] { HelpWindow::showHelp(this); });
    // The menu entry shows the tip dialog whatever the start-up setting says; showStartUpTip below
    // follows the setting.
    on("mnutip", [this] { TipOfTheDayDialog::showFromMenu(m_settings, this); });
    on("mnuabout", [this] {
        // Modal here, while the title-bar button opens the About box modeless.
        AboutDialog about(this);
        about.exec();
    });
}

void MainWindow::showStartUpTip()
{
    // When the settings turn the start-up tip off, nothing is shown.
    if (!TipOfTheDayDialog::showAtStartup(m_settings))
        return;
    TipOfTheDayDialog tip(TipOfTheDayDialog::defaultTipsFile(), m_settings, this);
    tip.exec();
}
