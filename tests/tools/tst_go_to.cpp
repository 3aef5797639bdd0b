/*
 * Tests the GoToLine::resolve function and the Go To dialog. resolve is checked as a pure
 * function: a typed number, the caret's 0-based line and a callback giving each line's start
 * position yield a Result and a position. The dialog tests build a Fixture holding a RichTextBox
 * and a GoToDialog that gets its target box through a callback. They then drive the txtGo box, the
 * GotoLine, GotoStart and GoToEnd radio buttons and the cmdGo and cmdClose buttons by object name.
 * Success moves the caret and closes and deletes the dialog; errors leave both the dialog and the
 * caret as they were.
 */
#include "editor/rich_text_box.h"
#include "support/modal_answer.h"
#include "tools/go_to_dialog.h"
#include "tools/go_to_line.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::ModalAnswer;

// Registers GoToLine::Result with the meta-type system so it can be a QTest data column and a
// QFETCH target.
Q_DECLARE_METATYPE(GoToLine::Result)

class TestGoTo : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data();
    void resolve();

    void goEnabled();
    void lineOnWrappedText();
    void messages_data();
    void messages();
    void startAndEnd();
    void lineZeroIsTheCaretsLine();
    void tooLargeEndsQuietly();
    void actsOnTheTextActiveAtGo();
    void closeAndEsc();
};

void TestGoTo::resolve_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<GoToLine::Result>("result");
    QTest::addColumn<int>("position");
    // Four lines starting at 0, 10, 25 and 40; the caret is on the third.
    QTest::newRow("first line") << "1" << GoToLine::Ok << 0;
    QTest::newRow("second line") << "2" << GoToLine::Ok << 10;
    QTest::newRow("last line") << "4" << GoToLine::Ok << 40;
    QTest::newRow("after the last") << "5" << GoToLine::InvalidLine << 0;
    QTest::newRow("line 0 is the caret's line") << "0" << GoToLine::Ok << 25;
    QTest::newRow("2.5 goes to the third line") << "2.5" << GoToLine::Ok << 25;
    QTest::newRow("1.5 goes to the first line") << "1.5" << GoToLine::Ok << 0;
    QTest::newRow("3.5 goes to the third line") << "3.5" << GoToLine::Ok << 25;
    QTest::newRow("0.4 rounds to the caret's line") << "0.4" << GoToLine::Ok << 25;
    QTest::newRow("negative line") << "-1" << GoToLine::InvalidLine << 0;
    QTest::newRow("spaces around") << " 3 " << GoToLine::Ok << 25;
    // "1E1" expects InvalidLine while "1E400" expects Failed, so the exponent form is read as a
    // number rather than rejected as NotANumber.
    QTest::newRow("exponent") << "1E1" << GoToLine::InvalidLine << 0;
    QTest::newRow("hex") << "&H2" << GoToLine::Ok << 10;
    QTest::newRow("letters") << "abc" << GoToLine::NotANumber << 0;
    QTest::newRow("number and letters") << "2x" << GoToLine::NotANumber << 0;
    // Values past what an int or a double can hold expect Failed; tooLargeEndsQuietly checks that
    // the dialog shows no message for such input.
    QTest::newRow("past a 32-bit index") << "9999999999" << GoToLine::Failed << 0;
    QTest::newRow("past a double") << "1E400" << GoToLine::Failed << 0;
}

void TestGoTo::resolve()
{
    QFETCH(QString, number);
    QFETCH(GoToLine::Result, result);
    QFETCH(int, position);
    const int starts[] = {0, 10, 25, 40};
    const GoToLine target = GoToLine::resolve(
        number, 2, [&](int line) { return line >= 0 && line < 4 ? starts[line] : -1; });
    QCOMPARE(target.result, result);
    // Only Ok results carry a meaningful position, so the 0 in the other rows is never compared.
    if (result == GoToLine::Ok)
        QCOMPARE(target.position, position);
}

namespace {

// Each test gets a shown 300 by 400 text box and a shown Go To dialog that acts on it.
struct Fixture
{
    RichTextBox text;
    QPointer<GoToDialog> dialog;
    Fixture()
    {
        text.resize(300, 400);
        text.show();
        // The getter lambda supplies the box the dialog works on. Parenting the dialog to text
        // also ties its lifetime to the box.
        dialog = new GoToDialog([this] { return &text; }, &text);
        dialog->show();
    }
    // dialog is null once the dialog has deleted itself after Go or Close, and deleting null does
    // nothing, so this covers both cases. It runs before text is destroyed.
    ~Fixture() { delete dialog.data(); }
    template<typename T>
    T *child(const char *name)
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    void type(const QString &number)
    {
        auto *box = child<QLineEdit>("txtGo");
        // Clearing first makes each call replace the number rather than append to it.
        box->clear();
        QTest::keyClicks(box, number);
    }
    void clickGo() { QTest::mouseClick(child<QPushButton>("cmdGo"), Qt::LeftButton); }
};

} // namespace

void TestGoTo::goEnabled()
{
    Fixture f;
    auto *go = f.child<QPushButton>("cmdGo");
    auto *box = f.child<QLineEdit>("txtGo");
    QVERIFY(f.child<QRadioButton>("GotoLine")->isChecked());
    QVERIFY(box->isEnabled());
    // In line mode Go stays disabled while the number box is empty.
    QVERIFY(!go->isEnabled());
    f.type(QStringLiteral("3"));
    QVERIFY(go->isEnabled());
    box->clear();
    QVERIFY(!go->isEnabled());
    // Start and End need no number, so the box is disabled and Go is enabled whatever the box
    // holds.
    QTest::mouseClick(f.child<QRadioButton>("GotoStart"), Qt::LeftButton);
    QVERIFY(!box->isEnabled());
    QVERIFY(go->isEnabled());
    QTest::mouseClick(f.child<QRadioButton>("GoToEnd"), Qt::LeftButton);
    QVERIFY(go->isEnabled());
    QTest::mouseClick(f.child<QRadioButton>("GotoLine"), Qt::LeftButton);
    QVERIFY(box->isEnabled());
    // Back in line mode, the box emptied earlier makes Go disabled again.
    QVERIFY(!go->isEnabled());
    // Go is the default button, which is what lets Enter in the box press it in lineOnWrappedText.
    QVERIFY(go->isDefault());
}

void TestGoTo::lineOnWrappedText()
{
    // Line numbers here count display lines, so a wrapped paragraph supplies several lines before
    // the next paragraph starts.
    Fixture f;
    // One long paragraph wraps into several display lines in a 300-pixel control.
    QString para;
    for (int i = 0; i < 60; ++i)
        para += QStringLiteral("word%1 ").arg(i);
    f.text.setCrlfText(para + QStringLiteral("\r\nsecond"));
    f.text.setWordWrap(true);
    QVERIFY(f.text.lineCount() > 3);
    f.type(QStringLiteral("3"));
    QTest::keyClick(f.child<QLineEdit>("txtGo"), Qt::Key_Return); // Enter presses GO
    QTRY_VERIFY(f.dialog.isNull()); // closed and deleted after success
    const int caret = f.text.selectionStart();
    QVERIFY2(caret > 0 && caret < para.size(), "the third line lies inside the first paragraph");
    // The caret sits at the start of the third display line: its own line index is 2, and the
    // character just before it is on line index 1.
    QCOMPARE(f.text.lineFromChar(caret), 2);
    QCOMPARE(f.text.lineFromChar(caret - 1), 1);
    // After success, focus returns to the text box; QTRY polls because this can happen after the
    // key click returns.
    QTRY_COMPARE(QApplication::focusWidget(), &f.text);
}

void TestGoTo::messages_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("after the last line") << "3"
                                         << "Invalid line number";
    QTest::newRow("letters") << "abc"
                             << "Please type a number";
}

void TestGoTo::messages()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    Fixture f;
    // "one" occupies 0 to 2, CR LF 3 and 4, and "two" starts at 5. With two lines, "3" is past the
    // end.
    f.text.setCrlfText(QStringLiteral("one\r\ntwo"));
    f.text.setSelectionStart(5);
    f.type(number);
    // The answerer is set up before the click so it is in place when the message box appears.
    ModalAnswer ok(QMessageBox::Ok);
    f.clickGo();
    QVERIFY(ok.answered());
    QCOMPARE(ok.seen().text, message);
    QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
    // After an error the dialog stays open and the caret stays at 5.
    QVERIFY(!f.dialog.isNull());
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.text.selectionStart(), 5);
}

void TestGoTo::startAndEnd()
{
    Fixture f;
    // 3 + 2 + 3 + 2 + 5 gives 15 characters, so End puts the caret at 15.
    f.text.setCrlfText(QStringLiteral("one\r\ntwo\r\nthree"));
    f.text.setSelectionStart(6);
    QTest::mouseClick(f.child<QRadioButton>("GoToEnd"), Qt::LeftButton);
    f.clickGo();
    QCOMPARE(f.text.selectionStart(), 15); // after the last character, CR LF counting two
    QTRY_VERIFY(f.dialog.isNull());

    // A second fixture, with its own box and dialog, checks Start while f is still alive.
    Fixture g;
    g.text.setCrlfText(QStringLiteral("one\r\ntwo"));
    // Position 6 is inside "two", so reaching 0 shows a real move.
    g.text.setSelectionStart(6);
    QTest::mouseClick(g.child<QRadioButton>("GotoStart"), Qt::LeftButton);
    g.clickGo();
    QCOMPARE(g.text.selectionStart(), 0);
}

void TestGoTo::lineZeroIsTheCaretsLine()
{
    Fixture f;
    f.text.setCrlfText(QStringLiteral("one\r\ntwo\r\nthree"));
    f.text.setSelectionStart(12); // inside "three", which starts at 10
    f.type(QStringLiteral("0"));
    f.clickGo();
    QCOMPARE(f.text.selectionStart(), 10);
}

void TestGoTo::tooLargeEndsQuietly()
{
    Fixture f;
    f.text.setCrlfText(QStringLiteral("one"));
    f.text.setSelectionStart(2);
    // Eleven digits is more than a 32-bit line index can hold.
    f.type(QStringLiteral("99999999999"));
    ModalAnswer none(QMessageBox::Ok, 200);
    f.clickGo();
    // Waits longer than the 200 given to ModalAnswer, so a message box would have had time to
    // appear and be answered.
    QTest::qWait(300);
    QVERIFY(!none.answered());
    QVERIFY(!f.dialog.isNull());
    QCOMPARE(f.text.selectionStart(), 2);
}

void TestGoTo::actsOnTheTextActiveAtGo()
{
    RichTextBox first;
    RichTextBox second;
    first.setCrlfText(QStringLiteral("a\r\nb\r\nc"));
    second.setCrlfText(QStringLiteral("xx\r\nyy\r\nzz"));
    for (RichTextBox *box : {&first, &second}) {
        box->resize(300, 200);
        box->show();
        box->setSelectionStart(1);
    }
    RichTextBox *active = &first;
    // The dialog has no parent, and the lambda captures active by reference, so it reads whichever
    // box active names at the moment it is called.
    QPointer<GoToDialog> dialog = new GoToDialog([&] { return active; });
    dialog->show();
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtGo")), QStringLiteral("3"));
    // The target changes after the number is typed and before Go, so only the box active at Go
    // should move.
    active = &second;
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGo")), Qt::LeftButton);
    QCOMPARE(second.selectionStart(), 8);
    QCOMPARE(first.selectionStart(), 1);
    // Even without a parent, the dialog deletes itself after a successful Go.
    QTRY_VERIFY(dialog.isNull());
}

void TestGoTo::closeAndEsc()
{
    {
        Fixture f;
        // Close and Esc must both close the dialog and delete it.
        QTest::mouseClick(f.child<QPushButton>("cmdClose"), Qt::LeftButton);
        QTRY_VERIFY(f.dialog.isNull());
    }
    {
        Fixture f;
        QTest::keyClick(f.dialog.data(), Qt::Key_Escape);
        QTRY_VERIFY(f.dialog.isNull());
    }
}

QTEST_MAIN(TestGoTo)
#include "tst_go_to.moc"
