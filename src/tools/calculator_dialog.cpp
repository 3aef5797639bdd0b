/*
 * Lays out the calculator as a display label above a grid of twips-sized keys. Each key press goes
 * to the Calculator model, and refresh then copies the model's display text into the label. Digit
 * keys, operator keys and the remaining keys each connect through a lambda that calls one
 * Calculator method and then refreshes, so the label only ever shows text the model produced.
 * Keyboard input is swallowed except for Escape, and the dialog centres itself each time it is
 * shown.
 */
#include "tools/calculator_dialog.h"

#include "fonts/display_font.h"
#include "tools/form_layout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Key size, the left edges of the five key columns and the top edges of the four key rows, all in
// twips. Row 0 starts at 600, below the display, which ends at 495.
constexpr int KeyWidth = 615;
constexpr int KeyHeight = 495;
constexpr int Columns[] = {120, 720, 1320, 2040, 2640};
constexpr int Rows[] = {600, 1200, 1800, 2400};

QFont fontOf(const QString &family, double points)
{
    // An empty family keeps the default application font and changes only its size.
    QFont f = family.isEmpty() ? QFont() : QFont(family);
    f.setPointSizeF(points);
    return f;
}

} // namespace

CalculatorDialog::CalculatorDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Calculator"));
    setObjectName(QStringLiteral("Calculate"));
    setFixedSize(twipsSize(3345, 2985));

    const QString display = QString::fromLatin1(DisplayFont::Family);
    const QFont digitFont = fontOf(display, 15.75);
    const QFont bigSans = fontOf({}, 12);
    const QFont smallSans = fontOf({}, 9.75);

    m_display = new QLabel(QStringLiteral("0"), this);
    m_display->setObjectName(QStringLiteral("txtDisp"));
    m_display->setGeometry(twipsRect(120, 120, 3135, 375));
    m_display->setFrameShape(QFrame::Box);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFont(digitFont);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setForegroundRole(QPalette::Text);

    // Digits 7 8 9 / 4 5 6 / 1 2 3 / 0 in the first three columns.
    for (int d = 0; d <= 9; ++d) {
        // Example: d = 5 gives row 2 − 4/3 = 1 and column 4 % 3 = 1, the middle key. d = 7 gives
        // row 0, column 0. Zero sits alone on row 3.
        const int row = d == 0 ? 3 : 2 - (d - 1) / 3;
        const int column = d == 0 ? 0 : (d - 1) % 3;
        QPushButton *key = addKey(QStringLiteral("cmdNum%1").arg(d), QString::number(d), Columns[column],
                                  Rows[row], digitFont);
        // d is captured by value, so each key keeps its own digit after the loop moves on.
        connect(key, &QPushButton::clicked, this, [this, d] {
            m_calc.digit(d);
            refresh();
        });
    }

    using Op = Calculator::Operator;
    struct OpKey
    {
        int index;
        Op op;
        const char16_t *caption;
        int column;
        int row;
        QFont font;
    };
    const OpKey ops[] = {
        {0, Op::Add, u"+", 3, 2, bigSans},      {1, Op::Subtract, u"-", 4, 2, bigSans},
        {2, Op::Multiply, u"x", 3, 1, bigSans}, {3, Op::Divide, u"\u00F7", 4, 1, bigSans},
        {4, Op::Power, u"^", 3, 0, smallSans},
    };
    for (const OpKey &k : ops) {
        // Object names number the operator keys cmdOp0 to cmdOp4 from the table's index field, not
        // from the enum value.
        QPushButton *key = addKey(QStringLiteral("cmdOp%1").arg(k.index), QString::fromUtf16(k.caption),
                                  Columns[k.column], Rows[k.row], k.font);
        const Op op = k.op;
        connect(key, &QPushButton::clicked, this, [this, op] {
            m_calc.op(op);
            refresh();
        });
    }

    // Binds a key to a Calculator member taking no arguments, through a member-function pointer,
    // using the same press-then-refresh pattern as the digit and operator keys.
    auto wire = [this](QPushButton *key, void (Calculator::*press)()) {
        connect(key, &QPushButton::clicked, this, [this, press] {
            (m_calc.*press)();
            refresh();
        });
    };
    wire(addKey(QStringLiteral("cmdAC"), QStringLiteral("AC"), Columns[4], Rows[0], smallSans),
         &Calculator::allClear);
    wire(addKey(QStringLiteral("cmdPt"), QStringLiteral("."), Columns[1], Rows[3], fontOf({}, 13.5)),
         &Calculator::point);
    wire(addKey(QStringLiteral("cmdPi"), QStringLiteral("\u03C0"), Columns[2], Rows[3], bigSans),
         &Calculator::pi);
    wire(addKey(QStringLiteral("cmdEq"), QStringLiteral("+ / -"), Columns[3], Rows[3], bigSans),
         &Calculator::changeSign);
    wire(addKey(QStringLiteral("cmdPM"), QStringLiteral("="), Columns[4], Rows[3], bigSans),
         &Calculator::equals);
}

QPushButton *CalculatorDialog::addKey(const QString &name, const QString &caption, int left, int top,
                                      const QFont &font)
{
    auto *key = new QPushButton(caption, this);
    key->setObjectName(name);
    key->setGeometry(twipsRect(left, top, KeyWidth, KeyHeight));
    key->setFont(font);
    // No key becomes the default button, so Enter never presses a key.
    key->setAutoDefault(false);
    return key;
}

QString CalculatorDialog::displayText() const
{
    return m_display->text();
}

void CalculatorDialog::refresh()
{
    m_display->setText(m_calc.display());
}

void CalculatorDialog::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event stops QDialog's own key handling, so Enter cannot accept the dialog.
    // Only Escape reaches reject.
    if (event->key() == Qt::Key_Escape)
        reject();
    else
        event->accept(); // typed digits and Enter do nothing
}

void CalculatorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs on every show, after the base class has handled the event.
    centreOnScreen(this);
}
