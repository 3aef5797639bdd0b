// The symbol picker, the date and time, picture and colour dialogs as the program opens them:
// from a document window's Insert menu and from the toolbars of a real main window, acting on
// the active document, their changes counted as changes of the document and undone like any.

#include "document/document.h"
#include "shell/toolbars.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "tools/colour_palette_dialog.h"
#include "tools/date_time_dialog.h"
#include "tools/insert_picture_dialog.h"
#include "tools/symbol_dialog.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// Opens the insert and colour dialogs through the same menu items and toolbar buttons a user
// would, on a fixture main window, and checks their titles, modality and effect on the active
// document. The menu items for date-time and symbols run their dialogs modally, so ModalAnswer
// callbacks fill them in and close them while trigger() is still running. The toolbar buttons and
// the picture item open non-modal dialogs instead, which openDialogs finds afterwards among the
// main window's children. Dialog parts are looked up by object name with part, or by label text
// with buttonNamed. Insertions must set the document's modified flag, and for date-time and
// pictures a single undo must remove them.
QAction *button(MainWindow &main, const char *key)
{
    return main.toolbarButtons()->button(QString::fromLatin1(key));
}

template<typename W>
W *part(QWidget *dialog, const char *name)
{
    return dialog->findChild<W *>(QString::fromLatin1(name));
}

// The match is on the whole label, including the & mnemonic, as in "&OK"; the function returns
// null when no button matches.
QPushButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Only visible dialogs are listed, so one that is closed but not yet deleted is ignored;
// findChildren searches all descendants of the main window.
template<typename Dialog>
QList<Dialog *> openDialogs(MainWindow &main)
{
    QList<Dialog *> out;
    for (Dialog *d : main.findChildren<Dialog *>())
        if (d->isVisible())
            out << d;
    return out;
}

// Makes `window` the active document window, as clicking into it does.
void activate(MainWindow &main, DocumentWindow *window)
{
    main.mdiArea()->setActiveSubWindow(window->subWindow());
    // Activation travels through events, so the active document window is polled until it matches.
    QTRY_COMPARE(main.activeDocumentWindow(), window);
}

} // namespace

class TestToolDialogs : public QObject
{
    Q_OBJECT
private slots:
    void commandsAreAvailable();
    void timeAndDateFromTheMenuIsModal();
    void timeAndDateFromTheToolbarTypesIntoTheActiveDocument();
    void symbolsInsertIntoTheDocument();
    void pictureFromTheMenuPastesIntoTheDocument();
    void colourPaletteColoursTheActiveSelection();
    void otherColourRemembersTheLastChoice();
};

void TestToolDialogs::commandsAreAvailable()
{
    MainWindowFixture f;
    for (const char *name : {"mnutimedate", "mnusymbols", "mnupicture"})
        QVERIFY2(f.active()->action(QString::fromLatin1(name))->isEnabled(), name);
    for (const char *key : {"FontColor", "TimeDate", "Picture"})
        QVERIFY2(button(*f.main, key)->isEnabled(), key);
}

void TestToolDialogs::timeAndDateFromTheMenuIsModal()
{
    MainWindowFixture f;
    RichTextBox *text = f.active()->textBox();
    text->setCrlfText(QStringLiteral("ab"));
    text->setSelectionStart(1);
    f.active()->document()->setModified(false);
    // The form the test expects from list row 6, which the callback below selects.
    const QString expected = QDate::currentDate().toString(QStringLiteral("dd - MM - yyyy"));

    // Any other dialog that shows up is rejected, so trigger() returns instead of blocking on it.
    ModalAnswer answer([](QWidget *w) {
        auto *dialog = qobject_cast<DateTimeDialog *>(w);
        if (!dialog) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        part<QListWidget>(dialog, "Lsttime")->setCurrentRow(6);
        buttonNamed(dialog, QStringLiteral("&OK"))->click();
    });
    f.active()->action(QStringLiteral("mnutimedate"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().className, QStringLiteral("DateTimeDialog"));
    QCOMPARE(answer.seen().title, QStringLiteral("Insert Date - Time"));

    // The caret was set to 1, so the date lands between "a" and "b", giving "a", then the date,
    // then "b".
    QCOMPARE(text->crlfText(), QStringLiteral("a") + expected + "b");
    QVERIFY(f.active()->document()->isModified());
    // One undo takes away the whole insertion.
    f.active()->action(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(text->crlfText(), QStringLiteral("ab"));
}

void TestToolDialogs::timeAndDateFromTheToolbarTypesIntoTheActiveDocument()
{
    MainWindowFixture f;
    DocumentWindow *first = f.active();
    DocumentWindow *second = f.main->newDocument();
    QVERIFY(second);
    // newDocument leaves the new window active, so the first one is activated again before the
    // button is pressed.
    activate(*f.main, first);

    button(*f.main, "TimeDate")->trigger();
    QList<DateTimeDialog *> open = openDialogs<DateTimeDialog>(*f.main);
    QCOMPARE(open.size(), 1);
    // The dialog is non-modal, so the test carries on while it is open; a second press must reuse
    // it rather than open another.
    QVERIFY(!open.first()->isModal());
    button(*f.main, "TimeDate")->trigger(); // brings the open one forward
    QCOMPARE(openDialogs<DateTimeDialog>(*f.main), open);

    // The user goes to the other document; OK types there.
    activate(*f.main, second);
    QPointer<DateTimeDialog> dialog = open.first();
    part<QListWidget>(dialog, "Lsttime")->setCurrentRow(11); // "dd"
    buttonNamed(dialog, QStringLiteral("&OK"))->click();
    // A QPointer turns null only once its object is deleted, so this waits until OK has closed and
    // destroyed the dialog.
    QTRY_VERIFY(dialog.isNull());
    // The text goes to the document that is active when OK is pressed, not the one that was active
    // when the dialog opened.
    QCOMPARE(second->textBox()->crlfText(), QDate::currentDate().toString(QStringLiteral("dd")));
    QCOMPARE(first->textBox()->crlfText(), QString());
}

void TestToolDialogs::symbolsInsertIntoTheDocument()
{
    MainWindowFixture f;
    RichTextBox *text = f.active()->textBox();
    // "A" followed by a non-ASCII character, so both kinds are checked to pass through unchanged.
    const QString symbols = QStringLiteral("A") + QChar(0xE8);
    bool stayedOpen = false;
    ModalAnswer answer([&](QWidget *w) {
        auto *dialog = qobject_cast<SymbolDialog *>(w);
        if (!dialog) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        part<QLineEdit>(dialog, "txtInsert")->setText(symbols);
        part<QPushButton>(dialog, "cmdInsert")->click();
        // This is read after Insert and before Close: Insert must leave the dialog open for
        // further symbols.
        stayedOpen = dialog->isVisible();
        part<QPushButton>(dialog, "cmdClose")->click();
    });
    f.active()->action(QStringLiteral("mnusymbols"))->trigger();
    QVERIFY(answer.answered());
    QCOMPARE(answer.seen().title, QStringLiteral("Insert symbol from AdarshaLipiNormal"));
    QVERIFY(stayedOpen);

    QCOMPARE(text->crlfText(), symbols);
    text->select(0, 2);
    // The inserted characters carry the font named in the dialog's title.
    QCOMPARE(text->selectionFontFamily(), std::optional<QString>(QStringLiteral("AdarshaLipiNormal")));
    QVERIFY(f.active()->document()->isModified());
}

void TestToolDialogs::pictureFromTheMenuPastesIntoTheDocument()
{
    MainWindowFixture f;
    const QString file = f.path(QStringLiteral("dot.png"));
    // A 40 by 30 file is written into the fixture's directory for the file dialog to pick.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QVERIFY(image.save(file));
    RichTextBox *text = f.active()->textBox();
    text->setCrlfText(QStringLiteral("xy"));
    // The caret is placed between "x" and "y", and the modified flag is cleared so the insertion
    // alone sets it.
    text->setSelectionStart(1);
    f.active()->document()->setModified(false);

    f.active()->action(QStringLiteral("mnupicture"))->trigger();
    QList<InsertPictureDialog *> open = openDialogs<InsertPictureDialog>(*f.main);
    QCOMPARE(open.size(), 1);
    QPointer<InsertPictureDialog> dialog = open.first();
    QVERIFY(!dialog->isModal());
    {
        // chooseFile answers the file dialog that Browse opens modally, giving it this path.
        ModalAnswer answer(chooseFile(file));
        part<QPushButton>(dialog, "cmdBrowse")->click();
        QVERIFY(answer.answered());
    }
    part<QPushButton>(dialog, "cmdInsert")->click();
    QTRY_VERIFY(dialog.isNull());

    // The picture becomes a single object replacement character between "x" and "y".
    QCOMPARE(text->crlfText(), QStringLiteral("x") + QChar::ObjectReplacementCharacter + "y");
    QVERIFY(f.active()->document()->isModified());
    f.active()->action(QStringLiteral("mnuundo"))->trigger();
    QCOMPARE(text->crlfText(), QStringLiteral("xy"));
}

void TestToolDialogs::colourPaletteColoursTheActiveSelection()
{
    MainWindowFixture f;
    RichTextBox *text = f.active()->textBox();
    text->setCrlfText(QStringLiteral("abcd"));
    text->select(1, 2);
    f.active()->document()->setModified(false);

    button(*f.main, "FontColor")->trigger();
    QList<ColourPaletteDialog *> open = openDialogs<ColourPaletteDialog>(*f.main);
    QCOMPARE(open.size(), 1);
    QPointer<ColourPaletteDialog> palette = open.first();
    QVERIFY(!palette->isModal());
    QFrame *red = nullptr;
    // The swatches share one object name and are told apart only by their index property.
    for (QFrame *s : palette->findChildren<QFrame *>(QStringLiteral("Picture1")))
        if (s->property("index").toInt() == 17) // row 2, column 1
            red = s;
    QVERIFY(red);
    QTest::mouseClick(red, Qt::LeftButton);
    // Clicking a swatch applies the colour and closes and deletes the palette.
    QTRY_VERIFY(palette.isNull());

    QCOMPARE(text->selectionColor(), std::optional<QColor>(QColor(255, 0, 0)));
    QVERIFY(f.active()->document()->isModified());
    // Focus goes back to the text afterwards, so typing continues there.
    QCOMPARE(QApplication::focusWidget(), text);
}

void TestToolDialogs::otherColourRemembersTheLastChoice()
{
    MainWindowFixture f;
    RichTextBox *text = f.active()->textBox();
    text->setCrlfText(QStringLiteral("abcd"));
    text->select(0, 4);
    // The whole text is made dark green, then only the first two characters are selected for the
    // first choice.
    text->setSelectionColor(Qt::darkGreen);
    text->select(0, 2);

    // Chooses `colour` in the colour dialog (cancels when it is invalid); notes where it started.
    auto otherColour = [&](const QColor &colour) {
        QColor start;
        button(*f.main, "FontColor")->trigger();
        // value(0) yields null when no palette opened, and the lambda then returns an invalid
        // colour.
        ColourPaletteDialog *palette = openDialogs<ColourPaletteDialog>(*f.main).value(0);
        if (!palette)
            return QColor();
        ModalAnswer answer([&](QWidget *w) {
            auto *cd = qobject_cast<QColorDialog *>(w);
            if (!cd) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                return;
            }
            // start holds the colour the dialog opened with, which shows what it remembered from
            // the last use.
            start = cd->currentColor();
            if (colour.isValid()) {
                cd->setCurrentColor(colour);
                cd->accept();
            } else {
                cd->reject();
            }
        });
        // Other runs a QColorDialog modally; the callback above answers it before click() returns.
        part<QPushButton>(palette, "cmdOther")->click();
        return start;
    };

    // The first use starts at black, and accepting recolours characters 0 and 1.
    QCOMPARE(otherColour(QColor(10, 100, 200)), QColor(Qt::black));
    QCOMPARE(text->selectionColor(), std::optional<QColor>(QColor(10, 100, 200)));
    text->select(2, 2);
    // The second use opens at the colour chosen before; cancelling leaves characters 2 and 3 dark
    // green.
    QCOMPARE(otherColour(QColor()), QColor(10, 100, 200)); // cancelled: nothing changes
    QCOMPARE(text->selectionColor(), std::optional<QColor>(QColor(Qt::darkGreen)));
}

QTEST_MAIN(TestToolDialogs)
#include "tst_tool_dialogs.moc"
