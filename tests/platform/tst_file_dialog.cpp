// The program's one file dialog on real folders: it reads no file of the folder it shows, so a
// file whose reading blocks cannot stop the program; and the extension a save filter adds.

#include "platform/file_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include "support/modal_answer.h"

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using testsupport::ModalAnswer;

namespace {

// A failed open records the failure and returns from this helper only, so the test goes on without
// that file.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

#ifdef Q_OS_LINUX
// The names of the files in a folder that anyone opened while it watched.
class OpenWatch
{
public:
    // m_fd is declared before m_watch, so it is set first and m_watch's initializer can test it.
    // If inotify_init1 fails, no watch is tried and m_watch is -1, so ok() reports either failure.
    // Watching the folder gives each event for a file in it that file's name.
    explicit OpenWatch(const QString &folder)
        : m_fd(inotify_init1(IN_NONBLOCK)),
          m_watch(m_fd < 0
                      ? -1
                      : inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS))
    {
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool ok() const { return m_watch >= 0; }

    // The descriptor is non-blocking, so read returns -1 once the queue is empty, and that ends
    // the loop. Each event is a header plus e->len bytes of name, so at steps over both. Events
    // with no name are about the folder itself and IN_ISDIR ones about a subfolder such as sub;
    // both are skipped. One file can give an open event and several access events, hence
    // removeDuplicates.
    QStringList filesOpened() const
    {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    names << QFile::decodeName(e->name);
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int m_fd;
    int m_watch;
};
#endif

} // namespace

class TestFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void readsNoFileOfTheFolderShown();
    void saveFilterAddsItsExtension_data();
    void saveFilterAddsItsExtension();
};

// The watch starts after the files are made, so the test's own writes are not counted. The
// dialog's listing and types are gathered while it is up, and they are checked after it is
// cancelled.
void TestFileDialog::readsNoFileOfTheFolderShown()
{
#ifndef Q_OS_LINUX
    QSKIP("watches file opens with inotify");
#else
    QTemporaryDir dir;
    const QString folder = dir.path();
    // A file without an extension makes a content-sniffing dialog read it; a named pipe blocks
    // whoever reads it until a writer comes, as /proc/kmsg does.
    writeFile(folder + QStringLiteral("/notes"), QByteArrayLiteral("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    writeFile(folder + QStringLiteral("/letter.txt"), QByteArrayLiteral("Dear reader"));
    writeFile(folder + QStringLiteral("/picture.png"), QByteArrayLiteral("not a picture at all"));
    // Opening the pipe to read it would wait for a writer, so a dialog that did that would hang
    // the test instead of failing it.
    QVERIFY(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600) == 0);
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    OpenWatch watch(folder);
    QVERIFY(watch.ok());

    FileDialog dialog;
    dialog.title = QStringLiteral("Open File");
    // The *.* pattern is handed to Qt as *, so notes, which has no dot, is shown too.
    dialog.filter = QStringLiteral("All files (*.*)|*.*");
    dialog.fileName = folder + QStringLiteral("/letter.txt");
    // These are filled in the callback and checked after showOpen returns, since a failed check
    // inside the lambda would only return from the lambda.
    QHash<QString, QString> types;
    QStringList listed;
    ModalAnswer look([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        auto *model = fd ? fd->findChild<QFileSystemModel *>() : nullptr;
        if (model) {
            const QStringList names{QStringLiteral("notes"), QStringLiteral("letter.txt"),
                                    QStringLiteral("picture.png")};
            auto typeOf = [&](const QString &name) {
                // Column 2 of a QFileSystemModel is its type column; it stays empty until the
                // model has worked out that file's type.
                return model->index(folder + QLatin1Char('/') + name, 2).data().toString();
            };
            // The dialog's folder reader fills the list in, and then the types file by file.
            const QModelIndex root = model->index(folder);
            (void)QTest::qWaitFor(
                [&] {
                    // The wait asks for four rows and a type for each of the three files. Its
                    // result is dropped, so after ten seconds the callback goes on anyway and the
                    // checks below report what is missing.
                    return model->rowCount(root) >= 4
                           && std::all_of(names.begin(), names.end(),
                                          [&](const QString &n) { return !typeOf(n).isEmpty(); });
                },
                10000);
            for (const QString &n : names)
                types.insert(n, typeOf(n));
            for (int row = 0; row < model->rowCount(root); ++row)
                listed << model->index(row, 0, root).data().toString();
        }
        static_cast<QDialog *>(w)->reject();
    });
    QVERIFY(!dialog.showOpen(nullptr));
    QVERIFY(look.answered());

    QCOMPARE(watch.filesOpened(), QStringList());
    // The rows are sorted because the model's row order is not relied on. The expected rows leave
    // out the pipe and include sub.
    listed.sort();
    QCOMPARE(listed, (QStringList{"letter.txt", "notes", "picture.png", "sub"}));
    // Types come from the names: the contents would have said PDF and plain text.
    const QMimeDatabase mime;
    QCOMPARE(types.value(QStringLiteral("letter.txt")),
             mime.mimeTypeForName(QStringLiteral("text/plain")).comment());
    QCOMPARE(types.value(QStringLiteral("picture.png")),
             mime.mimeTypeForName(QStringLiteral("image/png")).comment());
    // notes has no extension, so its type may be anything but what its contents would give; the
    // message prints the type it got.
    QVERIFY2(!types.value(QStringLiteral("notes")).contains(QLatin1String("PDF")),
             qPrintable(types.value(QStringLiteral("notes"))));
#endif
}

// filterIndex counts from 1 in the order of the filter string. The .rtf extension is added only
// under the RTF filter and only to a name with no dot, so report.txt and v1.2 report stay as
// typed.
void TestFileDialog::saveFilterAddsItsExtension_data()
{
    QTest::addColumn<int>("filterIndex"); // 1 RTF, 2 Text, 3 All files
    QTest::addColumn<bool>("switchToRtf"); // the user picks the RTF filter in the dialog
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("RTF filter, no extension") << 1 << false << "report"
                                              << "report.rtf";
    QTest::newRow("RTF filter, other extension") << 1 << false << "report.txt"
                                                 << "report.txt";
    QTest::newRow("RTF filter, a dot in the name") << 1 << false << "v1.2 report"
                                                   << "v1.2 report";
    QTest::newRow("text filter") << 2 << false << "report"
                                 << "report";
    QTest::newRow("all files") << 3 << false << "report"
                               << "report";
    // The filter in force when the dialog is accepted is the one that counts: the dialog opens on
    // All files and the user moves to RTF.
    QTest::newRow("RTF chosen in the dialog") << 3 << true << "report"
                                              << "report.rtf";
}

void TestFileDialog::saveFilterAddsItsExtension()
{
    QFETCH(int, filterIndex);
    QFETCH(bool, switchToRtf);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    FileDialog dialog;
    dialog.title = QStringLiteral("Save As");
    dialog.filter = QStringLiteral("RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|All files (*.*)|*.*");
    dialog.filterIndex = filterIndex;
    dialog.defaultExtension = QStringLiteral("rtf");
    dialog.fileName = dir.filePath(QStringLiteral("old.rtf"));
    ModalAnswer answer([&](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        if (!fd)
            return static_cast<QDialog *>(w)->reject();
        if (switchToRtf) {
            // As the user does: the filter box, then the arrow keys up to the first entry.
            auto *types = fd->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            while (types->currentIndex() > 0)
                QTest::keyClick(types, Qt::Key_Up);
        }
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        QMetaObject::invokeMethod(fd, "accept");
    });
    QVERIFY(dialog.showSave(nullptr));
    QVERIFY(answer.answered());
    // The typed name is expected to land in the folder of fileName, hence dir.filePath(saved).
    QCOMPARE(dialog.fileName, dir.filePath(saved));
}

QTEST_MAIN(TestFileDialog)
#include "tst_file_dialog.moc"
