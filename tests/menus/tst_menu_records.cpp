// Item records, the state of a served window, menu images and the navigation rules.
#include "menus/menu_help.h"
#include "menus/menu_images.h"
#include "menus/menu_item_record.h"
#include "menus/menu_navigation.h"
#include "menus/menu_window_state.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTest>

// Each slot builds its own store, window state or image list, so no state carries from one slot to
// the next; the menunav slots call free functions and need no window at all.
class TestMenuRecords : public QObject
{
    Q_OBJECT
private slots:
    void newRecordHasTheDefaults();
    void storeKeysAndPositions();
    void removedKeyGivesNoRecord();
    void menuHeadsKeepEachMenuOnceWithAnEmptyLastSlot();
    void destroyedMenuLeavesAnEmptySlot();
    void windowStateDefaults();
    // QTest pairs each slot with the _data slot of the same name and runs the slot once per row
    // added there, so column names and types must match the QFETCH lines.
    void fontSizeFollowsTheScreen_data();
    void fontSizeFollowsTheScreen();
    void missingFaceFallsBackToTheSystemMenuFont();
    void noFaceTakesTheWindowFont();
    void separatorFontLinesFitElevenPixels();
    void helpSourceDeliversTheThreeValues();
    void menuImagesMatchByTagPrefix_data();
    void menuImagesMatchByTagPrefix();
    void frameImagesCarryTheirTags();
    void menuCharacters_data();
    void menuCharacters();
    void hotTracking_data();
    void hotTracking();
};

// Zero here is the store's own default image index; the install tests expect -1 on converted
// titles, so that value comes from the conversion, not from add.
void TestMenuRecords::newRecordHasTheDefaults()
{
    MenuItemRecords store;
    // add returns a pointer to the new record, so the test checks it is not null before reading
    // its fields.
    MenuItemRecord *r = store.add(QStringLiteral("1"));
    QVERIFY(r);
    QCOMPARE(r->text, QString());
    QCOMPARE(r->type, 0u);
    QCOMPARE(r->imageIndex, qint16(0));
    QVERIFY(!r->onMenuBar && !r->checkBox && !r->hasMark && !r->opensSubmenu);
    QCOMPARE(r->help, QString());
}

// Keys are decimal strings: "1" on an empty store and "3" after records "1" and "2" were added.
void TestMenuRecords::storeKeysAndPositions()
{
    MenuItemRecords store;
    QCOMPARE(store.nextKey(), QStringLiteral("1"));
    MenuItemRecord *a = store.add(store.nextKey());
    MenuItemRecord *b = store.add(store.nextKey());
    a->text = QStringLiteral("&Cut");
    QCOMPARE(store.count(), 2);
    QCOMPARE(store.nextKey(), QStringLiteral("3"));
    // A key that is present cannot be added again; the first record stays.
    QCOMPARE(store.add(QStringLiteral("1")), nullptr);
    QCOMPARE(store.item(QStringLiteral("1"))->text, QStringLiteral("&Cut"));
    QCOMPARE(store.item(QStringLiteral("2")), b);
    // Positions are 1-based and follow the order of adding: 1 and 2 give a and b, while 0 and one
    // past the count give null.
    QCOMPARE(store.item(1), a);
    QCOMPARE(store.item(2), b);
    QCOMPARE(store.item(3), nullptr);
    QCOMPARE(store.item(0), nullptr);
    // Iteration yields pairs whose second member is the record pointer, so counting non-null
    // entries counts the records held.
    int seen = 0;
    for (const auto &entry : store)
        seen += entry.second != nullptr;
    QCOMPARE(seen, 2);
}

// A second remove of the same key reports false, and after removal position 1 reads record "2", so
// positions close up rather than leaving a gap.
void TestMenuRecords::removedKeyGivesNoRecord()
{
    MenuItemRecords store;
    store.add(QStringLiteral("1"));
    store.add(QStringLiteral("2"));
    QVERIFY(store.remove(QStringLiteral("1")));
    QVERIFY(!store.remove(QStringLiteral("1")));
    QCOMPARE(store.item(QStringLiteral("1")), nullptr);
    QCOMPARE(store.item(QStringLiteral("9")), nullptr);
    QCOMPARE(store.count(), 1);
    QVERIFY(store.item(1) == store.item(QStringLiteral("2")));
}

// A head already present is not added twice, so a, b, a gives two heads; any index outside
// 0..count-1, including -1 and the count itself, reads null.
void TestMenuRecords::menuHeadsKeepEachMenuOnceWithAnEmptyLastSlot()
{
    MenuWindowState state;
    QCOMPARE(state.menuHeadCount(), 0);
    QCOMPARE(state.menuHead(0), nullptr);
    QObject a, b;
    state.addMenuHead(&a);
    state.addMenuHead(&b);
    state.addMenuHead(&a);
    QCOMPARE(state.menuHeadCount(), 2);
    QCOMPARE(state.menuHead(0), &a);
    QCOMPARE(state.menuHead(1), &b);
    QCOMPARE(state.menuHead(2), nullptr);
    QCOMPARE(state.menuHead(7), nullptr);
    QCOMPARE(state.menuHead(-1), nullptr);
}

// Deleting a registered head keeps its slot: the count stays 2 and slot 0 reads null, so the later
// head keeps position 1.
void TestMenuRecords::destroyedMenuLeavesAnEmptySlot()
{
    MenuWindowState state;
    auto *gone = new QObject;
    QObject kept;
    state.addMenuHead(gone);
    state.addMenuHead(&kept);
    delete gone;
    QCOMPARE(state.menuHeadCount(), 2);
    QCOMPARE(state.menuHead(0), nullptr);
    QCOMPARE(state.menuHead(1), &kept);
}

// An invalid fore colour means none was set; hotTitle -1 is the NoHotTitle value that hotTracking
// starts from, and the PopupOpen constant reads back as -2.
void TestMenuRecords::windowStateDefaults()
{
    MenuWindowState state;
    QCOMPARE(state.fontName(), QString());
    QCOMPARE(state.fontSize(), 8);
    QVERIFY(!state.foreColor().isValid());
    QVERIFY(state.colorEmbossed());
    QVERIFY(!state.rightToLeft());
    QVERIFY(state.fullSelect());
    QVERIFY(state.complexChecks());
    QCOMPARE(state.hotTitle(), -1);
    QCOMPARE(state.barWatch(), MenuWindowState::BarWatch::Unset);
    QCOMPARE(state.images(), nullptr);
    QCOMPARE(state.helpSource(), nullptr);
    state.setHotTitle(MenuWindowState::PopupOpen);
    QCOMPARE(state.hotTitle(), -2);
}

// Each expected pixel size is points*dpi/72 rounded half up, e.g. 8*96/72 = 10.67 gives 11 and
// 8*120/72 = 13.33 gives 13; the other file checks the same value as (points*dpi*2+72)/144, e.g.
// (1536+72)/144 = 11.
void TestMenuRecords::fontSizeFollowsTheScreen_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("8 pt at 96 dpi") << 8 << 96 << 11; // 10.67
    QTest::newRow("9 pt at 96 dpi") << 9 << 96 << 12;
    QTest::newRow("10 pt at 96 dpi") << 10 << 96 << 13; // 13.33
    QTest::newRow("8 pt at 120 dpi") << 8 << 120 << 13; // 13.33
    QTest::newRow("8 pt at 144 dpi") << 8 << 144 << 16;
    QTest::newRow("3 pt at 96 dpi, half up") << 3 << 96 << 4;
}

void TestMenuRecords::fontSizeFollowsTheScreen()
{
    QFETCH(int, points);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    // The free conversion and the state's font must agree, so menuFont uses the dpi given by
    // setLogicalDpi rather than a screen it finds itself.
    QCOMPARE(menufonts::pixelSizeForPoints(points, dpi), pixels);
    MenuWindowState state;
    state.setLogicalDpi(dpi);
    state.setFontName(QStringLiteral("DejaVu Sans"));
    state.setFontSize(points);
    QCOMPARE(state.menuFont().pixelSize(), pixels);
    QCOMPARE(state.menuFont().family(), QStringLiteral("DejaVu Sans"));
}

// An unknown family is still stored and returned by fontName, but menuFont takes its family from
// the system menu font while keeping the size that was asked for.
void TestMenuRecords::missingFaceFallsBackToTheSystemMenuFont()
{
    MenuWindowState state;
    QFont system(QStringLiteral("DejaVu Serif"));
    system.setPointSize(13);
    state.setSystemMenuFont(system);
    const QString missing = QStringLiteral("No Such Face For Menus");
    // The check only means something if the face really is absent from the font database.
    QVERIFY(!QFontDatabase::hasFamily(missing));
    state.setFontName(missing);
    state.setFontSize(8);
    QCOMPARE(state.fontName(), missing);
    QCOMPARE(state.menuFont().family(), QStringLiteral("DejaVu Serif"));
    // 11 px is the 8-point value of the 96 dpi row, not anything derived from the system font's 13
    // points.
    QCOMPARE(state.menuFont().pixelSize(), 11); // the size asked for, not the system font's
}

// With no font name set, setWindowFont supplies family, pixel size and boldness to menuFont, and
// also fills fontName and an unset foreColor from the window.
void TestMenuRecords::noFaceTakesTheWindowFont()
{
    MenuWindowState state;
    QFont window(QStringLiteral("DejaVu Sans Mono"));
    window.setPixelSize(17);
    window.setBold(true);
    state.setWindowFont(window, QColor(0x12, 0x34, 0x56));
    const QFont f = state.menuFont();
    QCOMPARE(f.family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(f.pixelSize(), 17);
    QVERIFY(f.bold());
    QCOMPARE(state.fontName(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(state.foreColor(), QColor(0x12, 0x34, 0x56));

    // A colour given before is kept.
    MenuWindowState coloured;
    coloured.setForeColor(Qt::red);
    coloured.setWindowFont(window, Qt::blue);
    // menuFont is read too, so neither setWindowFont nor building the font replaces the red given
    // first.
    coloured.menuFont();
    QCOMPARE(coloured.foreColor(), QColor(Qt::red));
}

// The separator font stays small enough that a line of it fits in 11 pixels, yet its pixel size is
// never below 6.
void TestMenuRecords::separatorFontLinesFitElevenPixels()
{
    MenuWindowState state;
    const QFont f = state.separatorFont();
    QVERIFY(QFontMetrics(f).height() <= 11);
    QVERIFY(f.pixelSize() >= 6);
}

// raiseHelp emits menuHelp once, with its three arguments in the order given: text, help text,
// then the flag.
void TestMenuRecords::helpSourceDeliversTheThreeValues()
{
    MenuHelpSource help;
    QSignalSpy spy(&help, &MenuHelpSource::menuHelp);
    help.raiseHelp(QStringLiteral("&Cut"), QString(), false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].toString(), QStringLiteral("&Cut"));
    QCOMPARE(spy[0][1].toString(), QString());
    QCOMPARE(spy[0][2].toBool(), false);
}

// A tag matches when either the text or the tag is a prefix of the other, ignoring case, and the
// first tagged image in order wins: "&Print" is a prefix of tag 4, "&New ..." starts with tag 3,
// and an empty text is a prefix of tag 0.
void TestMenuRecords::menuImagesMatchByTagPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Tags in order: 0 "&Open ...", 1 "", 2 "&Cut", 3 "&New", 4 "&Print Preview", 5 "Pa&ge Setup ..."
    QTest::newRow("exact") << "&Cut" << 2;
    QTest::newRow("text with shortcut") << "&Cut\tCtrl+X" << 2;
    QTest::newRow("tag shorter than text") << "&New ..." << 3;
    QTest::newRow("text shorter than tag") << "&Print" << 4;
    QTest::newRow("letter case ignored") << "Pa&ge setup ..." << 5;
    QTest::newRow("no tag fits") << "&Select all" << -1;
    QTest::newRow("empty text takes the first tagged image") << "" << 0;
    // Only the empty tag 1 would be a prefix of "x", and untagged images never match, so no image
    // is found.
    QTest::newRow("untagged image is skipped") << "x" << -1;
}

void TestMenuRecords::menuImagesMatchByTagPrefix()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    MenuImageList images;
    for (const char *tag : {"&Open ...", "", "&Cut", "&New", "&Print Preview", "Pa&ge Setup ..."})
        images.add(QIcon(), QLatin1String(tag));
    QCOMPARE(images.find(text), index);
    // An empty list answers -1 for every text, the empty one included.
    QCOMPARE(MenuImageList().find(text), -1);
}

void TestMenuRecords::frameImagesCarryTheirTags()
{
    // The frame's list holds 24 images, tag 9 is empty, and iconForKey looks images up by a key
    // separate from the tags.
    const MenuImageList images = frameMenuImages();
    QCOMPARE(images.count(), 24);
    QCOMPARE(images.tag(0), QStringLiteral("&Open ..."));
    QCOMPARE(images.tag(9), QString());
    QCOMPARE(images.tag(23), QStringLiteral("&Contents"));
    QVERIFY(!images.iconForKey(QStringLiteral("tray")).isNull());
    // The captions of the document menus find their pictures.
    QCOMPARE(images.find(QStringLiteral("&Paste\tCtrl+V")), 13);
    QCOMPARE(images.find(QStringLiteral("&Time && Date ...")), 4);
    // "&Undo" and "&Underline" find different images, so a shared start of a few letters is not a
    // match; the whole tag must be a prefix.
    QCOMPARE(images.find(QStringLiteral("&Undo\tCtrl+Z")), 20);
    QCOMPARE(images.find(QStringLiteral("&Underline")), 19);
    // Every image must give a 16x16 pixmap; its tag names the failing image.
    for (int i = 0; i < images.count(); ++i)
        QVERIFY2(!images.icon(i).pixmap(16, 16).isNull(), qPrintable(images.tag(i)));
}

// In the view rows both "&File Tree View" (4) and "&File Properties" (9) have F after the
// ampersand, so F only selects: the highlighted match when it is one, else the first; in the edit
// list only "&Paste" has P, so it runs regardless of the highlight at 3.
void TestMenuRecords::menuCharacters_data()
{
    QTest::addColumn<QStringList>("texts"); // "~" stands for an item without a record
    QTest::addColumn<int>("highlighted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");
    const QStringList view = {
        "&Toolbars",    "", "&Rulers",         "&Status Bar", "&File Tree View", "&Document Tabs", "",
        "S&tay on Top", "", "&File Properties"};
    const QStringList edit = {"&Undo\tCtrl+Z",  "&Redo\tCtrl+Y", "",       "&Cut", "C&opy",
                              "&Paste\tCtrl+V", "&Select all",   "&Delete"};
    using A = menunav::CharAnswer;
    QTest::newRow("two matches, none highlighted: the first") << view << -1 << "f" << int(A::Select) << 4;
    QTest::newRow("upper case typed") << view << -1 << "F" << int(A::Select) << 4;
    QTest::newRow("highlighted one of the matches stays") << view << 9 << "f" << int(A::Select) << 9;
    QTest::newRow("highlighted elsewhere: the first") << view << 2 << "f" << int(A::Select) << 4;
    QTest::newRow("one match runs") << edit << 3 << "p" << int(A::Execute) << 5;
    // "&Undo" and "&Redo" contain an o but not after their ampersand, so only "C&opy" at 4 matches
    // and runs.
    QTest::newRow("letter after the first ampersand only") << edit << -1 << "o" << int(A::Execute) << 4;
    QTest::newRow("no match passes on") << edit << -1 << "z" << int(A::PassOn) << -1;
    QTest::newRow("items without records pass on")
        << QStringList{"~", "~"} << -1 << "a" << int(A::PassOn) << -1;
    QTest::newRow("record without ampersand")
        << QStringList{"Revert to saved"} << -1 << "r" << int(A::PassOn) << -1;
    QTest::newRow("item without record is skipped")
        << QStringList{"~", "&Quit"} << -1 << "q" << int(A::Execute) << 1;
    QTest::newRow("position 0 counts as highlighted")
        << QStringList{"&Cut", "&Cascade"} << -1 << "c" << int(A::Select) << 0;
}

void TestMenuRecords::menuCharacters()
{
    QFETCH(QStringList, texts);
    QFETCH(int, highlighted);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(int, position);
    QList<QString> items;
    for (const QString &t : texts)
        items.append(t == QLatin1String("~") ? QString() : t.isEmpty() ? QStringLiteral("") : t);
    const menunav::CharAnswer a = menunav::answerMenuChar(items, highlighted, typed[0]);
    QCOMPARE(int(a.kind), kind);
    // A PassOn answer carries no meaningful position, so it is compared only for Select and
    // Execute.
    if (kind != int(menunav::CharAnswer::PassOn))
        QCOMPARE(a.position, position);
}

// In the popup row, p1 draws title 1, o erases it and sets -2, p2 and l change nothing while the
// popup is open, e returns to -1 without painting, and the next p2 draws title 2; pointing again
// at the hot title repaints nothing.
void TestMenuRecords::hotTracking_data()
{
    QTest::addColumn<QString>(
        "steps"); // p<i> pointer at title i (x: not a text title), n no title, l left, o popup, e loop end
    QTest::addColumn<QString>("states"); // state after each step
    QTest::addColumn<QString>("repaints"); // erase/draw of each step
    QTest::newRow("along the bar") << "p0 p0 p1 p2"
                                   << "0 0 1 2"
                                   << "-/0 -/- 0/1 1/2";
    QTest::newRow("off the titles") << "p1 n n"
                                    << "1 -1 -1"
                                    << "-/1 1/- -/-";
    QTest::newRow("leaving the bar") << "p3 l l"
                                     << "3 -1 -1"
                                     << "-/3 3/- -/-";
    QTest::newRow("not a text title") << "p1 x2"
                                      << "1 -1"
                                      << "-/1 1/-";
    QTest::newRow("popup pauses tracking") << "p1 o p2 l e p2"
                                           << "1 -2 -2 -2 -1 2"
                                           << "-/1 1/- -/- -/- -/- -/2";
    QTest::newRow("popup opened from the keyboard") << "o e"
                                                    << "-2 -1"
                                                    << "-/- -/-";
}

void TestMenuRecords::hotTracking()
{
    QFETCH(QString, steps);
    QFETCH(QString, states);
    QFETCH(QString, repaints);
    const QStringList s = steps.split(' '), expectedStates = states.split(' '),
                      expectedPaints = repaints.split(' ');
    // state is passed by reference and updated in place by each navigation call, so it carries
    // over from step to step.
    int state = MenuWindowState::NoHotTitle;
    for (int i = 0; i < s.size(); ++i) {
        menunav::HotChange c;
        const QString step = s[i];
        if (step[0] == 'p')
            c = menunav::pointerAt(state, step.mid(1).toInt(), true);
        else if (step[0] == 'x')
            c = menunav::pointerAt(state, step.mid(1).toInt(), false);
        else if (step == QLatin1String("n"))
            c = menunav::pointerAt(state, -1, false);
        else if (step == QLatin1String("l"))
            c = menunav::pointerLeft(state);
        else if (step == QLatin1String("o"))
            c = menunav::popupOpened(state);
        else
            menunav::menuLoopEnded(state);
        // Negative indices, meaning no title, print as "-" to match the expected strings.
        auto text = [](int v) { return v < 0 ? QStringLiteral("-") : QString::number(v); };
        QCOMPARE(QString::number(state), expectedStates[i]);
        QCOMPARE(text(c.erase) + '/' + text(c.draw), expectedPaints[i]);
    }
}

QTEST_MAIN(TestMenuRecords)
#include "tst_menu_records.moc"
