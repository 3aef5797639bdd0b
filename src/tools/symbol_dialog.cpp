/*
 * Shows one font's characters 33 to 255 as a grid of labels placed by symbolgrid::layout() and
 * lets the user collect them into an insert string. Positions come in twips, and px() converts
 * them at 15 twips to a pixel. The dialog filters mouse moves on the cells and on its other
 * widgets: a move over a cell shows the enlarged copy and the code, a move elsewhere hides it, and
 * a double click on the enlarged copy appends the hovered cell. Each scroll step rebuilds the grid
 * one row further on, and the font list is filled only the first time it drops down.
 */
#include "tools/symbol_dialog.h"

#include "codepage/cp1252.h"
#include "editor/rich_text_box.h"
#include "tools/form_layout.h"
#include "tools/symbol_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

// A font list that says when it is about to drop down, so it can be filled on first use.
class FontListBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // Emitted before the popup opens; with the direct connection to fillFontList(), the items are
    // in place by the time the list shows.
    void showPopup() override
    {
        emit aboutToDropDown();
        QComboBox::showPopup();
    }
signals:
    void aboutToDropDown();
};

namespace {

int px(double twips)
{
    // 15 twips per pixel, rounded: 7200 twips give 480 pixels, and 315 give 21.
    return qRound(twips / 15.0);
}
QRect pxRect(int left, int top, int width, int height)
{
    // Each value is rounded on its own, so a right or bottom edge can land a pixel away from the
    // rounded edge position.
    return QRect(px(left), px(top), px(width), px(height));
}

const QString CaptionStart = QStringLiteral("Insert symbol from ");
constexpr double CellPointSize = 9.75;
constexpr double EnlargedPointSize = 24;

QFont fontOf(const QString &family, double points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

} // namespace

SymbolDialog::SymbolDialog(RichTextBox *target, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_target(target)
{
    setObjectName(QStringLiteral("Symbols"));
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);
    setFixedSize(px(7200), px(5340));

    auto *label = new QLabel(QStringLiteral("Insert string:"), this);
    label->setObjectName(QStringLiteral("lblLabel"));
    label->setGeometry(pxRect(120, 165, 1095, 255));

    m_insert = new QLineEdit(this);
    m_insert->setObjectName(QStringLiteral("txtInsert"));
    m_insert->setGeometry(pxRect(1920, 160, 3855, 285));
    m_insert->setMinimumHeight(px(285));

    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("lblMessage"));
    message->setGeometry(pxRect(120, 630, 1815, 255));

    m_fonts = new FontListBox(this);
    m_fonts->setObjectName(QStringLiteral("cboFonts"));
    m_fonts->move(px(1920), px(600));
    m_fonts->setFixedWidth(px(2415));

    auto *insert = new QPushButton(QStringLiteral("Insert"), this);
    insert->setObjectName(QStringLiteral("cmdInsert"));
    insert->setGeometry(pxRect(6000, 120, 1092, 375));
    insert->setAutoDefault(false);

    auto *copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("cmdCopy"));
    copy->setGeometry(pxRect(6000, 480, 1092, 375));
    copy->setAutoDefault(false);

    m_holder = new QWidget(this);
    m_holder->setObjectName(QStringLiteral("picHolder"));
    m_holder->setGeometry(pxRect(120, 1080, symbolgrid::AreaWidth, symbolgrid::AreaHeight));
    m_holder->setAutoFillBackground(true);
    QPalette white = m_holder->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_holder->setPalette(white);
    // Moving over the gaps of the grid keeps the enlarged symbol; the dialog never hears of it.
    m_holder->setAttribute(Qt::WA_NoMousePropagation);
    m_holder->setFocusPolicy(Qt::ClickFocus);

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    m_scroll->setGeometry(pxRect(6000, 1080, 252, 3732));
    // A page step of 1 makes a click on the track scroll by one row, as the arrows do.
    m_scroll->setPageStep(1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setGeometry(pxRect(240, 4920, 4815, 255));

    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(pxRect(6000, 4920, 1092, 375));
    close->setAutoDefault(false);

    // A child of the holder, so its position is in the same coordinates as the cells.
    m_enlarged = new QLabel(m_holder);
    m_enlarged->setObjectName(QStringLiteral("lblBigDisplay"));
    m_enlarged->resize(px(symbolgrid::EnlargedWidth), px(symbolgrid::EnlargedHeight));
    m_enlarged->setFrameShape(QFrame::Box);
    m_enlarged->setAlignment(Qt::AlignCenter);
    m_enlarged->setTextFormat(Qt::PlainText);
    m_enlarged->setAutoFillBackground(true);
    QPalette tip = m_enlarged->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    m_enlarged->setPalette(tip);
    m_enlarged->hide();
    // Filtered for the double click that appends the hovered symbol.
    m_enlarged->installEventFilter(this);

    // Moving onto any of these hides the enlarged symbol.
    for (QWidget *w :
         std::initializer_list<QWidget *>{this, insert, copy, close, m_insert, label, message, m_status}) {
        // Mouse tracking delivers moves without a pressed button, so the filter sees the pointer
        // leave the grid.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    connect(m_fonts, &FontListBox::aboutToDropDown, this, &SymbolDialog::fillFontList);
    // textActivated fires only when the user picks an item, not on the programmatic changes below.
    connect(m_fonts, &QComboBox::textActivated, this, &SymbolDialog::chooseFont);
    connect(m_scroll, &QScrollBar::valueChanged, this, &SymbolDialog::scrollTo);
    connect(insert, &QPushButton::clicked, this, &SymbolDialog::insertIntoDocument);
    connect(copy, &QPushButton::clicked, this, &SymbolDialog::copyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Loading: the grid in the document's base font, the scroll range for the whole set.
    const QString documentFont = m_target ? m_target->document()->defaultFont().family() : font().family();
    setWindowTitle(CaptionStart + documentFont);
    message->setText(QStringLiteral("Symbols contained in: "));
    m_cellFont = documentFont;
    m_enlarged->setFont(fontOf(documentFont, EnlargedPointSize));
    // Zero so that the first fill records the number of cells per row, which scrollTo() multiplies
    // later.
    m_rowLength = 0;
    const int scrollRows = fillSymbols(0);
    // setRange can emit valueChanged when it clamps the current value; the flag keeps scrollTo()
    // from rebuilding the grid for that.
    m_settingRange = true;
    m_scroll->setRange(0, scrollRows);
    m_settingRange = false;
    // Until the list first drops down, it holds only this one family.
    m_fonts->addItem(documentFont);
    m_fonts->setCurrentIndex(0);
    // m_cellFont already equals this family, so the cells are not refonted; the call sets the
    // title and the insert field's font.
    chooseFont(documentFont);

    centreOnScreen(this, parent);
}

QString SymbolDialog::chosenFont() const
{
    return m_cellFont;
}

int SymbolDialog::fillSymbols(int startNumber)
{
    // Hidden while the old cells are deleted and the new ones placed, and shown again once the
    // grid is complete.
    m_holder->hide();
    qDeleteAll(m_cells);
    m_cells.clear();
    m_layout.clear();
    const symbolgrid::Fill fill = symbolgrid::layout(startNumber);
    // Only the first fill, from code 33, sets the row length: cells start 295 twips apart and
    // break past 5580 twips, which gives 19 per row.
    if (m_rowLength == 0)
        m_rowLength = fill.rowLength;
    const QFont cellFont = fontOf(m_cellFont, CellPointSize);
    m_cells.reserve(fill.cells.size());
    for (const symbolgrid::Cell &cell : fill.cells) {
        // The cell shows the code page 1252 character of its code; the "code" property feeds the
        // status line.
        auto *l = new QLabel(QString(cp1252::toUnicode(uchar(cell.code))), m_holder);
        l->setObjectName(QStringLiteral("lblsymbols"));
        l->setProperty("code", cell.code);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true); // white, from the holder
        l->setFont(cellFont);
        l->setGeometry(px(cell.topLeft.x()), px(cell.topLeft.y()), px(symbolgrid::CellWidth),
                       px(symbolgrid::CellHeight));
        l->setMouseTracking(true);
        l->installEventFilter(this);
        l->show();
        m_cells.append(l);
    }
    // Kept parallel to m_cells, index for index, so that hoverCell() can place the enlarged copy.
    m_layout = fill.cells;
    // New labels stack above earlier siblings, so the enlarged copy is raised back over them.
    m_enlarged->raise();
    m_holder->show();
    return fill.scrollRows;
}

void SymbolDialog::scrollTo(int value)
{
    if (!m_settingRange) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Each step starts the grid a full row later: value 1 starts at code 52, value 3 at code
        // 90.
        fillSymbols(value * m_rowLength);
        QGuiApplication::restoreOverrideCursor();
    }
    // The enlarged copy belonged to the previous grid, so it is hidden, and focus moves into the
    // grid.
    hideEnlarged();
    m_holder->setFocus();
}

void SymbolDialog::hoverCell(int index)
{
    // value() gives nullptr for an index outside the list, such as -1.
    QLabel *cell = m_cells.value(index);
    if (!cell)
        return;
    // Centred over the cell: 675 by 720 twips over 315 by 375 puts it 180 twips left of the cell's
    // corner and 172.5 above it.
    const QRectF twips = symbolgrid::enlargedRect(m_layout.at(index).topLeft);
    m_enlarged->move(px(twips.x()), px(twips.y()));
    m_enlarged->setText(cell->text());
    m_enlarged->show();
    // Remembered for the double click on the enlarged copy, which covers the cell and takes the
    // pointer.
    m_currentCell = index;
    m_status->setText(QStringLiteral("Special Char ") + QString::number(cell->property("code").toInt()));
}

void SymbolDialog::hideEnlarged()
{
    m_enlarged->hide();
}

bool SymbolDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        // A move on a cell shows it enlarged and is consumed.
        if (auto *cell = qobject_cast<QLabel *>(watched); cell && m_cells.contains(cell)) {
            hoverCell(int(m_cells.indexOf(cell)));
            return true;
        }
        // Moves on the enlarged copy keep it up so the pointer can reach it for a double click;
        // any other watched widget hides it.
        if (watched != m_enlarged)
            hideEnlarged();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_enlarged) {
        // With no cell hovered yet, m_currentCell is -1 and nothing is appended, but the click is
        // still consumed.
        if (QLabel *cell = m_cells.value(m_currentCell))
            m_insert->setText(m_insert->text() + cell->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SymbolDialog::fillFontList()
{
    // Filled once; later drops show the same list.
    if (m_fontsListed)
        return;
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    // Removes the single document font the constructor put in.
    m_fonts->clear();
    m_fonts->addItems(families);
    QGuiApplication::restoreOverrideCursor();
    m_fontsListed = true;
    // findText gives -1 when the family is not installed, which leaves no current item.
    m_fonts->setCurrentIndex(
        m_fonts->findText(m_target ? m_target->document()->defaultFont().family() : m_cellFont));
}

void SymbolDialog::chooseFont(const QString &name)
{
    hideEnlarged();
    // Relabels every cell only when the family actually changes.
    if (name != m_cellFont) {
        m_cellFont = name;
        const QFont cellFont = fontOf(name, CellPointSize);
        for (QLabel *cell : std::as_const(m_cells))
            cell->setFont(cellFont);
    }
    if (m_enlarged->font().family() != name)
        m_enlarged->setFont(fontOf(name, EnlargedPointSize));
    setWindowTitle(CaptionStart + name);
    // Keeps the insert field's size and changes only its family, so the string shows in the chosen
    // font.
    QFont insertFont = m_insert->font();
    insertFont.setFamily(name);
    m_insert->setFont(insertFont);
}

void SymbolDialog::insertIntoDocument()
{
    // Moves focus back to the grid, off the button.
    m_holder->setFocus();
    // m_target is a QPointer: if the text control is gone, Insert only hides the enlarged copy.
    if (m_target) {
        // The selection goes first, so the caret, not the vanished text, carries the font.
        m_target->replaceSelection(QString());
        m_target->setSelectionFontFamily(m_cellFont);
        m_target->replaceSelection(m_insert->text());
    }
    // The insert string stays as it is, so Insert can be pressed again for the same text.
    hideEnlarged();
}

void SymbolDialog::copyToClipboard()
{
    QGuiApplication::clipboard()->setText(m_insert->text());
    m_holder->setFocus();
}

void SymbolDialog::reject()
{
    // QDialog::reject() is not called, so the dialog stays open: Esc only copies.
    copyToClipboard();
}

void SymbolDialog::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4) is Esc here; the program closing still closes us.
    if (event->spontaneous()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        copyToClipboard();
        return;
    }
    event->accept();
    // Calls done() directly, since reject() here means Copy and would leave the dialog open.
    done(QDialog::Rejected);
}

#include "symbol_dialog.moc"
