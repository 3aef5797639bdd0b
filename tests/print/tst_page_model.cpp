// The page model's rules: paper names, placeholders, the framed text, the margin limit, the
// reading of margin boxes and the page setup thumbnail.

#include "print/page_model.h"
#include "print/page_settings.h"

#include <QtTest>

using namespace pagemodel;

class TestPageModel : public QObject
{
    Q_OBJECT

private slots:
    void paperNames_data();
    void paperNames();
    void fileNames_data();
    void fileNames();
    void placeholders_data();
    void placeholders();
    void dateAndTimeAreReadForEachPlaceholder();
    void monthFollowsTheLocale();
    void framedText_data();
    void framedText();
    void millimetresAndTwips_data();
    void millimetresAndTwips();
    void marginLimit_data();
    void marginLimit();
    void readingMarginBoxes_data();
    void readingMarginBoxes();
    void thumbnail_data();
    void thumbnail();
    void thumbnailWithoutPrinter();
    void marginsResetKeepsHeaderAndFooter();
};

// Names are compared exactly, spacing and decimal comma included. The rows at 42 and 49 mark the
// ends of one span named "Unknown format", and 54, 63, 66, 100, 255 and 264 give that name too.
// Codes with no entry, such as 0, -3, 52 and 268, come back as the number itself.
void TestPageModel::paperNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Letter, 8 1/2 x 11 in.";
    QTest::newRow("9") << 9 << "A4, 210 x 297 mm";
    QTest::newRow("12") << 12 << "B4, 250 x 354 mm";
    QTest::newRow("35") << 35 << "Envelope B6, 176 x 125 mm";
    QTest::newRow("41") << 41 << "German Legal Fanfold, 8 1/2 x 13 in.";
    QTest::newRow("42 range start") << 42 << "Unknown format";
    QTest::newRow("49 range end") << 49 << "Unknown format";
    QTest::newRow("50") << 50 << "Letter Extra";
    QTest::newRow("52 not listed") << 52 << "52";
    QTest::newRow("53") << 53 << "A4 Extra";
    QTest::newRow("54") << 54 << "Unknown format";
    QTest::newRow("63") << 63 << "Unknown format";
    QTest::newRow("64") << 64 << "A5 Extra";
    QTest::newRow("65") << 65 << "B5 Extra";
    QTest::newRow("66") << 66 << "Unknown format";
    QTest::newRow("100") << 100 << "Unknown format";
    QTest::newRow("255") << 255 << "Unknown format";
    QTest::newRow("256") << 256 << "User-defined";
    QTest::newRow("258 double space") << 258 << "Foolscap, 203 x  330 mm";
    QTest::newRow("259 decimal comma") << 259 << "Legal Small, 8,5 x 13 in.";
    QTest::newRow("261") << 261 << "A5 Tranverse";
    QTest::newRow("264") << 264 << "Unknown format";
    QTest::newRow("265") << 265 << "A4 Tranverse";
    QTest::newRow("267") << 267 << "Large";
    QTest::newRow("268") << 268 << "268";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("negative") << -3 << "-3";
}

void TestPageModel::paperNames()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(paperSizeName(code), name);
}

// fileNameOf keeps what follows the last slash, so a trailing slash gives an empty name. Text with
// no slash, like a new document's caption, comes back whole.
void TestPageModel::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << "/home/rina/Docs/Letter.rtf"
                          << "Letter.rtf";
    QTest::newRow("folder") << "/home/rina/Docs/"
                            << "";
    QTest::newRow("untitled") << "Untitled:1"
                              << "Untitled:1";
    QTest::newRow("root file") << "/a.rtf"
                               << "a.rtf";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPageModel::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(fileNameOf(path), name);
}

namespace {

// A fixed moment makes the date and time placeholders expand to known text.
const QDateTime Fixed(QDate(2026, 3, 7), QTime(9, 5, 41));

// Pins the locale to US English and the clock to Fixed, so only the text and the caption vary
// between rows.
QString expand(const QString &text, const QString &caption)
{
    return expandHeaderFooter(text, caption, QLocale(QLocale::English, QLocale::UnitedStates),
                              [] { return Fixed; });
}

} // namespace

// ^N and ^n give the caption's file name and ^P and ^p the whole caption. ^D and ^d give the date
// as a two-digit day, full month name and year; ^T and ^t give 24-hour hours and minutes. Any
// other caret sequence stays as written, and each placeholder is replaced wherever it occurs.
void TestPageModel::placeholders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("name") << "^N - page"
                          << "/home/rina/Docs/Letter.rtf"
                          << "Letter.rtf - page";
    QTest::newRow("name of a new document") << "^N - page"
                                            << "Untitled:2"
                                            << "Untitled:2 - page";
    QTest::newRow("lower-case name") << "^n"
                                     << "/d/x.rtf"
                                     << "x.rtf";
    QTest::newRow("path both cases") << "^P|^p"
                                     << "/d/x.rtf"
                                     << "/d/x.rtf|/d/x.rtf";
    QTest::newRow("every occurrence") << "^N ^N"
                                      << "/d/x.rtf"
                                      << "x.rtf x.rtf";
    QTest::newRow("date") << "^D"
                          << "Untitled:1"
                          << "07 March 2026";
    QTest::newRow("time") << "at ^T/^t"
                          << "Untitled:1"
                          << "at 09:05/09:05";
    QTest::newRow("lower-case date") << "^d"
                                     << "Untitled:1"
                                     << "07 March 2026";
    QTest::newRow("other caret") << "^x ^ ^^"
                                 << "Untitled:1"
                                 << "^x ^ ^^";
    // The name is put in before the date is looked for.
    QTest::newRow("date inside the name") << "^N"
                                          << "/tmp/^D.rtf"
                                          << "07 March 2026.rtf";
    QTest::newRow("no placeholders") << "Chapter one"
                                     << "/d/x.rtf"
                                     << "Chapter one";
    QTest::newRow("empty") << ""
                           << "/d/x.rtf"
                           << "";
}

void TestPageModel::placeholders()
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, expanded);
    QCOMPARE(expand(text, caption), expanded);
}

void TestPageModel::dateAndTimeAreReadForEachPlaceholder()
{
    // A clock a day and a minute later at every reading.
    int calls = 0;
    auto clock = [&calls] {
        const int k = calls++;
        // Reading k adds k days and k minutes to 23:57. The ^T reading (k = 2) shows 23:59, the ^t
        // reading (k = 3) wraps to 00:00, and ^D and ^d show consecutive days.
        return QDateTime(QDate(2026, 12, 30), QTime(23, 57)).addDays(k).addSecs(60 * k);
    };
    const QString out = expandHeaderFooter(QStringLiteral("^D|^d|^T|^t"), QStringLiteral("Untitled:1"),
                                           QLocale(QLocale::English), clock);
    // This text comes out only if the clock is read once per placeholder, in the order ^D, ^d, ^T,
    // ^t.
    QCOMPARE(out, QStringLiteral("30 December 2026|31 December 2026|23:59|00:00"));
}

// A German locale gives a German month name in the same day, month, year order. The empty caption
// does not matter, since ^D does not use it.
void TestPageModel::monthFollowsTheLocale()
{
    const QString out = expandHeaderFooter(QStringLiteral("^D"), QString(),
                                           QLocale(QLocale::German, QLocale::Germany), [] { return Fixed; });
    QCOMPARE(out, QStringLiteral("07 M\u00e4rz 2026"));
}

// framedText puts an empty line, two CR LF pairs, between header and text and between text and
// footer. Both separators stay even when a part is empty.
void TestPageModel::framedText_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("framed");
    QTest::newRow("empty header and footer") << ""
                                             << "abc"
                                             << ""
                                             << "\r\n\r\nabc\r\n\r\n";
    QTest::newRow("both") << "H"
                          << "a\r\nb"
                          << "F"
                          << "H\r\n\r\na\r\nb\r\n\r\nF";
    QTest::newRow("empty document") << "H"
                                    << ""
                                    << ""
                                    << "H\r\n\r\n\r\n\r\n";
}

void TestPageModel::framedText()
{
    QFETCH(QString, header);
    QFETCH(QString, text);
    QFETCH(QString, footer);
    QFETCH(QString, framed);
    QCOMPARE(pagemodel::framedText(header, text, footer), framed);
}

// The rows fit 57 twips per millimetre, rounded to nearest. 598 twips is 10.49 mm and gives 10,
// 599 is 10.51 and gives 11, and A4's 11906 twips give 209.
void TestPageModel::millimetresAndTwips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("millimetres");
    QTest::newRow("A4 width") << 11906 << 209;
    QTest::newRow("A4 height") << 16838 << 295;
    QTest::newRow("Letter width") << 12240 << 215;
    QTest::newRow("just below a half") << 57 * 10 + 28 << 10;
    QTest::newRow("just above a half") << 57 * 10 + 29 << 11;
    QTest::newRow("zero") << 0 << 0;
}

void TestPageModel::millimetresAndTwips()
{
    QFETCH(int, twips);
    QFETCH(int, millimetres);
    QCOMPARE(millimetresFromTwips(twips), millimetres);
    // The reverse uses the same rate: 25 mm times 57 is 1425 twips.
    QCOMPARE(twipsFromMillimetres(25), 1425);
}

// The limit is 70% of the dimension rounded half to even, then halved, so it can end in .5. A4's
// 209 gives 146.3, so 146 and a limit of 73; Letter's 216 gives 151.2, so 151 and 75.5. A margin
// is over only when above the limit, so 73 on A4 and 75 on Letter pass.
void TestPageModel::marginLimit_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QString>("message"); // empty: within the limit
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<int>("stored");
    const QString width = QStringLiteral(" margin bigger than 35% of page width or overlapping! Adjusting.");
    const QString height = QStringLiteral(
        " margin bigger than 35% of page height or overlapping! Adjusting.");
    QTest::newRow("A4 left at the limit") << int(Margin::Left) << 73 << 209 << ""
                                          << "" << 0;
    QTest::newRow("A4 left over") << int(Margin::Left) << 74 << 209 << "Left" + width << "73" << 73;
    QTest::newRow("A4 left typed 80") << int(Margin::Left) << 80 << 209 << "Left" + width << "73" << 73;
    QTest::newRow("Letter left half") << int(Margin::Left) << 76 << 216 << "Left" + width << "75.5" << 76;
    QTest::newRow("Letter left 75 fits") << int(Margin::Left) << 75 << 216 << ""
                                         << "" << 0;
    QTest::newRow("right") << int(Margin::Right) << 100 << 209 << "Right" + width << "73" << 73;
    // Top and bottom are checked against the height passed in, so a top of 80 fits 295 mm but not
    // 209 mm.
    QTest::newRow("top in portrait") << int(Margin::Top) << 80 << 295 << ""
                                     << "" << 0;
    QTest::newRow("top in landscape") << int(Margin::Top) << 80 << 209 << "Top" + height << "73" << 73;
    // 295 mm gives 206.5, which rounds to the even 206, and halving gives 103.
    QTest::newRow("bottom") << int(Margin::Bottom) << 104 << 295 << "Bottom" + height << "103" << 103;
    // 5 x 70 / 100 = 3.5 goes to 4, 15 x 70 / 100 = 10.5 to 10.
    QTest::newRow("half up to even") << int(Margin::Left) << 3 << 5 << "Left" + width << "2" << 2;
    QTest::newRow("half down to even") << int(Margin::Top) << 6 << 15 << "Top" + height << "5" << 5;
    QTest::newRow("zero") << int(Margin::Left) << 0 << 209 << ""
                          << "" << 0;
}

void TestPageModel::marginLimit()
{
    QFETCH(int, margin);
    QFETCH(int, value);
    QFETCH(int, dimension);
    QFETCH(QString, message);
    QFETCH(QString, corrected);
    QFETCH(int, stored);
    // When exceeded, the message starts with the margin's name and the corrected text is the limit
    // written out. Storing that text gives the whole number kept in the settings, 76 for "75.5".
    const MarginLimit limit = checkMarginLimit(Margin(margin), value, dimension);
    QCOMPARE(limit.exceeded, !message.isEmpty());
    QCOMPARE(limit.message, message);
    QCOMPARE(limit.correctedText, corrected);
    if (limit.exceeded)
        QCOMPARE(storedMargin(limit.correctedText), stored);
}

// marginValue reads the leading digits and drops the rest, any fraction included. storedMargin
// rounds a half to even, 75.5 to 76 and 74.5 to 74. Text without leading digits gives 0, and a
// longer number is capped at 32767, the largest 16-bit signed value.
void TestPageModel::readingMarginBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("digits") << "25" << 25 << 25;
    QTest::newRow("corrected half to even up") << "75.5" << 75 << 76;
    QTest::newRow("corrected half to even down") << "74.5" << 74 << 74;
    QTest::newRow("leading zeros") << "007" << 7 << 7;
    QTest::newRow("pasted junk after") << "12abc" << 12 << 12;
    QTest::newRow("no number") << "abc" << 0 << 0;
    QTest::newRow("too long") << "99999999999999" << 32767 << 32767;
}

void TestPageModel::readingMarginBoxes()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, stored);
    QCOMPARE(marginValue(text), value);
    QCOMPARE(storedMargin(text), stored);
}

// Each margin becomes a whole percentage of the 209 by 295 mm paper, taken of the thumbnail's
// side. With A4 defaults, 25/209 is 11.96%, so 12% of 1335 gives 160.2 across, and 25/295 is
// 8.47%, so 8% of 1935 gives 154.8 down. The width is 1335 less twice 160.2, which is 1014.6.
void TestPageModel::thumbnail_data()
{
    QTest::addColumn<QSizeF>("thumb");
    QTest::addColumn<QList<int>>("margins"); // left, right, top, bottom
    QTest::addColumn<QRectF>("area");
    const QSizeF portrait(1335, 1935);
    // 25 mm on 209 x 295: 12% across, 8% down.
    QTest::newRow("A4 defaults") << portrait << QList<int>{25, 25, 25, 25}
                                 << QRectF(160.2, 154.8, 1014.6, 1625.4);
    // 8/209 is 3.83%, which rounds to 4%, and 4% of 1335 is 53.4.
    QTest::newRow("left 8 mm is 4%") << portrait << QList<int>{8, 25, 25, 25}
                                     << QRectF(53.4, 154.8, 1121.4, 1625.4);
    QTest::newRow("no margins") << portrait << QList<int>{0, 0, 0, 0} << QRectF(0, 0, 1335, 1935);
    // 150/209 rounds to 72%, so the left edge is at 961.2. The two side margins together pass the
    // full width, and the width is held at zero.
    QTest::newRow("margins overlap") << portrait << QList<int>{150, 150, 25, 25}
                                     << QRectF(961.2, 154.8, 0, 1625.4);
    // Margins far larger than the paper put the rectangle at the thumbnail's far corner, with no
    // size.
    QTest::newRow("up-down maximum") << portrait << QList<int>{999, 0, 999, 0} << QRectF(1335, 1935, 0, 0);
    // The percentages still come from the 209 by 295 paper, so a landscape thumbnail gets 12% of
    // 1935 and 8% of 1335.
    QTest::newRow("landscape thumbnail")
        << QSizeF(1935, 1335) << QList<int>{25, 25, 25, 25} << QRectF(232.2, 106.8, 1470.6, 1121.4);
}

void TestPageModel::thumbnail()
{
    QFETCH(QSizeF, thumb);
    QFETCH(QList<int>, margins);
    QFETCH(QRectF, area);
    const std::optional<QRectF> got = thumbnailTextArea(thumb, margins[0], margins[1], margins[2], margins[3],
                                                        209, 295);
    QVERIFY(got);
    // The areas are fractional, so each side is compared within 1e-6 rather than exactly.
    QVERIFY2(std::abs(got->x() - area.x()) < 1e-6 && std::abs(got->y() - area.y()) < 1e-6
                 && std::abs(got->width() - area.width()) < 1e-6
                 && std::abs(got->height() - area.height()) < 1e-6,
             qPrintable(QStringLiteral("got %1,%2 %3x%4")
                            .arg(got->x())
                            .arg(got->y())
                            .arg(got->width())
                            .arg(got->height())));
}

void TestPageModel::thumbnailWithoutPrinter()
{
    // A zero paper size gives no area at all.
    QVERIFY(!thumbnailTextArea(QSizeF(1335, 1935), 25, 25, 25, 25, 0, 0));
}

// Resetting sets all four margins to 25 mm and leaves the header and footer text as they were.
void TestPageModel::marginsResetKeepsHeaderAndFooter()
{
    PageSettings s;
    s.leftMargin = 10;
    s.rightMargin = 11;
    s.topMargin = 12;
    s.bottomMargin = 13;
    s.pageHeader = QStringLiteral("^N");
    s.pageFooter = QStringLiteral("^D");
    s.resetMargins();
    QCOMPARE(QList<int>({s.leftMargin, s.rightMargin, s.topMargin, s.bottomMargin}),
             QList<int>({25, 25, 25, 25}));
    QCOMPARE(s.pageHeader, QStringLiteral("^N"));
    QCOMPARE(s.pageFooter, QStringLiteral("^D"));
}

QTEST_GUILESS_MAIN(TestPageModel)
#include "tst_page_model.moc"
