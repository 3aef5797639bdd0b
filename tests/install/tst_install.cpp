// Installing into a temporary prefix: the program, its data folder where the program looks for
// it, the launcher, the icon and the software-centre description, each checked by the
// desktop's own validators; the installed program started with a file, as the launcher starts it.

#include "support/program_run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The outcome of one child process: exitCode stays -1 when the process did not finish or did not
// exit normally, and output then holds QProcess's error text instead of the program's output.
struct Result
{
    int exitCode = -1;
    QString output;
};

// Starts the program with standard output and standard error merged into one channel, so a failure
// message shows both, and waits at most 120 seconds. A normal exit with a nonzero code keeps that
// code and everything the program printed, for the caller's QVERIFY2 message.
Result run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, p.errorString()};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAll())};
}

} // namespace

// Every slot reads the one tree that initTestCase installs into m_prefix. QtTest runs initTestCase
// before the other slots and skips them when it fails, so no check runs against a half-made
// install.
class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void launcher();
    void launcherValidates();
    void metainfoValidates();
    void iconDraws();
    void installedProgramRuns();
    void installedProgramOpensAFile();

private:
    // Deleted with its contents when the test object goes, so nothing installed outlives the run.
    QTemporaryDir m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // Installs the build tree named by QUILLORA_BUILD_DIR at compile time into the temporary
    // prefix, using the build system's own install rules.
    const Result r = run(QStringLiteral("cmake"),
                         {QStringLiteral("--install"), QStringLiteral(QUILLORA_BUILD_DIR),
                          QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("file");
    // Each row is a path relative to the prefix, and only its existence is checked.
    QTest::newRow("program") << "bin/quillora";
    // The program finds its data beside it as ../share/quillora, known by its Others folder.
    QTest::newRow("typing sound") << "share/quillora/Others/Type.wav";
    QTest::newRow("toolbar icons") << "share/quillora/icons/Find.svg";
    QTest::newRow("launcher") << "share/applications/org.quillora.Quillora.desktop";
    QTest::newRow("icon") << "share/icons/hicolor/scalable/apps/org.quillora.Quillora.svg";
    QTest::newRow("metainfo") << "share/metainfo/org.quillora.Quillora.metainfo.xml";
}

void TestInstall::installedFiles()
{
    QFETCH(QString, file);
    // The path is the failure message, so a failing row names what is missing.
    QVERIFY2(QFile::exists(m_prefix.filePath(file)), qPrintable(file));
    // The desktop files are not part of the program's own data.
    QVERIFY(!QFile::exists(m_prefix.filePath(QStringLiteral("share/quillora/desktop"))));
}

// Reads the desktop entry as "key=value" lines. The eq > 0 test skips lines with no "=" or
// starting with one, such as the group header, and a later line with the same key replaces an
// earlier one. Keys with a locale suffix, such as "Name[fr]", stay separate keys, so the checks
// below see only the untranslated values.
void TestInstall::launcher()
{
    QFile file(m_prefix.filePath(QStringLiteral("share/applications/org.quillora.Quillora.desktop")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QString> entry;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            entry.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Quillora"));
    // In the Desktop Entry format, "%F" hands the launched program a list of local files, which
    // installedProgramOpensAFile imitates.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("quillora %F"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("org.quillora.Quillora"));
    // Compared whole, with the trailing ";" included.
    QCOMPARE(entry.value(QStringLiteral("MimeType")), QStringLiteral("application/rtf;text/rtf;text/plain;"));
    QCOMPARE(entry.value(QStringLiteral("Categories")), QStringLiteral("Office;WordProcessor;"));
    QVERIFY(!entry.value(QStringLiteral("GenericName")).isEmpty());
    QVERIFY(!entry.value(QStringLiteral("Comment")).isEmpty());
}

void TestInstall::launcherValidates()
{
    const Result r = run(
        QStringLiteral("desktop-file-validate"),
        {m_prefix.filePath(QStringLiteral("share/applications/org.quillora.Quillora.desktop"))});
    // Exit code 0 alone is not enough: any printed warning or hint also fails the check.
    QVERIFY2(r.exitCode == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
}

void TestInstall::metainfoValidates()
{
    // "--no-net" keeps the validation offline, and "--strict" turns its warnings into failures.
    const Result r = run(
        QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
         m_prefix.filePath(QStringLiteral("share/metainfo/org.quillora.Quillora.metainfo.xml"))});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
}

void TestInstall::iconDraws()
{
    QSvgRenderer icon(
        m_prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/org.quillora.Quillora.svg")));
    QVERIFY(icon.isValid());
    // The default size comes from the SVG's own width and height, or from its view box.
    QCOMPARE(icon.defaultSize(), QSize(128, 128));
}

void TestInstall::installedProgramRuns()
{
    const Result r = run(m_prefix.filePath(QStringLiteral("bin/quillora")), {QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    // Trimmed, so the line end after the version is not compared.
    QCOMPARE(r.output.trimmed(), QStringLiteral("Quillora 0.1"));
}

void TestInstall::installedProgramOpensAFile()
{
    // Holds both the program's home folder and the document, and both go away when the test
    // returns.
    QTemporaryDir dir;
    // The tip of the day on: its tips come from the data folder, so the installed copy shows one
    // of the installed tips only when it finds its folder.
    testsupport::ProgramRun run(dir.filePath(QStringLiteral("home")), "[StartUp]\nShowTip=1\n",
                                m_prefix.filePath(QStringLiteral("bin/quillora")));
    QVERIFY(run.ready);
    const QString doc = dir.filePath(QStringLiteral("letter.rtf"));
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A minimal RTF document whose only text is "Dear friend".
    file.write("{\\rtf1\\ansi Dear friend}");
    file.close();
    QString failure;
    // The document path goes to the program as an argument, as the launcher's "%F" passes it. A
    // non-empty failure text ends the test with that text as its message.
    const QJsonObject report = run.startReport({doc}, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QFile tipsFile(m_prefix.filePath(QStringLiteral("share/quillora/Others/TIPOFDAY.TXT")));
    QVERIFY(tipsFile.open(QIODevice::ReadOnly | QIODevice::Text));
    // Each non-empty line of the installed tips file is one tip.
    const QStringList tips =
        QString::fromUtf8(tipsFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QString shown;
    // If several dialogs carry that title, the last one's text is kept. With none, shown stays
    // empty and no tip can match.
    for (const QJsonValue &dialog : report.value(QStringLiteral("dialogs")).toArray())
        if (dialog[QStringLiteral("title")].toString() == QLatin1String("Tip of the Day"))
            shown = dialog[QStringLiteral("text")].toString();
    // A blank tip would be contained in any text, even an empty one, so blank lines never count as
    // shown.
    const auto isShown = [&](const QString &tip) {
        return !tip.trimmed().isEmpty() && shown.contains(tip.trimmed());
    };
    QVERIFY2(std::any_of(tips.begin(), tips.end(), isShown), qPrintable(shown));

    const QJsonArray windows = report.value(QStringLiteral("windows")).toArray();
    // The opened document must be the second of exactly two windows, captioned with its full path
    // and holding the RTF's plain text.
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows.at(1)[QStringLiteral("caption")].toString(), doc);
    QCOMPARE(windows.at(1)[QStringLiteral("text")].toString(), QStringLiteral("Dear friend"));
    QCOMPARE(report.value(QStringLiteral("active")).toString(), doc);
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
