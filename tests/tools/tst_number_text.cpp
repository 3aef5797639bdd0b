/*
 * Tests the numbertext helpers through QTest data tables: lenientValue and strictValue turn text
 * into a Reading with a value and a status, numberText turns a double into display text, and
 * roundHalfEven turns a double into an optional int. Each *_data slot adds the columns and rows,
 * and the slot of the same name fetches one row at a time and compares. For the two readers the
 * status is always compared, but the value only when the expected status is Ok, so the value
 * column of error rows is never looked at.
 */
#include "tools/number_text.h"

#include <QTest>
#include <cmath>

using numbertext::Reading;

// Registering the enum with the meta-type system is what lets it be a QTest::addColumn type and a
// QFETCH target.
Q_DECLARE_METATYPE(Reading::Status)

class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void lenient_data();
    void lenient();
    void strict_data();
    void strict();
    void text_data();
    void text();
    void roundHalfEven_data();
    void roundHalfEven();
};

// Lenient reading never fails on junk. Spaces, tabs and line feeds are skipped anywhere, and
// reading stops at the first character that cannot continue the number. Whatever was read so far
// is the value, or 0 if no digit was read. Only a result outside the double range gives Overflow.
void TestNumberText::lenient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<Reading::Status>("status");
    const auto ok = Reading::Ok;
    QTest::newRow("empty") << "" << 0.0 << ok;
    QTest::newRow("no number") << "abc" << 0.0 << ok;
    QTest::newRow("leading number") << "12abc" << 12.0 << ok;
    QTest::newRow("spaces anywhere") << " 1 2 3 " << 123.0 << ok;
    QTest::newRow("tabs and line feeds") << "1\t2\n3" << 123.0 << ok;
    // A carriage return is not skipped like tab or line feed, so it ends the number after "1".
    QTest::newRow("carriage return stops") << "1\r2" << 1.0 << ok;
    QTest::newRow("minus") << "-5" << -5.0 << ok;
    QTest::newRow("minus then space") << "- 5" << -5.0 << ok;
    QTest::newRow("plus") << "+5" << 5.0 << ok;
    // The second sign cannot follow a sign, so reading stops before any digit and the value is 0.
    QTest::newRow("two signs") << "--5" << 0.0 << ok;
    QTest::newRow("fraction") << "3.75" << 3.75 << ok;
    QTest::newRow("no leading zero") << ".5" << 0.5 << ok;
    QTest::newRow("negative fraction") << "-.5" << -0.5 << ok;
    QTest::newRow("trailing point") << "5." << 5.0 << ok;
    QTest::newRow("second point stops") << "1.2.3" << 1.2 << ok;
    // Only '.' is a decimal point, so the comma ends the number.
    QTest::newRow("comma is no point") << "1,5" << 1.0 << ok;
    QTest::newRow("exponent") << "1E3" << 1000.0 << ok;
    QTest::newRow("small e") << "1e3" << 1000.0 << ok;
    QTest::newRow("negative exponent") << "2.5E-2" << 0.025 << ok;
    QTest::newRow("exponent then junk") << "1E+2x" << 100.0 << ok;
    // An exponent letter, or letter and sign, with no digits after it is dropped, and the mantissa
    // stands.
    QTest::newRow("exponent without digits") << "1E" << 1.0 << ok;
    QTest::newRow("exponent sign without digits") << "1E+" << 1.0 << ok;
    // Spaces are skipped inside the exponent too, so this reads as 1E2.
    QTest::newRow("spaced exponent") << "1 E 2" << 100.0 << ok;
    QTest::newRow("hex") << "&HFF" << 255.0 << ok;
    QTest::newRow("hex small letters") << "&hff" << 255.0 << ok;
    QTest::newRow("hex with spaces") << "&H 1 F" << 31.0 << ok;
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0 << ok;
    QTest::newRow("hex without digits") << "&HG" << 0.0 << ok;
    QTest::newRow("hex 16-bit top") << "&H7FFF" << 32767.0 << ok;
    // Up to four hex digits are taken as a signed 16-bit value: FFFF is 65535, and 65535 - 65536 =
    // -1, and 8000 gives 32768 - 65536 = -32768.
    QTest::newRow("hex 16-bit sign") << "&HFFFF" << -1.0 << ok;
    QTest::newRow("hex 16-bit minimum") << "&H8000" << -32768.0 << ok;
    // Five digits no longer fit 16 bits, so the value stays positive.
    QTest::newRow("hex five digits") << "&H10000" << 65536.0 << ok;
    // With eight digits the 32-bit sign applies: 4294967295 - 4294967296 = -1.
    QTest::newRow("hex 32-bit sign") << "&HFFFFFFFF" << -1.0 << ok;
    // Underflow is not an error: a result too small for a double reads as 0 with status Ok.
    QTest::newRow("underflow is zero") << "1E-400" << 0.0 << ok;
    // 400 zeros after the point and then a 1 is 1E-401, which also underflows to 0.
    QTest::newRow("long fraction underflows") << "0." + QString(400, u'0') + "1" << 0.0 << ok;
    QTest::newRow("exponent too large") << "1E400" << 0.0 << Reading::Overflow;
    // 400 nines is about 1E400, past the largest double, so it overflows like an explicit
    // exponent.
    QTest::newRow("too many digits") << QString(400, u'9') << 0.0 << Reading::Overflow;
    // Nine hex digits are more than 32 bits and give Overflow, not a wrapped value.
    QTest::newRow("hex too long") << "&H123456789" << 0.0 << Reading::Overflow;
}

void TestNumberText::lenient()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(Reading::Status, status);
    const Reading r = numbertext::lenientValue(text);
    QCOMPARE(r.status, status);
    if (status == Reading::Ok)
        QCOMPARE(r.value, value);
}

// Strict reading accepts the same number forms, but only if the whole text is one number with
// spaces at most around it. Anything else, including no digits at all, is NotANumber, and a value
// outside the double range is still reported as Overflow.
void TestNumberText::strict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<Reading::Status>("status");
    const auto ok = Reading::Ok;
    const auto nan = Reading::NotANumber;
    QTest::newRow("integer") << "5" << 5.0 << ok;
    QTest::newRow("spaces around") << "  5 " << 5.0 << ok;
    QTest::newRow("fraction") << "2.5" << 2.5 << ok;
    QTest::newRow("negative") << "-3" << -3.0 << ok;
    QTest::newRow("exponent") << "1E2" << 100.0 << ok;
    QTest::newRow("hex") << "&H10" << 16.0 << ok;
    QTest::newRow("empty") << "" << 0.0 << nan;
    QTest::newRow("only spaces") << "   " << 0.0 << nan;
    QTest::newRow("letters") << "abc" << 0.0 << nan;
    QTest::newRow("number then letter") << "5a" << 0.0 << nan;
    // A space inside the number is skipped by the lenient reader, but here it makes the text not a
    // number.
    QTest::newRow("space inside") << "1 2" << 0.0 << nan;
    QTest::newRow("point alone") << "." << 0.0 << nan;
    QTest::newRow("sign alone") << "-" << 0.0 << nan;
    // The lenient reader gives 1 for the same text, and here it is rejected.
    QTest::newRow("exponent without digits") << "1E" << 0.0 << nan;
    QTest::newRow("hex without digits") << "&H" << 0.0 << nan;
    QTest::newRow("too large") << "1E400" << 0.0 << Reading::Overflow;
}

void TestNumberText::strict()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(Reading::Status, status);
    const Reading r = numbertext::strictValue(text);
    QCOMPARE(r.status, status);
    if (status == Reading::Ok)
        QCOMPARE(r.value, value);
}

// Display format: a leading space for zero and positive values, '-' for negatives, and -0 shown as
// " 0". There is no zero before the point and at most 15 significant digits. Plain notation is
// used from .0001 up to 999999999999999, and exponent form elsewhere, with a sign and at least two
// exponent digits.
void TestNumberText::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("positive") << 5.0 << " 5";
    QTest::newRow("negative") << -5.0 << "-5";
    QTest::newRow("half") << 0.5 << " .5";
    QTest::newRow("negative half") << -0.5 << "-.5";
    QTest::newRow("mixed") << 1.5 << " 1.5";
    QTest::newRow("power of two") << 1024.0 << " 1024";
    QTest::newRow("15 digits") << 123456789012345.0 << " 123456789012345";
    QTest::newRow("largest plain") << 999999999999999.0 << " 999999999999999";
    // 1E15 needs 16 digits written out, one more than the plain limit, so exponent form takes
    // over.
    QTest::newRow("1E+15") << 1e15 << " 1E+15";
    // 1234567890123456 rounded to 15 significant digits is 1.23456789012346, shown with E+15.
    QTest::newRow("16 digits rounded") << 1234567890123456.0 << " 1.23456789012346E+15";
    QTest::newRow("1E+16") << 1e16 << " 1E+16";
    QTest::newRow("smallest plain") << 0.0001 << " .0001";
    QTest::newRow("1E-05") << 0.00001 << " 1E-05";
    QTest::newRow("plain small fraction") << 0.000123 << " .000123";
    QTest::newRow("small with digits") << 0.0000123 << " 1.23E-05";
    QTest::newRow("third") << 1.0 / 3 << " .333333333333333";
    QTest::newRow("two thirds rounds") << 2.0 / 3 << " .666666666666667";
    // 0.1 + 0.2 is 0.30000000000000004 as a double, and rounding to 15 digits leaves .3.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << " .3";
    QTest::newRow("three-digit exponent") << 1e100 << " 1E+100";
    QTest::newRow("negative small") << -1.5e-7 << "-1.5E-07";
    QTest::newRow("pi") << 3.141592654 << " 3.141592654";
    // DBL_MAX rounded to 15 significant digits keeps a three-digit exponent.
    QTest::newRow("largest double") << 1.7976931348623157e308 << " 1.79769313486232E+308";
}

void TestNumberText::text()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The comparison is exact, so the leading space of non-negative values is part of what is
    // checked.
    QCOMPARE(numbertext::numberText(value), text);
}

// Ties round to the even neighbour, so 0.5 gives 0, 1.5 and 2.5 give 2, and -1.5 gives -2. The
// rounded result must fit in a 32-bit int, or there is no value.
void TestNumberText::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << true << 0;
    QTest::newRow("1.5") << 1.5 << true << 2;
    QTest::newRow("2.5") << 2.5 << true << 2;
    QTest::newRow("-0.5") << -0.5 << true << 0;
    QTest::newRow("-1.5") << -1.5 << true << -2;
    QTest::newRow("below half") << 2.4 << true << 2;
    QTest::newRow("above half") << 2.6 << true << 3;
    QTest::newRow("largest") << 2147483647.0 << true << 2147483647;
    // -2147483648 written as an int literal would negate 2147483648, which is too large for int,
    // so the value is built from a long long and converted.
    QTest::newRow("smallest") << -2147483648.0 << true << int(-2147483648LL);
    // 2147483647.5 is a tie and goes to the even 2147483648, one past INT_MAX, so it does not fit.
    QTest::newRow("half past largest") << 2147483647.5 << false << 0;
    QTest::newRow("past largest") << 2147483648.0 << false << 0;
    QTest::newRow("past smallest") << -2147483649.0 << false << 0;
    // HUGE_VAL is positive infinity on IEEE doubles, and it never fits an int.
    QTest::newRow("infinite") << HUGE_VAL << false << 0;
}

void TestNumberText::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, rounded);
    const std::optional<int> r = numbertext::roundHalfEven(value);
    QCOMPARE(r.has_value(), fits);
    // The int is only dereferenced when a value was expected, because has_value() was already
    // compared.
    if (fits)
        QCOMPARE(*r, rounded);
}

// The functions under test need no QApplication, so the app-less main is enough.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
