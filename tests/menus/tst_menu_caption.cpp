// The caption grammar: marks, the help section, window-list entries, and captions written
// back so that they parse into the same record.
#include "document/document_menus.h"
#include "menus/menu_caption.h"

#include <QTest>

// Qt Test case for menucaption::parse, compose and displayText. Each slot ending in _data fills
// the table that QTest runs its partner slot over, one row at a time.
class TestMenuCaption : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpWithoutClosingBarFails();
    void composedCaptionParsesToTheSameRecord_data();
    void composedCaptionParsesToTheSameRecord();
    void parseKeepsTheOtherTypeBits();
    void everyCaptionOfTheDocumentMenus_data();
    void everyCaptionOfTheDocumentMenus();
};

namespace {
// Short name for the separator bit of MenuItemRecord::type, used to set that bit and check it in
// parseKeepsTheOtherTypeBits.
const quint32 Sep = MenuItemRecord::Separator;
}

// Columns: the caption to parse, the expected text and help, the mark flags, whether the record is
// a separator, and what compose writes back. Rows where composed differs from caption are the
// lossy cases: an empty help section is dropped, text before the help is lost, and a window-list
// entry gains a "*" radio mark.
void TestMenuCaption::parse_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("help");
    QTest::addColumn<bool>("hasMark");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<QString>("composed");

    QTest::newRow("plain") << "&Open ..."
                           << "&Open ..."
                           << "" << false << false << false << "&Open ...";
    QTest::newRow("check") << "#&Wordwrap"
                           << "&Wordwrap"
                           << "" << true << true << false << "#&Wordwrap";
    QTest::newRow("radio") << "*&Rulers"
                           << "&Rulers"
                           << "" << true << false << false << "*&Rulers";
    QTest::newRow("separator") << "-"
                               << ""
                               << "" << false << false << true << "-";
    QTest::newRow("titled separator") << "-Colours"
                                      << "Colours"
                                      << "" << false << false << true << "-Colours";
    // A leading "-" marks the separator, so everything after it, here a second dash, becomes the
    // title text.
    QTest::newRow("separator titled with a dash") << "--"
                                                  << "-"
                                                  << "" << false << false << true << "--";
    QTest::newRow("radio with help") << "*|Shows the rulers|&Rulers"
                                     << "&Rulers"
                                     << "Shows the rulers" << true << false << false
                                     << "*|Shows the rulers|&Rulers";
    QTest::newRow("check with help") << "#|h|&Status Bar"
                                     << "&Status Bar"
                                     << "h" << true << true << false << "#|h|&Status Bar";
    QTest::newRow("separator with help") << "-|h|Title"
                                         << "Title"
                                         << "h" << false << false << true << "-|h|Title";
    QTest::newRow("help, no mark") << "|Saves|&Save"
                                   << "&Save"
                                   << "Saves" << false << false << false << "|Saves|&Save";
    QTest::newRow("empty help is dropped") << "#||&Rulers"
                                           << "&Rulers"
                                           << "" << true << true << false << "#&Rulers";
    QTest::newRow("text before the help is lost") << "x|h|t"
                                                  << "t"
                                                  << "h" << false << false << false << "|h|t";
    QTest::newRow("bars in the text after the help") << "|h|a|b"
                                                     << "a|b"
                                                     << "h" << false << false << false << "|h|a|b";
    QTest::newRow("mark only") << "#"
                               << ""
                               << "" << true << true << false << "#";
    QTest::newRow("empty") << ""
                           << ""
                           << "" << false << false << false << "";
    QTest::newRow("shortcut after a tab") << "&Cut\tCtrl+X"
                                          << "&Cut\tCtrl+X"
                                          << "" << false << false << false << "&Cut\tCtrl+X";
    QTest::newRow("doubled ampersand") << "&Time && Date ..."
                                       << "&Time && Date ..."
                                       << "" << false << false << false << "&Time && Date ...";
    QTest::newRow("hidden item") << "!Spare"
                                 << "!Spare"
                                 << "" << false << false << false << "!Spare";
    QTest::newRow("mark inside is text") << "&Go #1"
                                         << "&Go #1"
                                         << "" << false << false << false << "&Go #1";
    // A window-list entry is "&", a digit from 1 to 9 and a space. The rows below show that "&0",
    // a missing space or a two-character caption stay plain text with no mark. An entry gets a
    // radio mark, so compose prefixes "*".
    QTest::newRow("window list entry") << "&1 C:/letters/a.rtf"
                                       << "&1 C:/letters/a.rtf"
                                       << "" << true << false << false << "*&1 C:/letters/a.rtf";
    QTest::newRow("window list entry 9") << "&9 Untitled:12"
                                         << "&9 Untitled:12"
                                         << "" << true << false << false << "*&9 Untitled:12";
    QTest::newRow("digit 0 is not an entry") << "&0 Untitled:1"
                                             << "&0 Untitled:1"
                                             << "" << false << false << false << "&0 Untitled:1";
    QTest::newRow("no space, not an entry") << "&1Untitled"
                                            << "&1Untitled"
                                            << "" << false << false << false << "&1Untitled";
    QTest::newRow("too short for an entry") << "&1"
                                            << "&1"
                                            << "" << false << false << false << "&1";
    // The entry is recognised from the whole caption, so "&1 a|h|b" keeps its mark even though
    // only "b", after the help section, survives as text.
    QTest::newRow("entry with help") << "&1 a|h|b"
                                     << "b"
                                     << "h" << true << false << false << "*|h|b";
}

void TestMenuCaption::parse()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, help);
    QFETCH(bool, hasMark);
    QFETCH(bool, checkBox);
    QFETCH(bool, separator);
    QFETCH(QString, composed);
    MenuItemRecord r;
    QVERIFY(menucaption::parse(caption, r));
    QCOMPARE(r.text, text);
    QCOMPARE(r.help, help);
    QCOMPARE(r.hasMark, hasMark);
    // checkBox is compared only when a mark is expected; for unmarked rows its value is left
    // unchecked.
    if (hasMark)
        QCOMPARE(r.checkBox, checkBox);
    QCOMPARE(r.isSeparator(), separator);
    QCOMPARE(menucaption::compose(r), composed);
    // displayText must agree with the text that parse extracts, for every row.
    QCOMPARE(menucaption::displayText(caption), text);
}

// A help section opened by "|" with no closing bar makes parse fail. The text set on the record
// beforehand must come through unchanged. displayText of "a|b", which has a single bar, returns
// the caption itself.
void TestMenuCaption::helpWithoutClosingBarFails()
{
    MenuItemRecord r;
    r.text = QStringLiteral("before");
    QVERIFY(!menucaption::parse(QStringLiteral("#|help without end &Rulers"), r));
    QCOMPARE(r.text, QStringLiteral("before"));
    QCOMPARE(menucaption::displayText(QStringLiteral("a|b")), QStringLiteral("a|b"));
}

// Round-trip inputs, including lossy ones such as "x|h|t" and "#||x". Compose need not give back
// the caption, only one that parses into an equal record.
void TestMenuCaption::composedCaptionParsesToTheSameRecord_data()
{
    QTest::addColumn<QString>("caption");
    for (const char *c : {"#&Wordwrap", "*|h|&Rulers", "-", "-Title", "-|h|", "x|h|t", "&1 a.rtf", "&2 a|h|b",
                          "#", "*", "||", "#||x", "&Cut\tCtrl+X", "!", "-!x"}) {
        QTest::newRow(c) << QString::fromLatin1(c);
    }
}

void TestMenuCaption::composedCaptionParsesToTheSameRecord()
{
    QFETCH(QString, caption);
    MenuItemRecord first;
    QVERIFY(menucaption::parse(caption, first));
    MenuItemRecord second;
    QVERIFY(menucaption::parse(menucaption::compose(first), second));
    QCOMPARE(second, first);
}

// Parse touches only the separator bit of type. The OwnerDrawn bit set beforehand survives both
// "&Open", which clears Sep, and "-", which sets it again.
void TestMenuCaption::parseKeepsTheOtherTypeBits()
{
    MenuItemRecord r;
    r.type = MenuItemRecord::OwnerDrawn | Sep;
    QVERIFY(menucaption::parse(QStringLiteral("&Open"), r));
    QCOMPARE(r.type, quint32(MenuItemRecord::OwnerDrawn));
    QVERIFY(menucaption::parse(QStringLiteral("-"), r));
    QCOMPARE(r.type, quint32(MenuItemRecord::OwnerDrawn | Sep));
}

// One row per item of documentmenus::items(), named after the item, followed by the menu titles
// listed below, each expected to carry no check box.
void TestMenuCaption::everyCaptionOfTheDocumentMenus_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checkBox"); // "#" items: the table makes them checkable
    for (const documentmenus::MenuItemDef &def : documentmenus::items()) {
        const QString caption = QString::fromLatin1(def.caption);
        // A caption starting with "#" is expected to parse as a checkable item.
        QTest::newRow(def.name) << caption << caption.startsWith(QLatin1Char('#'));
    }
    for (const char *title : {"&File", "&Edit", "&View", "&Insert", "&Format", "&Tools", "&Window", "&Help",
                              "&Toolbars", "&Encryption", "Chan&ge Case", "&Script"})
        QTest::newRow(title) << QString::fromLatin1(title) << false;
}

// Each real caption must compose back unchanged, so none may use a lossy form. It must also parse
// again to an equal record, and be neither a separator nor keep a leading "#" in its text.
void TestMenuCaption::everyCaptionOfTheDocumentMenus()
{
    QFETCH(QString, caption);
    QFETCH(bool, checkBox);
    MenuItemRecord r;
    QVERIFY(menucaption::parse(caption, r));
    QCOMPARE(menucaption::compose(r), caption);
    MenuItemRecord again;
    QVERIFY(menucaption::parse(menucaption::compose(r), again));
    QCOMPARE(again, r);
    // Combined with hasMark, since checkBox alone says nothing about an unmarked item.
    QCOMPARE(r.hasMark && r.checkBox, checkBox);
    QVERIFY(!r.isSeparator());
    QVERIFY(!r.text.startsWith(QLatin1Char('#')));
}

QTEST_MAIN(TestMenuCaption)
#include "tst_menu_caption.moc"
