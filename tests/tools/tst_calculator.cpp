/*
 * Tests the calculator model and its dialog. keys() drives Calculator through press(), which turns
 * a space-separated key string into calls, and then compares the display string. Its rows fix the
 * rules: operators apply strictly left to right, positive results carry a leading space, and
 * errors show "-E-". The dialog tests click named buttons, type on the keyboard, check the key
 * grid, and check that digit keys are drawn with the display font's glyphs. main() comes from
 * QUILLORA_STANDIN_FONT_TEST_MAIN with the Symbol flavour, so the font exists before the
 * application starts, and initTestCase() still installs it.
 */
#include "fonts/display_font.h"
#include "support/glyph_check.h"
#include "support/modal_answer.h"
#include "support/standin_font.h"
#include "tools/calculator.h"
#include "tools/calculator_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Keys as the test writes them: a run of digits, ".", "pi", "+/-", "+", "-", "x", "/", "^",
// "=", "AC", separated by spaces.
void press(Calculator &calc, const QString &keys)
{
    using Op = Calculator::Operator;
    // SkipEmptyParts lets doubled spaces pass. An empty string presses nothing, which the
    // "opening" row relies on.
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (key == QLatin1String("."))
            calc.point();
        else if (key == QLatin1String("pi"))
            calc.pi();
        else if (key == QLatin1String("+/-"))
            calc.changeSign();
        else if (key == QLatin1String("+"))
            calc.op(Op::Add);
        else if (key == QLatin1String("-"))
            calc.op(Op::Subtract);
        else if (key == QLatin1String("x"))
            calc.op(Op::Multiply);
        else if (key == QLatin1String("/"))
            calc.op(Op::Divide);
        else if (key == QLatin1String("^"))
            calc.op(Op::Power);
        else if (key == QLatin1String("="))
            calc.equals();
        else if (key == QLatin1String("AC"))
            calc.allClear();
        else
            for (QChar d : key) {
                // Any other token must be all digits, pressed one after another, so "999" makes
                // three digit() calls. Otherwise QVERIFY2 names the token and returns from
                // press().
                QVERIFY2(d.isDigit(), qPrintable(key));
                calc.digit(d.digitValue());
            }
    }
}

} // namespace

class TestCalculator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keys_data();
    void keys();
    void dialogKeys();
    void keyboardOnlyEsc();
    void digitsInDisplayFont();
    void layout();
};

void TestCalculator::initTestCase()
{
    // The digit keys are checked against the font's glyph IDs, so the font must be installed
    // before any dialog is built.
    QCOMPARE(DisplayFont::install(), DisplayFont::Status::Installed);
}

void TestCalculator::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::newRow("opening") << ""
                             << "0";
    // Works left to right, not by precedence: 2 + 3 gives 5, then x 4 gives 20.
    QTest::newRow("left to right") << "2 + 3 x 4 ="
                                   << " 20";
    // Pressing the second operator already shows the result of 2 + 3, which is 5.
    QTest::newRow("intermediate result") << "2 + 3 x"
                                         << " 5";
    QTest::newRow("subtract below zero") << "3 - 5 ="
                                         << "-2";
    QTest::newRow("divide by zero") << "7 / 0 ="
                                    << "-E-";
    QTest::newRow("digit after error starts afresh") << "7 / 0 = 3"
                                                     << " 3";
    QTest::newRow("operator after error") << "7 / 0 = + 2 ="
                                          << " 2";
    // The second x multiplies 5 by an empty operand, which is read as 0. In the next row, the
    // second / divides by that 0 and gives -E-.
    QTest::newRow("times twice multiplies by empty") << "5 x x"
                                                     << " 0";
    QTest::newRow("divide twice divides by empty") << "5 / /"
                                                   << "-E-";
    QTest::newRow("equals normalises") << "5 ="
                                       << " 5";
    QTest::newRow("digit after equals starts anew") << "2 + 3 = 4"
                                                    << " 4";
    QTest::newRow("digit after equals then equals") << "2 + 3 = 4 ="
                                                    << " 4";
    QTest::newRow("operator after equals continues") << "2 + 3 = + 4 ="
                                                     << " 9";
    // +/- makes the second operand -3, so 5 + -3 gives 2.
    QTest::newRow("sign of second operand") << "5 + 3 +/- ="
                                            << " 2";
    QTest::newRow("sign shows negative") << "2 +/-"
                                         << "-2";
    QTest::newRow("digit after sign starts anew") << "5 + 3 +/- 7"
                                                  << " 7";
    QTest::newRow("digit after sign then equals") << "5 + 3 +/- 7 ="
                                                  << " 7";
    QTest::newRow("zero after point vanishes") << "1 . 0 5"
                                               << " 15";
    QTest::newRow("no zero before point") << "0 . 5"
                                          << " .5";
    QTest::newRow("point shown as typed") << "0 ."
                                          << " 0.";
    QTest::newRow("point alone") << "."
                                 << ".";
    QTest::newRow("second point stops the reading") << "1 . 2 . 3"
                                                    << " 1.2";
    QTest::newRow("second point shown") << "1 . 2 ."
                                        << " 1.2.";
    QTest::newRow("leading zeros vanish") << "0 0 0 7"
                                          << " 7";
    QTest::newRow("power") << "2 ^ 10 ="
                           << " 1024";
    QTest::newRow("fraction times") << "1 . 5 x 2 ="
                                    << " 3";
    // 1/3 shows fifteen threes after the point, with no zero before it.
    QTest::newRow("third") << "1 / 3 ="
                           << " .333333333333333";
    // pi shows ten significant digits and, unlike results after =, no leading space.
    QTest::newRow("pi") << "pi"
                        << "3.141592654";
    QTest::newRow("pi times two") << "pi x 2 ="
                                  << " 6.283185308";
    QTest::newRow("pi as second operand") << "2 x pi ="
                                          << " 6.283185308";
    QTest::newRow("all clear") << "5 + AC"
                               << "0";
    QTest::newRow("all clear forgets the operator") << "5 + AC 3 ="
                                                    << " 3";
    QTest::newRow("digits after equals and all clear") << "1 + 2 = AC 5 6"
                                                       << " 56";
    // All clear keeps "result shown", so the digit after a point still starts anew.
    QTest::newRow("point after equals and all clear") << "1 + 2 = AC . 5"
                                                      << " 5";
    // An operator with nothing entered empties the display, and a 5 entered after it is taken
    // alone.
    QTest::newRow("operator with nothing entered") << "+"
                                                   << "";
    QTest::newRow("operator first") << "+ 5 ="
                                    << " 5";
    QTest::newRow("15 nines") << "999999999999999"
                              << " 999999999999999";
    // Sixteen nines round to 1E+16 in the display. The next digit is appended to that text, giving
    // 1E+165, and one more gives 1E+1655, which is beyond a double's range, so reading it fails
    // with -E-.
    QTest::newRow("16 nines") << "9999999999999999"
                              << " 1E+16";
    QTest::newRow("digits join the exponent") << "9999999999999999 5"
                                              << " 1E+165";
    QTest::newRow("operand too large to read") << "9999999999999999 5 5"
                                               << "-E-";
    // 9^999 is about 10^953, which is beyond a double's range.
    QTest::newRow("result too large") << "9 ^ 999 ="
                                      << "-E-";
    // -2 to the power 0.5 has no real value, and 0 to the power -1 would divide by zero; both show
    // -E-, while 0^0 gives 1.
    QTest::newRow("fractional power of negative") << "2 +/- ^ . 5 ="
                                                  << "-E-";
    QTest::newRow("zero to a negative power") << "0 ^ 1 +/- ="
                                              << "-E-";
    QTest::newRow("zero to the zero") << "0 ^ 0 ="
                                      << " 1";
    // After an error, the second = has nothing to show, so the display is empty.
    QTest::newRow("error empties the operands") << "5 / 0 = ="
                                                << "";
    // An error keeps "result shown": the point goes to the emptied operand, and the next
    // digit starts a new calculation, dropping it.
    QTest::newRow("error keeps result shown") << "9 ^ 999 +/- +/- = . 5"
                                              << " 5";
    // Unlike the row above, the point and the digit here join into .5.
    QTest::newRow("error after operator clears result shown") << "9 ^ 999 = . 5"
                                                              << " .5";
}

void TestCalculator::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    Calculator calc;
    press(calc, keys);
    QCOMPARE(calc.display(), display);
}

void TestCalculator::dialogKeys()
{
    CalculatorDialog dialog;
    dialog.show();
    // QVERIFY2 inside the lambda returns only from the lambda, so a missing button fails the test
    // but the loop carries on.
    auto click = [&](const char *name) {
        auto *key = dialog.findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(key, name);
        QTest::mouseClick(key, Qt::LeftButton);
    };
    QCOMPARE(dialog.displayText(), QStringLiteral("0"));
    // 12 ÷ 4 = then the sign key; then 2 ^ 3 = and pi.
    for (const char *name : {"cmdNum1", "cmdNum2", "cmdOp3", "cmdNum4", "cmdPM"})
        click(name);
    QCOMPARE(dialog.displayText(), QStringLiteral(" 3"));
    click("cmdEq");
    QCOMPARE(dialog.displayText(), QStringLiteral("-3"));
    // Worked left to right: 2 ^ 3 = 8, then + 1 = 9, then - 2 = 7, then x 5 = 35, shown when cmdPM
    // evaluates.
    for (const char *name : {"cmdNum2", "cmdOp4", "cmdNum3", "cmdOp0", "cmdNum1", "cmdOp1", "cmdNum2",
                             "cmdOp2", "cmdNum5", "cmdPM"})
        click(name);
    QCOMPARE(dialog.displayText(), QStringLiteral(" 35"));
    click("cmdAC");
    QCOMPARE(dialog.displayText(), QStringLiteral("0"));
    // 0.7896 + pi gives 3.931192654, rounded to ten significant digits like pi itself, with the
    // zero before the point dropped.
    for (const char *name :
         {"cmdNum0", "cmdPt", "cmdNum7", "cmdNum8", "cmdNum9", "cmdNum6", "cmdOp0", "cmdPi", "cmdPM"})
        click(name);
    QCOMPARE(dialog.displayText(), QStringLiteral(" 3.931192654"));
}

void TestCalculator::keyboardOnlyEsc()
{
    CalculatorDialog dialog;
    // The single-shot runs once exec() has started its event loop, so the keys reach the open
    // modal dialog. "seen" keeps the display from just before Esc, and it is still 0: typed
    // characters and Return change nothing, and only Esc acts, rejecting the dialog.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClicks(&dialog, QStringLiteral("12+3="));
        QTest::keyClick(&dialog, Qt::Key_Return);
        dialog.setProperty("seen", dialog.displayText());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.property("seen").toString(), QStringLiteral("0"));
}

void TestCalculator::digitsInDisplayFont()
{
    CalculatorDialog dialog;
    // For digit d the key's byte is '0' + d, so '0' (0x30) maps to glyph 0x11 and '9' (0x39) maps
    // to glyph 0x1A, as expectedGlyph() gives for the Symbol flavour.
    const int symbolGlyphBase = 0x1F; // the stand-in's glyph for byte b is b - 0x1F
    for (int d = 0; d <= 9; ++d) {
        auto *key = dialog.findChild<QPushButton *>(QStringLiteral("cmdNum%1").arg(d));
        QVERIFY(key);
        const auto glyphs = glyphcheck::glyphIdsFor(key->text(), key->font());
        // Expects one text item holding one glyph, taken from the display font family.
        QCOMPARE(glyphs.size(), 1);
        const glyphcheck::GlyphUse expected{QString::fromLatin1(DisplayFont::Family),
                                            quint32('0' + d - symbolGlyphBase)};
        QVERIFY2(glyphs.at(0).size() == 1 && glyphs.at(0).at(0) == expected,
                 qPrintable(glyphcheck::describe(glyphs.at(0))));
    }
    auto *display = dialog.findChild<QLabel *>(QStringLiteral("txtDisp"));
    QVERIFY(display);
    QCOMPARE(display->font().family(), QString::fromLatin1(DisplayFont::Family));
    QCOMPARE(display->font().pointSizeF(), 15.75);
    QVERIFY(display->alignment() & Qt::AlignRight);
}

void TestCalculator::layout()
{
    // Key rows 7 8 9 ^ AC / 4 5 6 x ÷ / 1 2 3 + - / 0 . pi +/- =, left to right.
    CalculatorDialog dialog;
    const QStringList rows[] = {
        {"cmdNum7", "cmdNum8", "cmdNum9", "cmdOp4", "cmdAC"},
        {"cmdNum4", "cmdNum5", "cmdNum6", "cmdOp2", "cmdOp3"},
        {"cmdNum1", "cmdNum2", "cmdNum3", "cmdOp0", "cmdOp1"},
        {"cmdNum0", "cmdPt", "cmdPi", "cmdEq", "cmdPM"},
    };
    // Columns sit 40 px apart, with a gap 8 px wider before the fourth column. Rows are 40 px
    // apart, and every key is 41 by 33.
    const int lefts[] = {8, 48, 88, 136, 176};
    const int tops[] = {40, 80, 120, 160};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            auto *key = dialog.findChild<QPushButton *>(rows[r].at(c));
            QVERIFY2(key, qPrintable(rows[r].at(c)));
            QCOMPARE(key->geometry(), QRect(lefts[c], tops[r], 41, 33));
        }
    QCOMPARE(dialog.findChild<QPushButton *>("cmdEq")->text(), QStringLiteral("+ / -"));
    QCOMPARE(dialog.findChild<QPushButton *>("cmdPM")->text(), QStringLiteral("="));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Calculator"));
}

QUILLORA_STANDIN_FONT_TEST_MAIN(TestCalculator, QApplication, standin::Flavour::Symbol)
#include "tst_calculator.moc"
