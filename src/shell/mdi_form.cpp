/*
 * Builds and runs the program's frame window: four toolbar bands, a ruler, a hidden side pane
 * beside the MDI area, a bottom tab strip with one tab per document, and an eight-panel status
 * bar. The constructor builds the widgets in order. Form_Load then hides the optional parts,
 * restores the stored placement, fills the font boxes and opens a first empty document. Document
 * windows and tabs are linked by the slot number kept as tab data, and the menu bar switches to
 * the active document's menus as sub-windows are activated. Closing asks every changed document
 * before anything closes, then saves the placement in twips.
 */
#include "shell/mdi_form.h"

#include "document/file_module.h"
#include "document/notepad.h"
#include "platform/app_paths.h"
#include "fonts/display_font.h"
#include "platform/key_sender.h"
#include "editor/rich_text_box.h"
#include "platform/settings_store.h"
#include "platform/sound_player.h"
#include "codepage/units.h"
#include "shell/ruler.h"
#include "shell/status_bar.h"
#include "shell/toolbars.h"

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

MDIForm1::MDIForm1(SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_sound(new SoundPlayer(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quillora"));
    // The helpers built next receive the whole window, so every band, panel, combo box and menu
    // exists before they are constructed.
    buildPanes();
    buildStatusBar();
    buildFrameMenus();
    m_toolbars = new Toolbars(*this);
    m_statusPanels = new StatusBar(*this);
    // Connected last, so activation signals arrive only once the menus and panels they update
    // exist.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MDIForm1::onSubWindowActivated);
}

MDIForm1::~MDIForm1()
{
    // Document windows go first: their unload removes their tabs from our tab strip.
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    for (QMdiSubWindow *w : subs)
        delete w;
}

// ---------------------------------------------------------------------------------------------
// Building

void MDIForm1::buildPanes()
{
    // Index i gives the object name and title of band i+1; toolbar(band) hands the bands out
    // 1-based, so band 2 is Font.
    const char *names[] = {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4"};
    const char *titles[] = {"Standard", "Font", "Tools", "Others"};
    for (int i = 0; i < 4; ++i) {
        // A break before index 2 puts Tools and Others on a second row below Standard and Font.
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
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // With NoInsert, typing a name or size that is not in the list never adds it to the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(16);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setMinimumContentsLength(3);
    m_bands[1]->addWidget(Combo1);
    m_bands[1]->addWidget(Combo2);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    Picture1 = new Ruler(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    v->addWidget(Picture1);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    Picture3 = new QWidget(central);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    // Fixed width and hidden until something shows it; the MDI area takes the rest of the row
    // through its stretch of 1.
    Picture3->setFixedWidth(units::twipsToPixels(2280));
    Picture3->hide();
    middle->addWidget(Picture3);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    middle->addWidget(m_mdi, 1);
    v->addLayout(middle, 1);

    Picture4 = new QWidget(central);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setFixedHeight(units::twipsToPixels(375));
    auto *tabLayout = new QHBoxLayout(Picture4);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    TabStrip1 = new QTabBar(Picture4);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // Tabs are drawn pointing down, as a strip at the foot of the window.
    TabStrip1->setShape(QTabBar::RoundedSouth);
    TabStrip1->setExpanding(false);
    TabStrip1->setDrawBase(false);
    TabStrip1->setElideMode(Qt::ElideMiddle);
    tabLayout->addWidget(TabStrip1);
    tabLayout->addStretch(1);
    v->addWidget(Picture4);
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
        // tabBarClicked reports -1 for a click on the empty part of the strip.
        if (index < 0)
            return;
        // Tab data holds the document's slot, not the tab's position, so tabs stay matched after
        // others are removed; a slot with no document or no sub-window is ignored.
        const int slot = TabStrip1->tabData(index).toInt();
        Notepad *doc = m_docWindows.at(slot);
        if (!doc || !doc->subWindow())
            return;
        m_mdi->setActiveSubWindow(doc->subWindow());
        doc->Text1->setFocus();
    });

    setCentralWidget(central);
}

void MDIForm1::buildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // Panels 1 and 2 stretch on the left at 2:3, and panels 3 to 8 sit at the right at their
    // natural size; statusPanel(n) returns them 1-based.
    for (int i = 1; i <= 8; ++i) {
        auto *label = new QLabel(StatusBar1);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(3, 0, 3, 0);
        if (i <= 2)
            StatusBar1->addWidget(label, i == 1 ? 2 : 3);
        else
            StatusBar1->addPermanentWidget(label);
        m_panels << label;
    }
    setStatusBar(StatusBar1);
    // The filter sees the status bar's Show event, so a caret report deferred while the bar was
    // hidden is made at that point.
    StatusBar1->installEventFilter(this);
}

void MDIForm1::buildFrameMenus()
{
    auto *file = new QMenu(QStringLiteral("&File"), this);
    auto *newAct = file->addAction(QStringLiteral("&New ..."));
    newAct->setObjectName(QStringLiteral("mnuframenew"));
    newAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    // New opens an empty document; Open goes through the file module's dialog.
    connect(newAct, &QAction::triggered, this, [this] { OpenDocWindow(*this, QString()); });
    auto *openAct = file->addAction(QStringLiteral("&Open ..."));
    openAct->setObjectName(QStringLiteral("mnuframeopen"));
    openAct->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    connect(openAct, &QAction::triggered, this, [this] { File::FileOpen(*this); });
    file->addSeparator();
    auto *exitAct = file->addAction(QStringLiteral("&Exit"));
    exitAct->setObjectName(QStringLiteral("mnuframeexit"));
    // Exit goes through a sent key sequence rather than calling close() here.
    connect(exitAct, &QAction::triggered, this, [this] { KeySender::send(QStringLiteral("%{F4}"), this); });
    m_frameMenus << file;
    // Puts the frame's File menu into the menu bar while no document exists.
    showMenusOf(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void MDIForm1::Form_Load()
{
    // The status bar and the Tools and Others bands start hidden.
    StatusBar1->hide();
    m_bands[3]->hide();
    m_bands[2]->hide();
    applyPlacement();
    setstatusbar(QString(), QString());
    m_panels[0]->setText(QStringLiteral("Loading Fonts ... Please Wait"));
    fillFontBoxes();
    m_panels[0]->setText(QStringLiteral("Welcome to Quillora"));
    // Both starting values are set as edit text, so they show even when that font is not in the
    // list.
    Combo1->setEditText(QStringLiteral("AdarshaLipiNormal"));
    Combo2->setEditText(QStringLiteral("16"));
    // A first empty document is always opened at start-up.
    OpenDocWindow(*this, QString());
}

bool MDIForm1::warnIfDisplayFontMissing()
{
    if (DisplayFont::isAvailable())
        return true;
    // Panel 5 keeps the short notice after the message box is closed.
    m_panels[4]->setText(DisplayFont::missingStatusText());
    QMessageBox::information(this, QStringLiteral("Quillora"), DisplayFont::missingNotice());
    return false;
}

void MDIForm1::fillFontBoxes()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    Combo1->addItems(families);
    QStringList sizes;
    // Sizes 5 to 72 in steps of one, 68 entries, added as text.
    for (int s = 5; s <= 72; ++s)
        sizes << QString::number(s);
    Combo2->addItems(sizes);
}

namespace {

int readTwips(const SettingsStore &s, const char *key, int fallback)
{
    bool ok = false;
    // A missing key yields the fallback's text, and text that is not an integer after trimming
    // also falls back, so "  4500 " reads as 4500 and "abc" as the fallback.
    const int v = s.get(QStringLiteral("Settings"), QString::fromLatin1(key), QString::number(fallback))
                      .trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

QRect MDIForm1::storedPlacementTwips() const
{
    const QRect defaults(DefaultLeft, DefaultTop, DefaultWidth, DefaultHeight);
    QRect r(readTwips(m_settings, "MainLeft", DefaultLeft), readTwips(m_settings, "MainTop", DefaultTop),
            readTwips(m_settings, "MainWidth", DefaultWidth), readTwips(m_settings, "MainHeight", DefaultHeight));
    // A stored size under 50 pixels' worth of twips in either direction replaces the whole stored
    // rectangle with the defaults, not just that side.
    if (r.width() < units::TwipsPerPixel * 50 || r.height() < units::TwipsPerPixel * 50)
        return defaults;
    // A placement that would leave the window on no screen (a monitor since removed) is
    // not used.
    const QRect px(qRound(r.x() / 15.0), qRound(r.y() / 15.0), qRound(r.width() / 15.0),
                   qRound(r.height() / 15.0));
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(px);
        // At least 40 by 20 pixels must fall inside one screen's available area; visible parts
        // split across screens do not add up.
        if (visible.width() >= 40 && visible.height() >= 20)
            return r;
    }
    return defaults;
}

void MDIForm1::applyPlacement()
{
    const QRect r = storedPlacementTwips();
    // The same 15-to-1 rounding as the check above, so the window lands where it was validated.
    move(qRound(r.x() / 15.0), qRound(r.y() / 15.0));
    resize(qRound(r.width() / 15.0), qRound(r.height() / 15.0));
}

QRect MDIForm1::placementTwips() const
{
    // This reverse conversion does no rounding, so a left edge restored as 67 pixels is saved as
    // 1005 twips, not 1000.
    return QRect(x() * 15, y() * 15, width() * 15, height() * 15);
}

void MDIForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Activates the newest sub-window when none is active, so the first document gets its menus
    // once the frame is shown.
    if (!m_mdi->activeSubWindow() && !m_mdi->subWindowList().isEmpty())
        m_mdi->setActiveSubWindow(m_mdi->subWindowList().constLast());
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void MDIForm1::closeEvent(QCloseEvent *event)
{
    // Every changed document is asked first; Cancel in any of them stops the shutdown.
    const QList<Notepad *> docs = m_docWindows.open();
    // This first pass only asks and closes nothing, so Cancel on a later document leaves every
    // earlier one open too.
    for (Notepad *doc : docs) {
        if (!doc->queryClose()) {
            event->ignore();
            return;
        }
    }
    for (Notepad *doc : docs) {
        // Marks the document as already answered before its sub-window closes.
        doc->approveClose();
        if (QMdiSubWindow *w = doc->subWindow())
            w->close();
    }
    // A minimized frame's geometry is not stored; the previous values stay in the settings.
    if (!isMinimized()) {
        const QRect r = placementTwips();
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString::number(r.x()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainTop"), QString::number(r.y()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainWidth"), QString::number(r.width()));
        m_settings.set(QStringLiteral("Settings"), QStringLiteral("MainHeight"), QString::number(r.height()));
        m_settings.sync();
    }
    event->accept();
}

void MDIForm1::CloseAllDocWindows()
{
    for (Notepad *doc : m_docWindows.open())
        if (QMdiSubWindow *w = doc->subWindow())
            w->close(); // each window may ask, and may refuse; the walk goes on
}

// ---------------------------------------------------------------------------------------------
// Document windows, menus and tabs

Notepad *MDIForm1::activeDocument() const
{
    QMdiSubWindow *w = m_mdi->activeSubWindow();
    // Null when no sub-window is active or when the active one does not hold a Notepad.
    return w ? qobject_cast<Notepad *>(w->widget()) : nullptr;
}

void MDIForm1::showDocument(Notepad *doc)
{
    // WA_DeleteOnClose makes closing the sub-window delete it together with the document widget
    // inside it.
    QMdiSubWindow *sub = m_mdi->addSubWindow(doc);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(doc->caption());
    sub->setWindowIcon(windowIcon());
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    doc->Text1->setFocus();
}

void MDIForm1::onSubWindowActivated(QMdiSubWindow *w)
{
    Notepad *doc = w ? qobject_cast<Notepad *>(w->widget()) : nullptr;
    if (!doc) {
        // Keep the last document's menus while another window is merely being activated;
        // show the frame's own menu once no document is left.
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
        const bool anyLeft = std::any_of(subs.cbegin(), subs.cend(), [](QMdiSubWindow *s) { return s->isVisible(); });
        // Either condition is enough to fall back: no visible sub-window, or no open document in
        // the slot list.
        if (!anyLeft || m_docWindows.open().isEmpty())
            showMenusOf(nullptr);
        return;
    }
    showMenusOf(doc);
    doc->activated();
}

void MDIForm1::showMenusOf(Notepad *doc)
{
    // The same document with menus already in place is a no-op; an empty bar, as left by the
    // destroyed handler below, is refilled even for the same document.
    if (doc && m_menusOf == doc && !menuBar()->actions().isEmpty())
        return;
    if (m_menusOf && doc != m_menusOf)
        disconnect(m_menusOf, &QObject::destroyed, this, nullptr);
    m_menusOf = doc;
    // clear() removes the menus' entries from the bar without deleting the menus themselves.
    menuBar()->clear();
    const QList<QMenu *> &menus = doc ? doc->menus() : m_frameMenus;
    for (QMenu *m : menus)
        menuBar()->addMenu(m);
    if (doc) {
        // While a document is being destroyed its menus go with it, so the bar is emptied at once;
        // the queued check runs after the sub-window switch has settled and shows the frame menu
        // only if no document is active by then.
        connect(doc, &QObject::destroyed, this, [this] {
            m_menusOf = nullptr;
            menuBar()->clear();
            QMetaObject::invokeMethod(this, [this] {
                if (!activeDocument())
                    showMenusOf(nullptr);
            }, Qt::QueuedConnection);
        });
    }
}

QList<QMenu *> MDIForm1::shownMenus() const
{
    QList<QMenu *> out;
    // Only bar entries that carry a menu are returned.
    for (QAction *a : menuBar()->actions())
        if (a->menu())
            out << a->menu();
    return out;
}

void MDIForm1::addDocumentTab(const QString &caption, int slot)
{
    const int index = TabStrip1->addTab(caption);
    TabStrip1->setTabData(index, slot);
    TabStrip1->setTabToolTip(index, caption);
    TabStrip1->setCurrentIndex(index);
}

int MDIForm1::tabIndexOfSlot(int slot) const
{
    // Linear search by slot; -1 when no tab carries that slot, which both callers below treat as
    // nothing to do.
    for (int i = 0; i < TabStrip1->count(); ++i)
        if (TabStrip1->tabData(i).toInt() == slot)
            return i;
    return -1;
}

void MDIForm1::removeDocumentTab(int slot)
{
    const int index = tabIndexOfSlot(slot);
    if (index >= 0)
        TabStrip1->removeTab(index);
}

void MDIForm1::setDocumentTabCaption(int slot, const QString &caption)
{
    const int index = tabIndexOfSlot(slot);
    if (index >= 0) {
        TabStrip1->setTabText(index, caption);
        TabStrip1->setTabToolTip(index, caption);
    }
}

// ---------------------------------------------------------------------------------------------
// Status bar, toolbars, sound

QLabel *MDIForm1::statusPanel(int number) const
{
    // A number outside 1 to the panel count gives null rather than an out-of-range access.
    return number >= 1 && number <= m_panels.size() ? m_panels.at(number - 1) : nullptr;
}

QString MDIForm1::caretReport(RichTextBox *rtfText)
{
    const int lines = rtfText->lineCount();
    const int selStart = rtfText->SelStart();
    const int line = rtfText->lineFromChar(selStart);
    const int first = rtfText->lineIndex(line);
    // Example: caret at character 10 on the second line, which starts at character 8, in a 5-line
    // text with 4 characters selected gives "Pos: 11:4  Ln 2/5  Col 3 "; position and column are
    // 1-based.
    const int pos = selStart + 1;
    QString report = QStringLiteral("Pos: %1").arg(pos);
    if (rtfText->SelLength() > 0)
        report += QStringLiteral(":%1").arg(rtfText->SelLength());
    report += QStringLiteral("  Ln %1/%2  Col %3 ").arg(line + 1).arg(lines).arg(pos - first);
    return report;
}

void MDIForm1::DocumentSelChange(RichTextBox *rtfText)
{
    // Counting lines lays the whole document out, which for a large file costs seconds: while
    // the status bar is hidden the report waits until it is shown.
    if (StatusBar1->isVisible()) {
        // Clearing the pending pointer stops an older deferred report from replacing this one when
        // the bar is next shown.
        m_pendingReport = nullptr;
        setstatusbar(caretReport(rtfText), QStringLiteral("CharNum"));
    } else {
        // Only the latest text box is remembered; the QPointer turns null if that box is destroyed
        // before the bar shows, and then no report is made.
        m_pendingReport = rtfText;
    }
}

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StatusBar1 && event->type() == QEvent::Show && m_pendingReport) {
        RichTextBox *text = m_pendingReport;
        m_pendingReport = nullptr;
        setstatusbar(caretReport(text), QStringLiteral("CharNum"));
    }
    // The event is passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::setstatusbar(const QString &strStatusText, const QString &)
{
    // The panel argument is ignored; the text always goes to panel 2.
    m_panels[1]->setText(strStatusText);
}

QToolBar *MDIForm1::toolbar(int band) const
{
    // A band outside 1 to 4 gives null.
    return band >= 1 && band <= m_bands.size() ? m_bands.at(band - 1) : nullptr;
}

void MDIForm1::playTypingSound()
{
    // The sound file is looked up under the data folder on every call.
    m_sound->play(AppPaths::dataFolder() + QStringLiteral("Others/Type.wav"));
}
