/*
 * Exercises the tip-of-the-day feature at two levels: TipList on its own (splitting text into
 * lines, picking a tip from a fraction, decoding files) and TipOfTheDayDialog, which is built from
 * a tip file path and a SettingsStore. init() gives each test a fresh settings file, so the
 * StartUp/ShowTip value read by showTip() is missing unless the test writes it. Every tip file
 * goes into one temporary folder. writeFile truncates, so reusing a name such as t.txt replaces
 * the earlier content. Dialog tests drive the real buttons and check box, then read the stored
 * switch back as text.
 */
#include "platform/settings_store.h"
#include "support/modal_answer.h"
#include "tools/tip_dialog.h"
#include "tools/tip_list.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TipOfTheDayTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every tip file and the settings file share one folder
    // for the whole run.
    QTemporaryDir m_dir;
    // Held by pointer so init() can destroy the store before deleting its file, then build a new
    // store on the same path.
    std::unique_ptr<SettingsStore> m_settings;

    // Writes the bytes verbatim, with no newline conversion, so each test controls CR and LF
    // exactly. A file that cannot be opened aborts the whole run rather than failing one test.
    // Returns the full path, ready for TipList::load or the dialog.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    // The default "<missing>" tells a key that was never written apart from any value the dialog
    // could store.
    QString showTip() const
    {
        return m_settings->get(QStringLiteral("StartUp"), QStringLiteral("ShowTip"),
                               QStringLiteral("<missing>"));
    }

private slots:
    void init()
    {
        // The old store is released first so it cannot write its state over the file after the
        // file is removed.
        m_settings.reset();
        // Without this removal a ShowTip value would carry over between tests, and the "missing"
        // row of showAtStartup would fail.
        QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
        m_settings = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    // The rows pin the line-end rules: CR LF, lone CR and lone LF each end one line, LF followed
    // by CR counts as two ends, and a final line end adds no extra empty line. For example,
    // "a\n\rb" ends "a" at the LF and an empty line at the CR, giving a, "", b.
    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("one line, no end") << "tip" << QStringList{"tip"};
        QTest::newRow("CR LF, last one ends the file") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("empty line between") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
        QTest::newRow("lone LF") << "a\nb\n" << QStringList{"a", "b"};
        // A lone line end still yields one empty line, unlike the empty text above, which yields
        // none.
        QTest::newRow("only a line end") << "\r\n" << QStringList{""};
        QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("LF CR is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("trailing empty line") << "x\n\n" << QStringList{"x", ""};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TipList::splitLines(text), lines);
    }

    // r is a fraction in [0,1) and number is the 1-based tip it selects. The rows fit number =
    // floor(r * count) + 1: 0.25 * 4 = 1 gives tip 2, and 0.999999 * 4 = 3.99 gives tip 4.
    void choose_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("number");
        QTest::newRow("r 0 is the first") << 4 << 0.0 << 1;
        QTest::newRow("just below a quarter") << 4 << 0.2499 << 1;
        QTest::newRow("a quarter") << 4 << 0.25 << 2;
        QTest::newRow("just below 1 is the last") << 4 << 0.999999 << 4;
        QTest::newRow("one tip") << 1 << 0.9 << 1;
    }
    void choose()
    {
        QFETCH(int, count);
        QFETCH(double, r);
        QFETCH(int, number);
        QByteArray bytes;
        // Builds the lines "tip 1", "tip 2" and so on, so the chosen text can be checked against
        // its number.
        for (int i = 1; i <= count; ++i)
            bytes += "tip " + QByteArray::number(i) + "\r\n";
        TipList tips;
        QVERIFY(tips.load(writeFile(QStringLiteral("choose.txt"), bytes)));
        tips.choose(r);
        QCOMPARE(tips.current(), number);
        QCOMPARE(tips.currentTip(), QStringLiteral("tip %1").arg(number));
    }

    // Both encodings are accepted. Bytes that do not form UTF-8 come out as the code page 1252
    // characters in the expected list, and a valid UTF-8 sequence comes out as its UTF-8
    // character.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("tips");
        QTest::newRow("code page 1252")
            << QByteArray("caf\xe9 \x85\r\nnext") << QStringList{QStringLiteral("café …"), "next"};
        QTest::newRow("UTF-8") << QByteArray("\xe0\xa6\x95 ok\n") << QStringList{QStringLiteral("ক ok")};
        // An empty file still loads successfully, with no tips.
        QTest::newRow("no lines") << QByteArray() << QStringList();
    }
    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, tips);
        TipList list;
        QVERIFY(list.load(writeFile(QStringLiteral("load.txt"), bytes)));
        QCOMPARE(list.tips(), tips);
    }

    // load returns false for an empty path, a missing file and a folder, and the failed loads
    // leave the list with no tips.
    void loadRefusesWhatIsNoFile()
    {
        TipList list;
        QVERIFY(!list.load(QString()));
        QVERIFY(!list.load(m_dir.filePath(QStringLiteral("absent.txt"))));
        QVERIFY(!list.load(m_dir.path())); // a folder
        QCOMPARE(list.count(), 0);
    }

    // A file of one line shows that line, and Next Tip shows it again.
    void oneLineAlwaysShows()
    {
        // The trailing CR LF is stripped from the shown text.
        TipOfTheDayDialog dialog(writeFile(QStringLiteral("one.txt"), "The only tip\r\n"), *m_settings);
        QCOMPARE(dialog.tipText(), QStringLiteral("The only tip"));
        // With a single tip, every Next Tip click can only pick that line again.
        for (int i = 0; i < 3; ++i) {
            dialog.nextTipButton()->click();
            QCOMPARE(dialog.tipText(), QStringLiteral("The only tip"));
        }
    }

    // Twenty clicks through three lines check only that each shown text is one of the file's
    // lines. The order is never asserted, so a random pick passes.
    void nextTipShowsLinesOfTheFile()
    {
        const QStringList lines{"first", "second", "third"};
        TipOfTheDayDialog dialog(writeFile(QStringLiteral("three.txt"), "first\r\nsecond\r\nthird\r\n"),
                                 *m_settings);
        for (int i = 0; i < 20; ++i) {
            QVERIFY2(lines.contains(dialog.tipText()), qPrintable(dialog.tipText()));
            dialog.nextTipButton()->click();
        }
    }

    // Empty lines are tips of their own that show as an empty label; a file without lines
    // leaves the label empty.
    void emptyLinesAndEmptyFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("two empty lines") << QByteArray("\r\n\r\n") << 2;
        QTest::newRow("empty file") << QByteArray() << 0;
    }
    // tips().count() is 2 for two empty lines and 0 for an empty file, yet the label is empty in
    // both cases, before and after Next Tip.
    void emptyLinesAndEmptyFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        TipOfTheDayDialog dialog(writeFile(QStringLiteral("empty.txt"), bytes), *m_settings);
        QCOMPARE(dialog.tips().count(), count);
        QCOMPARE(dialog.tipText(), QString());
        dialog.nextTipButton()->click();
        QCOMPARE(dialog.tipText(), QString());
    }

    // The tip file sits in a folder that does not exist, so the dialog shows this fixed help text,
    // CR LF pair included, in place of a tip. Next Tip keeps showing it.
    void missingFileExplains()
    {
        const QString expected = QStringLiteral(
            "That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named TIPOFDAY.TXT using "
            "NotePad "
            "with 1 tip per line. Then place it in the same directory as the application. ");
        TipOfTheDayDialog dialog(m_dir.filePath(QStringLiteral("missing/TIPOFDAY.TXT")), *m_settings);
        QCOMPARE(dialog.tipText(), expected);
        dialog.nextTipButton()->click();
        QCOMPARE(dialog.tipText(), expected);
    }

    // The box starts ticked and stores its state on every change; OK stores it once more,
    // Esc just closes.
    void checkBoxWritesTheSwitch()
    {
        // Storing 0 first proves that building the dialog ticks the box and writes 1, whatever
        // value was stored before.
        m_settings->set(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("0"));
        TipOfTheDayDialog dialog(writeFile(QStringLiteral("t.txt"), "tip\r\n"), *m_settings);
        QVERIFY(dialog.showAtStartupBox()->isChecked());
        QCOMPARE(showTip(), QStringLiteral("1"));
        // Mouse and key clicks reach the check box only once the window is shown and exposed.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.showAtStartupBox(), Qt::LeftButton);
        QCOMPARE(showTip(), QStringLiteral("0"));
        QTest::mouseClick(dialog.showAtStartupBox(), Qt::LeftButton);
        QCOMPARE(showTip(), QStringLiteral("1"));
        // Space toggles the focused box just as a click does, and each toggle is written at once.
        QTest::keyClick(dialog.showAtStartupBox(), Qt::Key_Space);
        QCOMPARE(showTip(), QStringLiteral("0"));
        // Esc rejects the dialog. The 0 from the last toggle stays, because closing this way
        // writes nothing.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(showTip(), QStringLiteral("0"));
    }

    void okStoresAndCloses_data()
    {
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ticked") << false << "1";
        QTest::newRow("unticked") << true << "0";
    }
    void okStoresAndCloses()
    {
        QFETCH(bool, untick);
        QFETCH(QString, stored);
        TipOfTheDayDialog dialog(writeFile(QStringLiteral("t.txt"), "tip\r\n"), *m_settings);
        dialog.show();
        if (untick)
            dialog.showAtStartupBox()->setChecked(false);
        // The stale value is written after the box's own writes, so the final compare proves that
        // OK itself stores the box state.
        m_settings->set(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("stale"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(showTip(), stored);
    }

    // The rows match a numeric reading of the switch: a missing key counts as shown, " 1" and
    // "1.0" read as 1, and 2, text or an empty value hide the tips.
    void showAtStartup_data()
    {
        QTest::addColumn<QString>("stored"); // null: the key is missing
        QTest::addColumn<bool>("shown");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("spaces before") << " 1" << true;
        QTest::newRow("1.0") << "1.0" << true;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("not a number") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void showAtStartup()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        // A null string leaves the key unwritten, which works only because init() starts every
        // test with no settings file.
        if (!stored.isNull())
            m_settings->set(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), stored);
        QCOMPARE(TipOfTheDayDialog::showAtStartup(*m_settings), shown);
    }

    // From the Help menu the switch is turned on first, so the dialog opens ticked even when
    // the user had switched tips off.
    void fromMenuTurnsTheSwitchOn()
    {
        // The switch is turned off beforehand so the test can tell that showFromMenu turns it back
        // on.
        m_settings->set(QStringLiteral("StartUp"), QStringLiteral("ShowTip"), QStringLiteral("0"));
        bool ticked = false;
        QString storedWhileOpen;
        bool modal = false;
        // The callback handles only a TipOfTheDayDialog and ignores any other widget. It records
        // the modality, the box state and the stored switch while the dialog is open, then rejects
        // the dialog.
        testsupport::ModalAnswer answer([&](QWidget *w) {
            auto *dialog = qobject_cast<TipOfTheDayDialog *>(w);
            if (!dialog)
                return;
            modal = dialog->isModal();
            ticked = dialog->showAtStartupBox()->isChecked();
            storedWhileOpen = showTip();
            dialog->reject();
        });
        TipOfTheDayDialog::showFromMenu(*m_settings, nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Tip of the Day"));
        QVERIFY(modal);
        QVERIFY(ticked);
        // storedWhileOpen proves the switch was already written as 1 while the dialog was still
        // open, not only after it closed.
        QCOMPARE(storedWhileOpen, QStringLiteral("1"));
    }

    // The tips shipped with the program: enough of them, none empty, each fitting the label.
    void shippedTips()
    {
        // Reads the real tip file from the source folder given at build time, so a change to the
        // shipped data alone can fail this test.
        const QString path = QStringLiteral(QUILLORA_SOURCE_DIR "/data/Others/TIPOFDAY.TXT");
        TipList tips;
        QVERIFY2(tips.load(path), qPrintable(path));
        QVERIFY2(tips.count() >= 30, qPrintable(QString::number(tips.count())));
        TipOfTheDayDialog dialog(path, *m_settings);
        // Found by object name, so renaming lblTipText in the dialog breaks this test.
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblTipText"));
        QVERIFY(label);
        const QFontMetrics fm(label->font());
        for (const QString &tip : tips.tips()) {
            QVERIFY2(!tip.trimmed().isEmpty(), "an empty tip");
            // count(tip) == 1 rejects any tip that appears twice in the file.
            QVERIFY2(tips.tips().count(tip) == 1, qPrintable(tip));
            // Lays the tip out word-wrapped within the label's size. A tip whose wrapped height is
            // greater than the label's height would be cut off on screen.
            const QRect needed = fm.boundingRect(QRect(QPoint(), label->size()), Qt::TextWordWrap, tip);
            QVERIFY2(needed.height() <= label->height(),
                     qPrintable(QStringLiteral("too long for the label: ") + tip));
        }
    }
};

QTEST_MAIN(TipOfTheDayTest)
#include "tst_tip_of_the_day.moc"
