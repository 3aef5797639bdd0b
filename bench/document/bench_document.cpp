// quillora-bench-document: drives a real document window.
//
//   memory SIZE EDITS     a SIZE-character document, EDITS single-character edits (typing and
//                         Backspace at places all over the text); prints what the undo history
//                         and the change tracking hold.
//   keystroke SIZE KEYS   types KEYS characters into the middle of a SIZE-character document;
//                         run it under callgrind, collecting only typeKeys() or the change path.
//   open FILE [SECONDS]   milliseconds from opening FILE into a document window until it is shown;
//                         with SECONDS, the window then stays up that long (for screenshots).
//   make-text SIZE FILE   writes a plain-text document of SIZE characters in paragraphs.
//   tour SECONDS          shows the main window with two documents, every toolbar and the
//                         status bar for SECONDS (for screenshots under a virtual display).

#include "document/document.h"
#include "document/document_window.h"
#include "document/undo_manager.h"
#include "editor/document_layout.h"
#include "editor/rich_text_box.h"
#include "fonts/display_font.h"
#include "platform/settings_store.h"
#include "shell/main_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <cstdio>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

// Paragraphs of about 300 characters of code page 1252 text, as a long Bengali document has.
QString makeText(qsizetype size)
{
    static const QString words[] = {QStringLiteral("Avi"),           QStringLiteral("\u00E8\u00A1L"),
                                    QStringLiteral("\u2026\u00D1m"), QStringLiteral("KviY"),
                                    QStringLiteral("evsjv"),         QStringLiteral("\u00C6\u00EBc")};
    QString out;
    out.reserve(size + 400);
    QRandomGenerator rng(42);
    int para = 0;
    while (out.size() < size) {
        out += words[rng.bounded(6)];
        para += 1;
        if (para % 50 == 0)
            out += QLatin1String("\r\n");
        else
            out += QLatin1Char(' ');
    }
    out.truncate(size);
    return out;
}

qint64 rssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Window
{
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath(QStringLiteral("q.conf"))};
    MainWindow main{settings};
    DocumentWindow *doc = nullptr;

    Window()
    {
        main.startUp();
        main.resize(1000, 700);
        main.show();
        doc = main.activeDocumentWindow();
    }
    void fill(qsizetype size)
    {
        doc->textBox()->setCrlfText(makeText(size));
        // Let the control finish laying the document out, as it does while the user looks.
        auto *layout = qobject_cast<DocumentLayout *>(doc->textBox()->document()->documentLayout());
        if (layout && qEnvironmentVariableIsSet("QUILLORA_BENCH_FORCE_LAYOUT"))
            layout->layoutAll();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 + size / 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
};

// Collected by callgrind (--toggle-collect=typeKeys*): the whole keystroke, control included.
Q_NEVER_INLINE void typeKeys(RichTextBox *t, int keys)
{
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(t, char('a' + i % 26));
}

int memory(qsizetype size, int edits)
{
    Window w;
    w.fill(size);
    RichTextBox *t = w.doc->textBox();
    const qint64 before = rssKiB();
    const qsizetype logBefore = w.doc->document()->undoManager().memoryBytes();
    QRandomGenerator rng(7);
    for (int i = 0; i < edits; ++i) {
        if (i % 20 == 0)
            t->setSelectionStart(int(rng.bounded(t->textLength())));
        if (i % 5 == 4)
            QTest::keyClick(t, Qt::Key_Backspace);
        else
            QTest::keyClick(t, char('a' + i % 26));
    }
    const qint64 after = rssKiB();
    const double mib = 1024.0 * 1024.0;
    std::printf("document: %lld characters, %d single-character edits\n", (long long)size, edits);
    std::printf("undo snapshots: %lld, redo: %lld\n",
                (long long)w.doc->document()->undoManager().undoStack().size(),
                (long long)w.doc->document()->undoManager().redoStack().size());
    std::printf("undo history (edit log + snapshots): %.2f MiB (%.2f MiB before the edits)\n",
                w.doc->document()->undoManager().memoryBytes() / mib, logBefore / mib);
    std::printf("text mirror of the change tracking: %.2f MiB\n", t->textLength() * 2 / mib);
    std::printf("process RSS growth during the edits: %.2f MiB\n", (after - before) / 1024.0);
    std::printf("whole-text snapshots would hold: %.1f GiB\n",
                double(size) * 2 * w.doc->document()->undoManager().undoStack().size() / (mib * 1024));
    return 0;
}

int keystroke(qsizetype size, int keys)
{
    Window w;
    w.fill(size);
    RichTextBox *t = w.doc->textBox();
    t->setSelectionStart(t->textLength() / 2);
    typeKeys(t, 1); // warm-up: first layout of the caret's block
    // Under callgrind --instr-atstart=no only the keystrokes are measured.
    CALLGRIND_START_INSTRUMENTATION;
    typeKeys(t, keys);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("typed %d keys into %lld characters; snapshots %lld; layout paint device %p\n", keys,
                (long long)size, (long long)w.doc->document()->undoManager().undoStack().size(),
                (void *)t->document()->documentLayout()->paintDevice());
    return 0;
}

int open(const QString &file, int seconds)
{
    Window w;
    QElapsedTimer timer;
    timer.start();
    DocumentWindow *doc = w.main.openDocument(file);
    if (!doc)
        return 1;
    QCoreApplication::processEvents();
    doc->textBox()->viewport()->repaint();
    const qint64 ms = timer.elapsed();
    std::printf("%s: %lld characters shown in %lld ms\n", qPrintable(file),
                (long long)doc->textBox()->textLength(), (long long)ms);
    std::fflush(stdout);
    if (seconds > 0) {
        w.main.resize(1100, 760);
        doc->showMaximized();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < seconds * 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return 0;
}

int tour(int seconds)
{
    Window w;
    w.main.resize(1100, 760);
    DocumentWindow *first = w.doc;
    QTest::keyClicks(first->textBox(), QStringLiteral("Avgvi evsjv www.example.org "));
    first->textBox()->select(0, 5);
    first->textBox()->setSelectionBold(true);
    for (const char *name : {"mnutoolstb", "mnuotherstb", "mnustatusbar"})
        first->action(QString::fromLatin1(name))->trigger();
    DocumentWindow *second = w.main.newDocument();
    second->textBox()->setCrlfText(QStringLiteral("\u00E8\u00A1L \u2026\u00D1m KviY"));
    w.main.arrangeWindows(MainWindow::Arrangement::TileVertically);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DisplayFont::install(); // as the program does at start-up
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("memory"))
        return memory(args.value(2, QStringLiteral("1000000")).toLongLong(),
                      args.value(3, QStringLiteral("10000")).toInt());
    if (mode == QLatin1String("keystroke"))
        return keystroke(args.value(2, QStringLiteral("1000")).toLongLong(),
                         args.value(3, QStringLiteral("20")).toInt());
    if (mode == QLatin1String("open") && args.size() > 2)
        return open(args.value(2), args.value(3).toInt());
    if (mode == QLatin1String("tour"))
        return tour(args.value(2, QStringLiteral("5")).toInt());
    if (mode == QLatin1String("make-text") && args.size() > 3) {
        QFile f(args.value(3));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(makeText(args.value(2).toLongLong()).toUtf8());
        return 0;
    }
    std::fprintf(
        stderr,
        "usage: %s memory SIZE EDITS | keystroke SIZE KEYS | open FILE [SECONDS] | make-text SIZE FILE\n",
        argv[0]);
    return 2;
}
