// Files from the desktop: files named on the command line open as File > Open opens them (in the
// main window, and in the real program seen from outside), the program answers --help and
// --version without a display, and the File menus show the recent files, which survive a restart.

#include "document/document.h"
#include "platform/recent_files.h"
#include "support/main_window_fixture.h"
#include "support/modal_answer.h"
#include "support/program_run.h"
#include "support/standin_font.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QtTest>

using namespace testsupport;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList recentTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->objectName().startsWith(QLatin1String("mnurecent"))
            || a->objectName() == QLatin1String("mnuclearrecent"))
            out << a->text();
    return out;
}

QAction *recentItem(QMenu *menu, int number)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == QStringLiteral("mnurecent%1").arg(number))
            return a;
    return nullptr;
}

QMenu *fileMenu(DocumentWindow *window)
{
    return window->menu(QStringLiteral("&File"));
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void filesOnTheCommandLine();
    void programStartedWithFiles();
    void helpAndVersion_data();
    void helpAndVersion();
    void recentFilesInEveryFileMenu();
    void recentFilesAcrossARestart();
    void recentFileThatIsGone();
};

void TestFiles::filesOnTheCommandLine()
{
    MainWindowFixture f;
    const QString rtf = f.path(QStringLiteral("one.rtf"));
    const QString text = f.path(QStringLiteral("two.rtf")); // by its content, plain text
    const QString missing = f.path(QStringLiteral("missing.rtf"));
    writeFile(rtf, "{\\rtf1\\ansi {\\b bold} one}");
    writeFile(text, "plain \\b text");
    ModalAnswer ok(QMessageBox::Ok);
    // Relative names are taken from the current folder.
    QDir::setCurrent(f.dir.path());
    f.main->openFiles({QStringLiteral("one.rtf"), missing, text});
    QVERIFY(ok.answered());
    QCOMPARE(ok.seen().title, QStringLiteral("Quillora"));
    QVERIFY(ok.seen().text.contains(missing));

    const QList<DocumentWindow *> open = f.main->windows().open();
    QCOMPARE(open.size(), 3);
    // The ordinary start-up's empty document first, then the files in the order given.
    QCOMPARE(open.at(0)->document()->caption(), QStringLiteral("Untitled:1"));
    QCOMPARE(open.at(1)->document()->caption(), rtf);
    QCOMPARE(open.at(2)->document()->caption(), text);
    QCOMPARE(open.at(1)->textBox()->crlfText(), QStringLiteral("bold one"));
    open.at(1)->textBox()->select(0, 4);
    QCOMPARE(open.at(1)->textBox()->selectionBold(), std::optional<bool>(true));
    QCOMPARE(open.at(2)->textBox()->crlfText(), QStringLiteral("plain \\b text"));
    QCOMPARE(f.main->activeDocumentWindow(), open.at(2));
    QVERIFY(!open.at(1)->document()->isModified());
    QVERIFY(!open.at(2)->document()->isModified());
}

// The built program started with files as a desktop starts it, checked from outside through the
// report it gives when asked (QUILLORA_START_REPORT): what each window shows, which one is
// active, and every box it put in front of the user.
void TestFiles::programStartedWithFiles()
{
    QTemporaryDir dir;
    ProgramRun run(dir.filePath(QStringLiteral("home")));
    QVERIFY(run.ready);
    // The display font is there, so the only box is the one this test is about.
    const std::optional<standin::Font> font = standin::build(dir.filePath(QStringLiteral("font")),
                                                             standin::Flavour::Symbol);
    QVERIFY(font);
    run.env.insert(QStringLiteral("FONTCONFIG_FILE"), font->fontsConf);
    run.workingFolder = dir.path();
    const QString rtf = dir.filePath(QStringLiteral("letter.txt")); // RTF by its content, whatever its name
    const QString text = dir.filePath(QStringLiteral("notes.rtf")); // plain text by its content
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));
    writeFile(rtf, "{\\rtf1\\ansi {\\b Dear} friend,\\par yours}");
    writeFile(text, "plain \\b text {not a group}\n");

    // The message Open gives for the missing file.
    QString openSays;
    {
        MainWindowFixture f;
        ModalAnswer ok(QMessageBox::Ok);
        QVERIFY(!f.main->openDocument(missing));
        QVERIFY(ok.answered());
        openSays = ok.seen().text;
    }
    QVERIFY(openSays.contains(missing));

    QString failure;
    // A relative name is taken from the program's current folder.
    const QJsonObject report = run.startReport({QStringLiteral("letter.txt"), missing, text}, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QJsonArray dialogs = report.value(QStringLiteral("dialogs")).toArray();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.at(0)[QStringLiteral("title")].toString(), QStringLiteral("Quillora"));
    QCOMPARE(dialogs.at(0)[QStringLiteral("text")].toString(), openSays);

    QStringList captions, texts;
    for (const QJsonValue &window : report.value(QStringLiteral("windows")).toArray()) {
        captions << window[QStringLiteral("caption")].toString();
        texts << window[QStringLiteral("text")].toString();
    }
    // The ordinary start-up's empty document first, then the files that could be read, in order.
    QCOMPARE(captions, (QStringList{QStringLiteral("Untitled:1"), rtf, text}));
    QCOMPARE(texts, (QStringList{QString(), QStringLiteral("Dear friend,\nyours"),
                                 QStringLiteral("plain \\b text {not a group}\n")}));
    QCOMPARE(report.value(QStringLiteral("active")).toString(), text);
    QCOMPARE(report.value(QStringLiteral("title")).toString(), QStringLiteral("Quillora - [%1]").arg(text));
}

void TestFiles::helpAndVersion_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("version") << "--version"
                             << "Quillora 0.1" << 0;
    QTest::newRow("help names the files") << "--help"
                                          << "[FILE...]" << 0;
    QTest::newRow("an unknown option") << "--no-such-option"
                                       << "Unknown option 'no-such-option'" << 1;
}

void TestFiles::helpAndVersion()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QFETCH(int, exitCode);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (option != QLatin1String("--no-such-option"))
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // help and version need no display at all
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUILLORA_BUILD_DIR "/quillora"), {option});
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QVERIFY2(out.contains(expected), qPrintable(out));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
}

void TestFiles::recentFilesInEveryFileMenu()
{
    MainWindowFixture f;
    QCOMPARE(recentTexts(fileMenu(f.active())), QStringList());
    const QString a = f.path(QStringLiteral("a & b.rtf"));
    const QString b = f.path(QStringLiteral("b.txt"));
    writeFile(a, "{\\rtf1 a}");
    writeFile(b, "b");
    DocumentWindow *first = f.active();
    f.main->openDocument(a);
    f.main->openDocument(b);
    const QStringList expected{"&1 b.txt", "&2 a && b.rtf", "Clear Recent Files"};
    for (DocumentWindow *w : f.main->windows().open())
        QCOMPARE(recentTexts(fileMenu(w)), expected);
    // Just above Exit, after a separator of their own.
    const QList<QAction *> items = fileMenu(first)->actions();
    QCOMPARE(items.at(items.size() - 2)->isSeparator(), true);
    QCOMPARE(items.at(items.size() - 3)->text(), QStringLiteral("Clear Recent Files"));
    QCOMPARE(items.last()->objectName(), QStringLiteral("mnuexit"));

    // Saving under a new name puts that file first.
    const QString saved = f.path(QStringLiteral("new.rtf"));
    {
        ModalAnswer choose(chooseFile(saved));
        QVERIFY(first->saveAs());
    }
    QCOMPARE(recentTexts(fileMenu(f.active())).first(), QStringLiteral("&1 new.rtf"));

    recentItem(fileMenu(first), 3)->trigger(); // a & b.rtf, open already: nothing happens
    QCOMPARE(f.main->windows().open().size(), 3);

    for (QAction *a : fileMenu(first)->actions())
        if (a->objectName() == QLatin1String("mnuclearrecent"))
            a->trigger();
    QCOMPARE(recentTexts(fileMenu(first)), QStringList());
    QVERIFY(f.main->recentFiles().paths().isEmpty());
}

void TestFiles::recentFilesAcrossARestart()
{
    MainWindowFixture f;
    const QString path = f.path(QStringLiteral("kept.rtf"));
    writeFile(path, "{\\rtf1 kept}");
    f.main->openDocument(path);
    ModalAnswer no(QMessageBox::No);
    QVERIFY(f.main->close());
    f.main.reset();

    f.start(); // the next start of the program, on the same settings
    QCOMPARE(f.main->frameMenus().first()->title(), QStringLiteral("&File"));
    QCOMPARE(recentTexts(fileMenu(f.active())), (QStringList{"&1 kept.rtf", "Clear Recent Files"}));
    recentItem(fileMenu(f.active()), 1)->trigger();
    QCOMPARE(f.main->activeDocumentWindow()->document()->filePath(), path);
    QCOMPARE(f.main->activeDocumentWindow()->textBox()->crlfText(), QStringLiteral("kept"));
    // The frame's own File menu, shown while no document is open, lists them too.
    QCOMPARE(recentTexts(f.main->frameMenus().first()), (QStringList{"&1 kept.rtf", "Clear Recent Files"}));
}

void TestFiles::recentFileThatIsGone()
{
    MainWindowFixture f;
    const QString gone = f.path(QStringLiteral("gone.rtf"));
    const QString kept = f.path(QStringLiteral("kept.rtf"));
    writeFile(gone, "{\\rtf1 gone}");
    writeFile(kept, "{\\rtf1 kept}");
    f.main->recentFiles().add(gone);
    f.main->recentFiles().add(kept);
    QVERIFY(QFile::remove(gone));
    ModalAnswer ok(QMessageBox::Ok);
    recentItem(fileMenu(f.active()), 2)->trigger();
    QVERIFY(ok.answered());
    QVERIFY(ok.seen().text.contains(gone));
    QCOMPARE(f.main->windows().open().size(), 1);
    QCOMPARE(f.main->recentFiles().paths(), QStringList{kept});
    QCOMPARE(recentTexts(fileMenu(f.active())), (QStringList{"&1 kept.rtf", "Clear Recent Files"}));
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
