// The four toolbars, the font boxes and the status bar on a real main window.

#include "document/document.h"
#include "platform/key_sender.h"
#include "platform/lock_keys.h"
#include "shell/toolbars.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QWindow>
#include <QtTest>

using namespace testsupport;

namespace {

// Builds a fixture main window for each test and checks the four toolbars as built. It then drives
// their buttons by real mouse clicks on the tool buttons, types into the font name and size boxes,
// and reads the status bar panels. Buttons are found by key through the main window's Toolbars
// object, and click locates the band holding the action and shows it first, so a hidden band does
// not block the click. Formatting is read back from the RichTextBox as optional values, where an
// empty value means the selection is mixed, and tri turns these into words for comparison. Each
// data-driven slot runs once for every row its _data function adds.
QAction *buttonOf(MainWindow &main, const QString &key)
{
    return main.toolbarButtons()->button(key);
}

// Bands are numbered 1 to 4; the function returns null when the action sits on none of them.
QToolBar *toolbarOf(MainWindow &main, QAction *a)
{
    for (int band = 1; band <= 4; ++band)
        if (main.toolbar(band)->actions().contains(a))
            return main.toolbar(band);
    return nullptr;
}

// Clicks a button the way the user does, on its tool button.
void click(MainWindow &main, const QString &key)
{
    QAction *a = buttonOf(main, key);
    QVERIFY2(a, qPrintable(key));
    QToolBar *bar = toolbarOf(main, a);
    QVERIFY(bar);
    // Bands 3 and 4 start hidden, and a hidden toolbar's button cannot take a mouse click.
    bar->show();
    QWidget *w = bar->widgetForAction(a);
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

// "yes", "no" or "mixed", for messages.
QString tri(std::optional<bool> v)
{
    return !v ? QStringLiteral("mixed") : *v ? QStringLiteral("yes") : QStringLiteral("no");
}

// Any key other than Bold or Italic reads underline, so callers pass only the three check-button
// keys.
std::optional<bool> attribute(RichTextBox *t, const QString &key)
{
    if (key == QLatin1String("Bold"))
        return t->selectionBold();
    if (key == QLatin1String("Italic"))
        return t->selectionItalic();
    return t->selectionUnderline();
}

void setAttribute(RichTextBox *t, const QString &key, bool on)
{
    if (key == QLatin1String("Bold"))
        t->setSelectionBold(on);
    else if (key == QLatin1String("Italic"))
        t->setSelectionItalic(on);
    else
        t->setSelectionUnderline(on);
}

// Types into a font box and presses Enter there, with the focus in the box. Enter comes as the
// keyboard sends it: its press and its release each go to whichever widget has the focus then.
void enterInBox(QComboBox *box, const QString &text)
{
    // The window must be active first; otherwise key events sent to its handle reach no focused
    // widget.
    box->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    box->setFocus();
    // Clearing first makes the typed text replace the current entry instead of adding to it.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
    QWindow *window = box->window()->windowHandle();
    QTest::keyPress(window, Qt::Key_Return);
    QTest::keyRelease(window, Qt::Key_Return);
}

bool drawsSomething(const QPixmap &pm)
{
    // Converting to ARGB32 makes qAlpha read real alpha. The scan stops at the first pixel with
    // any alpha above zero, so only a fully transparent pixmap counts as blank.
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class TestToolbars : public QObject
{
    Q_OBJECT

private slots:
    void toolbarOrder_data();
    void toolbarOrder();
    void buttons_data();
    void buttons();
    void startingBands();
    void bandsWrapToFit_data();
    void bandsWrapToFit();
    void icons_data();
    void icons();

    void checkButtonsSetWhatTheyShow_data();
    void checkButtonsSetWhatTheyShow();
    void alignmentGroup_data();
    void alignmentGroup();
    void bulletButton();
    void clipboardButtons();
    void undoRedoButtons();
    void newAndSaveButtons();
    void minimizeAndMaximizeButtons();
    void buttonsWithoutDocumentDoNothing();

    void sizeChosenFromList();
    void fontBoxesEnter_data();
    void fontBoxesEnter();
    void refusedEntryChangesNothing_data();
    void refusedEntryChangesNothing();

    void caretReportOnActivation_data();
    void caretReportOnActivation();
    void clockAndLockPanels();
};

// ---------------------------------------------------------------------------------------------
// Buttons as built

void TestToolbars::toolbarOrder_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("order"); // "|" a separator; boxes by their names
    QTest::newRow("Standard")
        << 1 << "New Open Save | Undo Redo | Print PrintPreview PageSetup | Find | Cut Copy Paste";
    QTest::newRow("Font") << 2
                          << "Combo1 Combo2 | Bold Italic Underline | Left Center Right | Bullet | FontColor";
    QTest::newRow("Tools") << 3 << "Calculator | TimeDate | Picture | Spell";
    // The Others band ends with a trailing separator after Maximize.
    QTest::newRow("Others") << 4 << "Horizontal Vertical Cascade Arrange | Minimize Maximize |";
}

void TestToolbars::toolbarOrder()
{
    QFETCH(int, band);
    QFETCH(QString, order);
    MainWindowFixture f;
    QStringList seen;
    // Separators must all carry the object name "Separator" and show as "|". The font combo boxes
    // sit on QWidgetActions, so they are named by their widget.
    for (QAction *a : f.main->toolbar(band)->actions()) {
        if (a->isSeparator()) {
            QCOMPARE(a->objectName(), QStringLiteral("Separator"));
            seen << QStringLiteral("|");
        } else if (auto *wa = qobject_cast<QWidgetAction *>(a)) {
            seen << wa->defaultWidget()->objectName();
        } else {
            seen << a->objectName();
        }
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), order);
}

void TestToolbars::buttons_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("style"); // push, check or group
    QTest::addColumn<bool>("enabled");

    // Each row is named after its key, so a failure shows which button broke.
    auto row = [](int band, const char *key, const char *tip, const char *style, bool enabled) {
        QTest::addRow("%s", key) << band << QString::fromLatin1(key) << QString::fromLatin1(tip)
                                 << QString::fromLatin1(style) << enabled;
    };
    row(1, "New", "New", "push", true);
    row(1, "Open", "Open", "push", true);
    row(1, "Save", "Save", "push", true);
    row(1, "Undo", "Undo", "push", true);
    row(1, "Redo", "Redo", "push", true);
    row(1, "Print", "Print", "push", true);
    row(1, "PrintPreview", "Print Preview", "push", true);
    row(1, "PageSetup", "Page Setup", "push", true);
    row(1, "Find", "Find", "push", true);
    row(1, "Cut", "Cut", "push", true);
    row(1, "Copy", "Copy", "push", true);
    row(1, "Paste", "Paste", "push", true);
    row(2, "Bold", "Bold", "check", true);
    row(2, "Italic", "Italic", "check", true);
    row(2, "Underline", "Underline", "check", true);
    row(2, "Left", "Left", "group", true);
    row(2, "Center", "Center", "group", true);
    row(2, "Right", "Right", "group", true);
    row(2, "Bullet", "Bullet", "push", true);
    row(2, "FontColor", "FontColor", "push", true);
    row(3, "Calculator", "Calculator", "push", true);
    row(3, "TimeDate", "Time & Date", "push", true);
    row(3, "Picture", "Insert Picture", "push", true);
    row(3, "Spell", "Check Spell", "push", true);
    row(4, "Horizontal", "Tile Horizontally", "push", true);
    row(4, "Vertical", "Tile Vertically", "push", true);
    row(4, "Cascade", "Cascade", "push", true);
    row(4, "Arrange", "Arrange Icons", "push", true);
    row(4, "Minimize", "Minimize All", "push", true);
    row(4, "Maximize", "Maximize all", "push", true);
}

void TestToolbars::buttons()
{
    QFETCH(int, band);
    QFETCH(QString, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, style);
    QFETCH(bool, enabled);
    MainWindowFixture f;
    QAction *a = buttonOf(*f.main, key);
    QVERIFY(a);
    QCOMPARE(a->objectName(), key);
    QCOMPARE(toolbarOf(*f.main, a), f.main->toolbar(band));
    QCOMPARE(a->toolTip(), toolTip);
    // "push" means not checkable, "check" means checkable with no exclusive group, and "group"
    // means checkable inside an exclusive group, as the three alignment buttons are.
    QCOMPARE(a->isCheckable(), style != QLatin1String("push"));
    const bool grouped = a->actionGroup() && a->actionGroup()->isExclusive();
    QCOMPARE(grouped, style == QLatin1String("group"));
    QCOMPARE(a->isEnabled(), enabled);

    // An icon-only tool button of the toolbar's 16-pixel size.
    auto *tb = qobject_cast<QToolButton *>(f.main->toolbar(band)->widgetForAction(a));
    QVERIFY(tb);
    QCOMPARE(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(tb->iconSize(), QSize(16, 16));
    QVERIFY(!tb->icon().isNull());
}

void TestToolbars::startingBands()
{
    MainWindowFixture f;
    QVERIFY(f.main->toolbar(1)->isVisible());
    QVERIFY(f.main->toolbar(2)->isVisible());
    QVERIFY(!f.main->toolbar(3)->isVisible());
    QVERIFY(!f.main->toolbar(4)->isVisible());
    // Exactly one alignment is pressed from the start.
    QVERIFY(buttonOf(*f.main, QStringLiteral("Left"))->isChecked());
    QVERIFY(!buttonOf(*f.main, QStringLiteral("Center"))->isChecked());
    QVERIFY(!buttonOf(*f.main, QStringLiteral("Right"))->isChecked());
    for (const char *key : {"Bold", "Italic", "Underline"})
        QVERIFY2(!buttonOf(*f.main, QString::fromLatin1(key))->isChecked(), key);
}

void TestToolbars::bandsWrapToFit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fontBelowStandard");
    QTest::addColumn<bool>("othersBelowTools");
    QTest::newRow("wide window") << 1200 << false << false;
    // At 1200 pixels everything fits on one row with Tools below. At the default width Font wraps
    // below Standard. At 260 pixels Others also wraps below Tools.
    QTest::newRow("default width") << MainWindow::DefaultWidth / 15 << true << false;
    QTest::newRow("narrow window") << 260 << true << true;
}

void TestToolbars::bandsWrapToFit()
{
    QFETCH(int, width);
    QFETCH(bool, fontBelowStandard);
    QFETCH(bool, othersBelowTools);
    MainWindowFixture f;
    f.main->toolbar(3)->show();
    f.main->toolbar(4)->show();
    f.main->resize(width, 600);
    // The new width is applied through events, so both the width and the band positions are
    // polled.
    QTRY_COMPARE(f.main->width(), width);
    QTRY_COMPARE(f.main->toolbar(2)->y() > f.main->toolbar(1)->y(), fontBelowStandard);
    QTRY_COMPARE(f.main->toolbar(4)->y() > f.main->toolbar(3)->y(), othersBelowTools);
    QVERIFY(f.main->toolbar(3)->y() > f.main->toolbar(2)->y()); // Tools always starts a row
    // Below the default width the boxes may move into the toolbar's overflow menu, so they are
    // checked only at or above it.
    if (width >= MainWindow::DefaultWidth / 15) {
        // Both font boxes stay on the toolbar, not in its overflow menu.
        QVERIFY(f.main->fontNameBox()->isVisible());
        QVERIFY(f.main->fontSizeBox()->isVisible());
    }

    // Hiding the Standard band lets the Font band move up to the first row.
    f.main->toolbar(1)->hide();
    // No break before the Font band means it no longer starts a row of its own.
    QTRY_VERIFY(!f.main->toolBarBreak(f.main->toolbar(2)));
}

void TestToolbars::icons_data()
{
    QTest::addColumn<QString>("key");
    // Entries with a null key are skipped, and every other entry adds one row.
    for (const Toolbars::ButtonDef &def : Toolbars::buttons())
        if (def.key)
            QTest::newRow(def.key) << QString::fromLatin1(def.key);
}

void TestToolbars::icons()
{
    QFETCH(QString, key);
    const QString path = Toolbars::iconPath(key);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    // The icon file must scale to both 16 and 32 pixels at exactly the requested size, and neither
    // result may be fully transparent.
    for (int size : {16, 32}) {
        const QPixmap pm = icon.pixmap(QSize(size, size));
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.size(), QSize(size, size));
        QVERIFY2(drawsSomething(pm), qPrintable(QStringLiteral("%1 at %2 px is blank").arg(key).arg(size)));
    }
}

// ---------------------------------------------------------------------------------------------
// Button actions

void TestToolbars::checkButtonsSetWhatTheyShow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("before"); // 0 plain, 1 all set, 2 first word set
    for (const char *key : {"Bold", "Italic", "Underline"}) {
        QTest::addRow("%s on plain text", key) << QString::fromLatin1(key) << 0;
        QTest::addRow("%s on text that has it", key) << QString::fromLatin1(key) << 1;
        QTest::addRow("%s on mixed text", key) << QString::fromLatin1(key) << 2;
    }
}

void TestToolbars::checkButtonsSetWhatTheyShow()
{
    QFETCH(QString, key);
    QFETCH(int, before);
    MainWindowFixture f;
    RichTextBox *t = f.active()->textBox();
    // "abc def" has seven characters. With before set to 2, only "abc" gets the attribute, so the
    // full selection reads as mixed.
    t->setCrlfText(QStringLiteral("abc def"));
    if (before == 1) {
        t->select(0, 7);
        setAttribute(t, key, true);
    } else if (before == 2) {
        t->select(0, 3);
        setAttribute(t, key, true);
    }
    // All seven characters are selected, whatever was formatted before.
    t->select(0, 7);
    QAction *a = buttonOf(*f.main, key);

    // The first click sets the attribute on the whole selection and checks the button for every
    // starting case; the second click clears it everywhere.
    click(*f.main, key);
    QVERIFY(a->isChecked());
    QCOMPARE(tri(attribute(t, key)), QStringLiteral("yes"));

    click(*f.main, key);
    QVERIFY(!a->isChecked());
    QCOMPARE(tri(attribute(t, key)), QStringLiteral("no"));
    // The buttons change formatting only, never the text.
    QCOMPARE(t->crlfText(), QStringLiteral("abc def"));
}

void TestToolbars::alignmentGroup_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("key");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::newRow("Center after Left") << "Left"
                                       << "Center" << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("Right after Center") << "Center"
                                        << "Right" << Qt::Alignment(Qt::AlignRight);
    QTest::newRow("Left after Right") << "Right"
                                      << "Left" << Qt::Alignment(Qt::AlignLeft);
}

void TestToolbars::alignmentGroup()
{
    QFETCH(QString, first);
    QFETCH(QString, key);
    QFETCH(Qt::Alignment, alignment);
    MainWindowFixture f;
    RichTextBox *t = f.active()->textBox();
    // The paragraphs span 0-2, 5-7 and 10-14, with each CR LF pair counted as two characters.
    t->setCrlfText(QStringLiteral("one\r\ntwo\r\nthree"));
    t->select(0, 3);
    click(*f.main, first);
    // From the middle of the first paragraph into the second: both paragraphs follow.
    t->select(1, 6);
    click(*f.main, key);

    // Exactly the clicked alignment ends up checked; the exclusive group unchecks the one set
    // before.
    for (const char *k : {"Left", "Center", "Right"})
        QCOMPARE(buttonOf(*f.main, QString::fromLatin1(k))->isChecked(), key == QLatin1String(k));
    QCOMPARE(t->selectionAlignment(), std::optional<Qt::Alignment>(alignment));
    // A caret at 0 reads the first paragraph, and one at 10 reads the start of the third.
    t->select(0, 0);
    QCOMPARE(t->selectionAlignment(), std::optional<Qt::Alignment>(alignment));
    t->select(10, 0);
    QCOMPARE(t->selectionAlignment(),
             std::optional<Qt::Alignment>(Qt::AlignLeft)); // the third paragraph is untouched
}

void TestToolbars::bulletButton()
{
    MainWindowFixture f;
    RichTextBox *t = f.active()->textBox();
    t->setCrlfText(QStringLiteral("one\r\ntwo\r\nthree"));
    t->select(0, 0);
    // The caret at 0 bullets only the first paragraph.
    t->setSelectionBullet(true);
    // The first paragraph only is bulleted: the button bullets all of the selection's.
    t->select(1, 6);
    // On a partly bulleted selection the button bullets every paragraph it touches; being a push
    // button, it stays unchecked.
    click(*f.main, QStringLiteral("Bullet"));
    QCOMPARE(tri(t->selectionBullet()), QStringLiteral("yes"));
    QVERIFY(!buttonOf(*f.main, QStringLiteral("Bullet"))->isChecked());

    // A second click on a fully bulleted selection removes the bullets from the first two
    // paragraphs.
    click(*f.main, QStringLiteral("Bullet"));
    QCOMPARE(tri(t->selectionBullet()), QStringLiteral("no"));
    t->select(10, 0);
    QCOMPARE(tri(t->selectionBullet()), QStringLiteral("no")); // the third paragraph never had one
}

void TestToolbars::clipboardButtons()
{
    MainWindowFixture f;
    RichTextBox *t = f.active()->textBox();
    t->setCrlfText(QStringLiteral("abc def"));
    // Positions 0 to 3 are "abc" plus the trailing space.
    t->select(0, 4);
    click(*f.main, QStringLiteral("Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc "));
    QCOMPARE(t->crlfText(), QStringLiteral("abc def"));

    click(*f.main, QStringLiteral("Cut"));
    QCOMPARE(t->crlfText(), QStringLiteral("def"));

    // After the cut "def" remains, and a caret at its end, 3, makes Paste append.
    t->select(3, 0);
    click(*f.main, QStringLiteral("Paste"));
    QCOMPARE(t->crlfText(), QStringLiteral("defabc "));
}

void TestToolbars::undoRedoButtons()
{
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    doc->textBox()->setFocus();
    // Each key is delivered before the next is sent, so every character is its own undo step and
    // Undo removes only "b".
    for (QChar ch : QStringLiteral("ab")) {
        KeySender::send(QString(ch), doc->textBox());
        deliverKeys();
    }
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("ab"));
    click(*f.main, QStringLiteral("Undo"));
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("a"));
    click(*f.main, QStringLiteral("Redo"));
    QCOMPARE(doc->textBox()->crlfText(), QStringLiteral("ab"));
}

void TestToolbars::newAndSaveButtons()
{
    MainWindowFixture f;
    DocumentWindow *first = f.active();
    click(*f.main, QStringLiteral("New"));
    DocumentWindow *second = f.active();
    // New adds a document window, makes it active and numbers it 2.
    QVERIFY(second && second != first);
    QCOMPARE(second->document()->caption(), QStringLiteral("Untitled:2"));

    // Save acts on the active document only.
    second->textBox()->setCrlfText(QStringLiteral("second"));
    const QString file = f.path(QStringLiteral("saved.rtf"));
    {
        // The document is untitled, so Save opens a file dialog, which chooseFile answers with the
        // path.
        ModalAnswer choose(chooseFile(file));
        click(*f.main, QStringLiteral("Save"));
        QVERIFY(choose.answered());
    }
    // Saving sets the caption to the saved path.
    QCOMPARE(second->document()->caption(), file);
    QCOMPARE(first->document()->caption(), QStringLiteral("Untitled:1"));
    // The file is loaded back into a separate Document to confirm the saved text.
    Document check(1);
    QVERIFY(check.load(file));
    QCOMPARE(check.textDocument()->toPlainText(), QStringLiteral("second"));
}

void TestToolbars::minimizeAndMaximizeButtons()
{
    MainWindowFixture f;
    f.main->newDocument();
    const QList<DocumentWindow *> docs = f.main->windows().open();
    QCOMPARE(docs.size(), 2);

    click(*f.main, QStringLiteral("Minimize"));
    // Minimize All minimizes each document window but not the main window.
    for (DocumentWindow *d : docs)
        QVERIFY2(d->subWindow()->isMinimized(), qPrintable(d->document()->caption()));
    QVERIFY(!f.main->isMinimized());

    click(*f.main, QStringLiteral("Maximize"));
    for (DocumentWindow *d : docs)
        QVERIFY2(d->subWindow()->isMaximized(), qPrintable(d->document()->caption()));
    QVERIFY(!f.main->isMinimized());
}

void TestToolbars::buttonsWithoutDocumentDoNothing()
{
    MainWindowFixture f;
    for (DocumentWindow *d : f.main->windows().open()) {
        d->approveClose();
        d->subWindow()->close();
    }
    // Sub-windows leave the open list through events, so the empty list is polled.
    QTRY_VERIFY(f.main->windows().open().isEmpty());
    QVERIFY(!f.main->activeDocumentWindow());

    // Every other button is clicked with no document open. The checks at the end require no window
    // to open and the main window to stay shown.
    for (const Toolbars::ButtonDef &def : Toolbars::buttons()) {
        const QString key = def.key ? QString::fromLatin1(def.key) : QString();
        if (key.isEmpty() || key == QLatin1String("New") || key == QLatin1String("Open"))
            continue; // those two open windows of their own
        if (key == QLatin1String("Calculator")) {
            // The calculator works without a document: it opens, modal, and Esc closes it.
            testsupport::ModalAnswer esc([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
            click(*f.main, key);
            QVERIFY(esc.answered());
            QCOMPARE(esc.seen().title, QStringLiteral("Calculator"));
            continue;
        }
        QAction *a = buttonOf(*f.main, key);
        // Disabled buttons are skipped, since a click on them would do nothing.
        if (a->isEnabled())
            click(*f.main, key);
    }
    // The font boxes must also take Enter with no document open.
    enterInBox(f.main->fontNameBox(), QStringLiteral("DejaVu Sans"));
    enterInBox(f.main->fontSizeBox(), QStringLiteral("24"));
    QVERIFY(f.main->windows().open().isEmpty());
    QVERIFY(f.main->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Font boxes

void TestToolbars::sizeChosenFromList()
{
    MainWindowFixture f;
    RichTextBox *t = f.active()->textBox();
    t->setCrlfText(QStringLiteral("abc def"));
    t->select(4, 3);
    QComboBox *box = f.main->fontSizeBox();
    box->setFocus();
    // 24 has to be one of the listed sizes.
    const int index = box->findText(QStringLiteral("24"));
    QVERIFY(index >= 0);
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The row is scrolled into view so the clicked point lies on it.
    view->scrollTo(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());

    QTRY_COMPARE(t->selectionPointSize(), std::optional<double>(24.0));
    // Without a window manager the window is not made active again once the list closes;
    // the text is the widget that gets the focus when it is.
    QCOMPARE(f.main->focusWidget(), t);
    // The selection of "def" survives the choice.
    QCOMPARE(t->selectionLength(), 3);
    t->select(0, 3);
    // "abc" keeps its size, so only the selection changed.
    QVERIFY(t->selectionPointSize() != std::optional<double>(24.0)); // only the selection
}

void TestToolbars::fontBoxesEnter_data()
{
    QTest::addColumn<bool>("nameBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("size");
    QTest::newRow("listed name") << true << "DejaVu Serif"
                                 << "DejaVu Serif" << 0.0;
    // A name that is not installed is still applied as typed.
    QTest::newRow("name not installed") << true << "AdarshaLipiNormal"
                                        << "AdarshaLipiNormal" << 0.0;
    QTest::newRow("listed size") << false << "24"
                                 << "" << 24.0;
    QTest::newRow("size not listed") << false << "10.5"
                                     << "" << 10.5;
    // Surrounding spaces are trimmed, so " 80 " sets 80.
    QTest::newRow("size with spaces") << false << " 80 "
                                      << "" << 80.0;
}

void TestToolbars::fontBoxesEnter()
{
    QFETCH(bool, nameBox);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(double, size);
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("abc def"));
    t->select(0, 3);
    enterInBox(nameBox ? f.main->fontNameBox() : f.main->fontSizeBox(), typed);

    if (nameBox)
        QCOMPARE(t->selectionFontFamily(), std::optional<QString>(name));
    else
        QCOMPARE(t->selectionPointSize(), std::optional<double>(size));
    QVERIFY(t->hasFocus());
    // As choosing from the list does: the selection stays for the next box.
    QCOMPARE(t->selectionStart(), 0);
    QCOMPARE(t->selectionLength(), 3);
    QCOMPARE(t->crlfText(), QStringLiteral("abc def"));
    // Enter must not open any further window.
    QVERIFY(f.main->windows().open().size() == 1);
}

void TestToolbars::refusedEntryChangesNothing_data()
{
    QTest::addColumn<bool>("nameBox");
    QTest::addColumn<QString>("typed");
    // Refused entries cover sizes that are not a number, zero, 5000, negative or empty, and names
    // that are empty or blank.
    QTest::newRow("size not a number") << false << "abc";
    QTest::newRow("size zero") << false << "0";
    QTest::newRow("size too large") << false << "5000";
    QTest::newRow("size negative") << false << "-12";
    QTest::newRow("size empty") << false << "";
    QTest::newRow("name empty") << true << "";
    QTest::newRow("name blank") << true << "   ";
}

void TestToolbars::refusedEntryChangesNothing()
{
    QFETCH(bool, nameBox);
    QFETCH(QString, typed);
    MainWindowFixture f;
    DocumentWindow *doc = f.active();
    RichTextBox *t = doc->textBox();
    t->setCrlfText(QStringLiteral("abc def"));
    t->select(0, 3);
    // The HTML snapshot includes formatting, so any change in format also fails the comparison
    // below.
    const QString before = t->document()->toHtml();
    doc->document()->setModified(false);
    QComboBox *box = nameBox ? f.main->fontNameBox() : f.main->fontSizeBox();

    enterInBox(box, typed);
    QCOMPARE(t->document()->toHtml(), before);
    QVERIFY(!doc->document()->isModified());
    QVERIFY(box->hasFocus()); // the user can correct the entry
    // Refusing an entry shows no modal message box.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Status bar

void TestToolbars::caretReportOnActivation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("report");
    // Pos counts from 1, so offset 5 shows as 6. With a selection it reads start+1, a colon, then
    // the length, as in "2:6". Ln is the line over the total line count, and Col is the 1-based
    // column: offset 12 on the line starting at 10 gives Col 3.
    QTest::newRow("empty document") << "" << 0 << 0 << "Pos: 1  Ln 1/1  Col 1 ";
    QTest::newRow("very beginning") << "abc\r\ndef\r\nghi" << 0 << 0 << "Pos: 1  Ln 1/3  Col 1 ";
    QTest::newRow("start of second line") << "abc\r\ndef\r\nghi" << 5 << 0 << "Pos: 6  Ln 2/3  Col 1 ";
    QTest::newRow("inside last line") << "abc\r\ndef\r\nghi" << 12 << 0 << "Pos: 13  Ln 3/3  Col 3 ";
    QTest::newRow("selection") << "abc\r\ndef\r\nghi" << 1 << 6 << "Pos: 2:6  Ln 1/3  Col 2 ";
}

void TestToolbars::caretReportOnActivation()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, report);
    MainWindowFixture f;
    f.main->statusBar()->show();
    DocumentWindow *doc = f.active();
    doc->textBox()->setCrlfText(text);
    doc->textBox()->select(selStart, selLength);
    // A second document takes over and the panel is overwritten with "-", so any report seen
    // afterwards must come from the activation.
    f.main->newDocument();
    QVERIFY(f.active() != doc);
    f.main->setStatusText(QStringLiteral("-"));

    // Activating doc again must rewrite panel 2 at once, so it is read without polling.
    f.main->mdiArea()->setActiveSubWindow(doc->subWindow());
    QCOMPARE(f.active(), doc);
    QVERIFY(f.main->statusPanel(2)->isVisible());
    QCOMPARE(f.main->statusPanel(2)->text(), report);

    // Moving the caret afterwards leaves the report as it was (the caret's signals are sent at
    // once, so a report they caused would be there now).
    doc->textBox()->select(doc->textBox()->textLength(), 0);
    QCOMPARE(f.main->statusPanel(2)->text(), report);
}

void TestToolbars::clockAndLockPanels()
{
    MainWindowFixture f;
    f.main->statusBar()->show();
    const QLocale locale = QLocale::system();
    // Panels 3 and 4 hold the time and date. Parsing them back in the system locale's short format
    // checks their format rather than their value.
    const QString time = f.main->statusPanel(3)->text();
    const QString date = f.main->statusPanel(4)->text();
    QVERIFY2(locale.toTime(time, QLocale::ShortFormat).isValid(), qPrintable(time));
    QVERIFY2(locale.toDate(date, QLocale::ShortFormat).isValid(), qPrintable(date));

    // Lock states come only from an X server; without one every lock panel is greyed.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("the lock panels are checked offscreen, where no lock state can be read");
    // The offscreen platform has no lock state, so LockKeys reports it as unavailable.
    QVERIFY(!LockKeys::available());
    // Panels 6, 7 and 8 keep their labels and stay visible but disabled.
    for (const auto &[panel, text] : {std::pair{6, "NUM"}, std::pair{7, "CAPS"}, std::pair{8, "SCRL"}}) {
        QLabel *label = f.main->statusPanel(panel);
        QCOMPARE(label->text(), QString::fromLatin1(text));
        QVERIFY(!label->isEnabled());
        QVERIFY(label->isVisible());
    }
}

QTEST_MAIN(TestToolbars)
#include "tst_toolbars.moc"
