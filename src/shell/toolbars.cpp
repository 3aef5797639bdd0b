/*
 * Builds the four toolbars from one table of button definitions and runs their commands. The
 * constructor turns each definition into a QAction on its toolbar, kept by key, and connects it
 * either to a main-window command or to a command on the active document window. It also gives the
 * font name and size boxes their behaviour, applying the box text to the selection when Enter is
 * released, and wraps pairs of bands onto separate rows whenever the main window or a toolbar's
 * visibility changes.
 */
#include "shell/toolbars.h"

#include "document/document_window.h"
#include "document/edit_commands.h"
#include "document/insert_commands.h"
#include "document/print_commands.h"
#include "editor/rich_text_box.h"
#include "platform/app_paths.h"
#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolBar>

namespace {

using Style = Toolbars::Style;
using Arrangement = MainWindow::Arrangement;
// A separator has no key, tip or description and no command, so addButton only adds a separator
// for it.
constexpr Toolbars::ButtonDef Sep(int toolbar)
{
    return {toolbar, nullptr, Style::Separator, nullptr, nullptr};
}

RichTextBox &text(DocumentWindow &w)
{
    return *w.textBox();
}

// Reads a font size typed into the size box; 0 when it is not a number.
double sizeFromText(const QString &text)
{
    // The C locale is tried first so that "10.5" reads the same everywhere; the system locale then
    // allows a form such as "10,5" where a comma is the decimal sign.
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    return ok ? v : 0.0;
}

} // namespace

const std::vector<Toolbars::ButtonDef> &Toolbars::buttons()
{
    // Built once on the first call and returned by reference. Entries with onMain run with or
    // without a document; entries with onDocument run only while a document window is active.
    static const std::vector<ButtonDef> defs = {
        {1, "New", Style::Push, nullptr, nullptr, [](MainWindow &m) { m.newDocument(); }},
        {1, "Open", Style::Push, nullptr, nullptr, [](MainWindow &m) { m.openWithDialog(); }},
        {1, "Save", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { w.save(); }},
        Sep(1),
        {1, "Undo", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { w.undo(); }},
        {1, "Redo", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { w.redo(); }},
        Sep(1),
        {1,
         "Print",
         Style::Push,
         "Print",
         "Print ...",
         {},
         [](DocumentWindow &w, bool) { printcommands::printText(w); }},
        {1,
         "PrintPreview",
         Style::Push,
         "Print Preview",
         nullptr,
         {},
         [](DocumentWindow &w, bool) { printcommands::showPreview(w, false); }},
        {1,
         "PageSetup",
         Style::Push,
         "Page Setup",
         nullptr,
         {},
         [](DocumentWindow &w, bool) { printcommands::showPageSetup(w); }},
        Sep(1),
        {1,
         "Find",
         Style::Push,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool) { w.action(QStringLiteral("mnufind"))->trigger(); }},
        Sep(1),
        {1, "Cut", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { text(w).cut(); }},
        {1, "Copy", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { text(w).copy(); }},
        {1, "Paste", Style::Push, nullptr, nullptr, {}, [](DocumentWindow &w, bool) { text(w).paste(); }},

        // The font boxes stand first on this toolbar; the main window puts them there.
        // The check buttons set what the button now shows, not the opposite of the selection.
        Sep(2),
        {2,
         "Bold",
         Style::Check,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool on) { text(w).setSelectionBold(on); }},
        {2,
         "Italic",
         Style::Check,
         "Italic",
         "italic",
         {},
         [](DocumentWindow &w, bool on) { text(w).setSelectionItalic(on); }},
        {2,
         "Underline",
         Style::Check,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool on) { text(w).setSelectionUnderline(on); }},
        Sep(2),
        {2,
         "Left",
         Style::Group,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool) { text(w).setSelectionAlignment(Qt::AlignLeft); }},
        {2,
         "Center",
         Style::Group,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool) { text(w).setSelectionAlignment(Qt::AlignHCenter); }},
        {2,
         "Right",
         Style::Group,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool) { text(w).setSelectionAlignment(Qt::AlignRight); }},
        Sep(2),
        {2,
         "Bullet",
         Style::Push,
         nullptr,
         nullptr,
         {},
         [](DocumentWindow &w, bool) { editcommands::toggleBullet(text(w)); }},
        Sep(2),
        {2, "FontColor", Style::Push, nullptr, nullptr,
         [](MainWindow &m) {
             // A main-window command so it can read the colour of the main window's colour dialog;
             // it checks the active window itself and does nothing without one.
             if (DocumentWindow *w = m.activeDocumentWindow())
                 insertcommands::showColourPalette(*w, m.colourDialogColour());
         }},

        {3, "Calculator", Style::Push, nullptr, nullptr, [](MainWindow &m) { m.showCalculator(); }},
        Sep(3),
        {3,
         "TimeDate",
         Style::Push,
         "Time & Date",
         nullptr,
         {},
         [](DocumentWindow &w, bool) { insertcommands::showDateTime(w, false); }},
        Sep(3),
        {3,
         "Picture",
         Style::Push,
         "Insert Picture",
         nullptr,
         {},
         [](DocumentWindow &w, bool) { insertcommands::showInsertPicture(w); }},
        Sep(3),
        {3, "Spell", Style::Push, "Check Spell", nullptr,
         [](MainWindow &m) { m.checkSpelling(m.activeDocumentWindow()); }},

        {4, "Horizontal", Style::Push, "Tile Horizontally", nullptr,
         [](MainWindow &m) { m.arrangeWindows(Arrangement::TileHorizontally); }},
        {4, "Vertical", Style::Push, "Tile Vertically", nullptr,
         [](MainWindow &m) { m.arrangeWindows(Arrangement::TileVertically); }},
        {4, "Cascade", Style::Push, nullptr, nullptr,
         [](MainWindow &m) { m.arrangeWindows(Arrangement::Cascade); }},
        {4, "Arrange", Style::Push, "Arrange Icons", nullptr,
         [](MainWindow &m) { m.arrangeWindows(Arrangement::ArrangeIcons); }},
        Sep(4),
        {4, "Minimize", Style::Push, "Minimize All", nullptr,
         [](MainWindow &m) { m.setAllWindowStates(Qt::WindowMinimized); }},
        {4, "Maximize", Style::Push, "Maximize all", nullptr,
         [](MainWindow &m) { m.setAllWindowStates(Qt::WindowMaximized); }},
        Sep(4),
    };
    return defs;
}

QString Toolbars::iconPath(const QString &key)
{
    // The data folder is joined as it stands, so the path is right only when the folder ends with
    // a separator.
    return AppPaths::dataFolder() + QStringLiteral("icons/") + key + QStringLiteral(".svg");
}

Toolbars::Toolbars(MainWindow &main) : QObject(&main), m_main(main)
{
    // Exclusive, so checking Left, Center or Right unchecks the other two.
    m_alignment = new QActionGroup(this);
    m_alignment->setExclusive(true);
    // Order matters: buttons and separators are appended to their toolbars in table order.
    for (const ButtonDef &def : buttons())
        addButton(def);
    // One of Left, Center and Right is always pressed; new text starts left-aligned.
    m_buttons.value(QStringLiteral("Left"))->setChecked(true);

    // The place holder "FontStuff" of the Font toolbar is the two boxes.
    m_main.fontNameBox()->setToolTip(QStringLiteral("Font"));
    m_main.fontSizeBox()->setToolTip(QStringLiteral("Font"));
    // activated fires when the user picks an entry from the list; Enter typed into the box is
    // handled by the event filter.
    connect(m_main.fontNameBox(), &QComboBox::activated, this, &Toolbars::applyFontName);
    connect(m_main.fontSizeBox(), &QComboBox::activated, this, &Toolbars::applyFontSize);
    // Enter is taken before the box sees it: the box would otherwise report it up to three
    // times (its line edit twice, and as a choice when the text matches an entry), and not at
    // all for a text that is not in its list. The box has the focus and hands keys to its line
    // edit directly, so both are watched.
    for (QComboBox *box : {m_main.fontNameBox(), m_main.fontSizeBox()}) {
        // The box and its line edit both get key events, so both are filtered.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

    // The main window is watched for resizes and the toolbars for being shown or hidden, which are
    // the changes that alter wrapping.
    m_main.installEventFilter(this);
    for (int band = 1; band <= 4; ++band)
        m_main.toolbar(band)->installEventFilter(this);
    // Sets the first wrapping for the starting width and visible bands.
    wrapBands();
}

void Toolbars::wrapBands()
{
    // A little room for the frame of the toolbar area.
    const int room = m_main.width() - 4;
    // Bands 1 and 2 form one pair and 3 and 4 the other; the break always goes before the second
    // band of a pair.
    for (const auto &[first, second] : {std::pair{1, 2}, std::pair{3, 4}}) {
        QToolBar *a = m_main.toolbar(first);
        QToolBar *b = m_main.toolbar(second);
        // A hidden band never causes a wrap; e.g. room 796 with hints of 500 and 350 gives 850 >
        // 796, so band b gets a break.
        const bool wrap = !a->isHidden() && !b->isHidden()
                          && a->sizeHint().width() + b->sizeHint().width() > room;
        // When the break already matches, the layout is left alone.
        if (wrap == m_main.toolBarBreak(b))
            continue;
        if (wrap)
            m_main.insertToolBarBreak(b);
        else
            m_main.removeToolBarBreak(b);
    }
}

QAction *Toolbars::addButton(const ButtonDef &def)
{
    QToolBar *bar = m_main.toolbar(def.toolbar);
    if (def.style == Style::Separator) {
        // Every separator gets the same object name, so separators are not told apart by name and
        // are never stored in m_buttons.
        QAction *sep = bar->addSeparator();
        sep->setObjectName(QStringLiteral("Separator"));
        return sep;
    }
    const QString key = QString::fromLatin1(def.key);
    const QString tip = def.toolTip ? QString::fromLatin1(def.toolTip) : key;
    auto *a = new QAction(QIcon(iconPath(key)), tip, bar);
    a->setObjectName(key);
    a->setToolTip(tip);
    a->setWhatsThis(def.description ? QString::fromLatin1(def.description) : tip);
    // Check and Group buttons are checkable; only Push buttons are not.
    a->setCheckable(def.style != Style::Push);
    // Only the alignment buttons use Style::Group, so they alone join the exclusive group.
    if (def.style == Style::Group)
        m_alignment->addAction(a);
    bar->addAction(a);
    m_buttons.insert(key, a);

    // onMain wins: a definition with both commands would run only onMain.
    if (def.onMain) {
        connect(a, &QAction::triggered, this, [this, run = def.onMain] { run(m_main); });
    } else if (def.onDocument) {
        // triggered passes the new checked state, which is what check buttons give their command.
        connect(a, &QAction::triggered, this, [this, run = def.onDocument](bool checked) {
            // Looked up when clicked, so the command acts on whichever document is active then;
            // with none, nothing happens.
            if (DocumentWindow *w = m_main.activeDocumentWindow())
                run(*w, checked);
        });
    }
    return a;
}

void Toolbars::applyFontName()
{
    DocumentWindow *w = m_main.activeDocumentWindow();
    // The focus goes back to the text only when the family was accepted, so a refused name leaves
    // the focus in the box to be corrected.
    if (w && w->textBox()->setSelectionFontFamily(m_main.fontNameBox()->currentText()))
        w->textBox()->setFocus();
}

void Toolbars::applyFontSize()
{
    DocumentWindow *w = m_main.activeDocumentWindow();
    // A text that is not a number reaches the text box as size 0.
    if (w && w->textBox()->setSelectionPointSize(sizeFromText(m_main.fontSizeBox()->currentText())))
        w->textBox()->setFocus();
}

bool Toolbars::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // Only the main window's own resizes matter; resizes of the toolbars do not rewrap.
        if (watched == &m_main)
            wrapBands();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // Of the watched objects only the toolbars pass this cast.
        if (qobject_cast<QToolBar *>(watched))
            wrapBands();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Enter applies when it is let go: applying moves the focus to the text, which would
        // otherwise get the release, take it for Enter typed there and lose the selection.
        const auto *ke = static_cast<QKeyEvent *>(event);
        // Key events arrive either at the box or at its line edit, so both count as the box.
        const bool nameBox = watched == m_main.fontNameBox() || watched == m_main.fontNameBox()->lineEdit();
        const bool sizeBox = watched == m_main.fontSizeBox() || watched == m_main.fontSizeBox()->lineEdit();
        if ((nameBox || sizeBox) && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            // Auto-repeated releases are skipped, so holding Enter applies once, on the final
            // release.
            if (event->type() == QEvent::KeyRelease && !ke->isAutoRepeat())
                nameBox ? applyFontName() : applyFontSize();
            // Press and release are both eaten, so the box's own Enter handling never runs.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
