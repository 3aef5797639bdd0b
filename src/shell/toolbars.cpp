#include "shell/toolbars.h"

#include "document/doc_windows.h"
#include "document/file_module.h"
#include "document/notepad.h"
#include "platform/app_paths.h"
#include "editor/rich_text_box.h"
#include "shell/mdi_form.h"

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
constexpr Toolbars::ButtonDef Sep(int toolbar) { return {toolbar, nullptr, Style::Separator, nullptr, nullptr}; }

// Buttons whose commands are not in the program yet; they are shown but cannot be clicked.
const char *const NotYetAvailable[] = {
    "Print", "PrintPreview", "PageSetup",    // enabled once printing exists
    "FontColor", "TimeDate", "Picture",      // enabled once the colour, date and picture forms exist
    "Calculator",                            // enabled once the calculator exists
    "Spell",                                 // enabled once the spell checker exists
};

// Reads a font size typed into the size box; 0 when it is not a number.
double sizeFromText(const QString &text)
{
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
    static const std::vector<ButtonDef> defs = {
        {1, "New", Style::Push, nullptr, nullptr},
        {1, "Open", Style::Push, nullptr, nullptr},
        {1, "Save", Style::Push, nullptr, nullptr},
        Sep(1),
        {1, "Undo", Style::Push, nullptr, nullptr},
        {1, "Redo", Style::Push, nullptr, nullptr},
        Sep(1),
        {1, "Print", Style::Push, "Print", "Print ..."},
        {1, "PrintPreview", Style::Push, "Print Preview", nullptr},
        {1, "PageSetup", Style::Push, "Page Setup", nullptr},
        Sep(1),
        {1, "Find", Style::Push, nullptr, nullptr},
        Sep(1),
        {1, "Cut", Style::Push, nullptr, nullptr},
        {1, "Copy", Style::Push, nullptr, nullptr},
        {1, "Paste", Style::Push, nullptr, nullptr},

        // The font boxes stand first on this toolbar; the main window puts them there.
        Sep(2),
        {2, "Bold", Style::Check, nullptr, nullptr},
        {2, "Italic", Style::Check, "Italic", "italic"},
        {2, "Underline", Style::Check, nullptr, nullptr},
        Sep(2),
        {2, "Left", Style::Group, nullptr, nullptr},
        {2, "Center", Style::Group, nullptr, nullptr},
        {2, "Right", Style::Group, nullptr, nullptr},
        Sep(2),
        {2, "Bullet", Style::Push, nullptr, nullptr},
        Sep(2),
        {2, "FontColor", Style::Push, nullptr, nullptr},

        {3, "Calculator", Style::Push, nullptr, nullptr},
        Sep(3),
        {3, "TimeDate", Style::Push, "Time & Date", nullptr},
        Sep(3),
        {3, "Picture", Style::Push, "Insert Picture", nullptr},
        Sep(3),
        {3, "Spell", Style::Push, "Check Spell", nullptr},

        {4, "Horizontal", Style::Push, "Tile Horizontally", nullptr},
        {4, "Vertical", Style::Push, "Tile Vertically", nullptr},
        {4, "Cascade", Style::Push, nullptr, nullptr},
        {4, "Arrange", Style::Push, "Arrange Icons", nullptr},
        Sep(4),
        {4, "Minimize", Style::Push, "Minimize All", nullptr},
        {4, "Maximize", Style::Push, "Maximize all", nullptr},
        Sep(4),
    };
    return defs;
}

QString Toolbars::iconPath(const QString &key)
{
    return AppPaths::dataFolder() + QStringLiteral("icons/") + key + QStringLiteral(".svg");
}

Toolbars::Toolbars(MDIForm1 &main)
    : QObject(&main), m_main(main)
{
    m_alignment = new QActionGroup(this);
    m_alignment->setExclusive(true);
    for (const ButtonDef &def : buttons())
        addButton(def);
    // One of Left, Center and Right is always pressed; new text starts left-aligned.
    m_buttons.value(QStringLiteral("Left"))->setChecked(true);

    for (const char *key : NotYetAvailable)
        m_buttons.value(QString::fromLatin1(key))->setEnabled(false);

    // The place holder "FontStuff" of the Font toolbar is the two boxes.
    m_main.Combo1->setToolTip(QStringLiteral("Font"));
    m_main.Combo2->setToolTip(QStringLiteral("Font"));
    connect(m_main.Combo1, &QComboBox::activated, this, &Toolbars::Combo1_Click);
    connect(m_main.Combo2, &QComboBox::activated, this, &Toolbars::Combo2_Click);
    // Enter is taken before the box sees it: the box would otherwise report it up to three
    // times (its line edit twice, and as a choice when the text matches an entry).
    m_main.Combo1->lineEdit()->installEventFilter(this);
    m_main.Combo2->lineEdit()->installEventFilter(this);

    m_main.installEventFilter(this);
    for (int band = 1; band <= 4; ++band)
        m_main.toolbar(band)->installEventFilter(this);
    wrapBands();
}

void Toolbars::wrapBands()
{
    // A little room for the frame of the toolbar area.
    const int room = m_main.width() - 4;
    for (const auto &[first, second] : {std::pair{1, 2}, std::pair{3, 4}}) {
        QToolBar *a = m_main.toolbar(first);
        QToolBar *b = m_main.toolbar(second);
        const bool wrap = !a->isHidden() && !b->isHidden()
                          && a->sizeHint().width() + b->sizeHint().width() > room;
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
    a->setCheckable(def.style != Style::Push);
    if (def.style == Style::Group)
        m_alignment->addAction(a);
    bar->addAction(a);
    m_buttons.insert(key, a);

    void (Toolbars::*handler)(QAction *) = nullptr;
    switch (def.toolbar) {
    case 1: handler = &Toolbars::Toolbar1_ButtonClick; break;
    case 2: handler = &Toolbars::Toolbar2_ButtonClick; break;
    case 3: handler = &Toolbars::Toolbar3_ButtonClick; break;
    default: handler = &Toolbars::Toolbar4_ButtonClick; break;
    }
    connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    return a;
}

Notepad *Toolbars::activeDoc() const
{
    return m_main.activeDocument();
}

void Toolbars::Toolbar1_ButtonClick(QAction *button)
{
    const QString key = button->objectName();
    if (key == QLatin1String("New")) {
        OpenDocWindow(m_main, QString());
        return;
    }
    if (key == QLatin1String("Open")) {
        File::FileOpen(m_main);
        return;
    }
    Notepad *doc = activeDoc();
    if (!doc)
        return;
    if (key == QLatin1String("Save"))
        File::FileSave(*doc);
    else if (key == QLatin1String("Undo"))
        doc->Undo();
    else if (key == QLatin1String("Redo"))
        doc->Redo();
    else if (key == QLatin1String("Cut"))
        doc->Text1->cut();
    else if (key == QLatin1String("Copy"))
        doc->Text1->copy();
    else if (key == QLatin1String("Paste"))
        doc->Text1->paste();
    // "Find" has no action.
}

void Toolbars::Toolbar2_ButtonClick(QAction *button)
{
    Notepad *doc = activeDoc();
    if (!doc)
        return;
    RichTextBox *t = doc->Text1;
    const QString key = button->objectName();
    if (key == QLatin1String("Bullet")) {
        File::ToggleBullet(m_main);
        return;
    }
    // The check buttons set what the button now shows, not the opposite of the selection.
    if (key == QLatin1String("Bold"))
        t->setSelBold(button->isChecked());
    else if (key == QLatin1String("Italic"))
        t->setSelItalic(button->isChecked());
    else if (key == QLatin1String("Underline"))
        t->setSelUnderline(button->isChecked());
    else if (key == QLatin1String("Left"))
        t->setSelAlignment(RichTextBox::AlignLeft);
    else if (key == QLatin1String("Center"))
        t->setSelAlignment(RichTextBox::AlignCenter);
    else if (key == QLatin1String("Right"))
        t->setSelAlignment(RichTextBox::AlignRight);
}

void Toolbars::Toolbar3_ButtonClick(QAction *)
{
    // Calculator, TimeDate, Picture and Spell stay disabled until their tools exist.
}

void Toolbars::Toolbar4_ButtonClick(QAction *button)
{
    const QString key = button->objectName();
    if (key == QLatin1String("Horizontal"))
        m_main.ArrangeDocWindows(1);
    else if (key == QLatin1String("Vertical"))
        m_main.ArrangeDocWindows(2);
    else if (key == QLatin1String("Cascade"))
        m_main.ArrangeDocWindows(0);
    else if (key == QLatin1String("Arrange"))
        m_main.ArrangeDocWindows(3);
    else if (key == QLatin1String("Minimize"))
        m_main.SetAllWindowStates(1);
    else if (key == QLatin1String("Maximize"))
        m_main.SetAllWindowStates(2);
}

void Toolbars::Combo1_Click()
{
    Notepad *doc = activeDoc();
    if (!doc)
        return;
    if (doc->Text1->setSelFontName(m_main.Combo1->currentText()))
        doc->Text1->setFocus();
}

void Toolbars::Combo2_Click()
{
    Notepad *doc = activeDoc();
    if (!doc)
        return;
    if (doc->Text1->setSelFontSize(sizeFromText(m_main.Combo2->currentText())))
        doc->Text1->setFocus();
}

bool Toolbars::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == &m_main)
            wrapBands();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (qobject_cast<QToolBar *>(watched))
            wrapBands();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_main.Combo1->lineEdit()) {
                Combo1_Click();
                return true;
            }
            if (watched == m_main.Combo2->lineEdit()) {
                Combo2_Click();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
