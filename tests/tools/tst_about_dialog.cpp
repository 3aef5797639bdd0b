/*
 * Tests the About box: its tab and label texts, the owner name read from the account database, the
 * ways it closes, and the system information button. Before each test, init() replaces PATH with
 * an empty bin folder. cleanup() then restores the value saved in initTestCase(), so each system
 * information case sees only the programs it writes there with addProgram(). Those programs are
 * shell scripts made by recorder(), and readLog() shows which one ran and with which arguments.
 * The tests use ModalAnswer to check whether a message box was answered and what it showed.
 */
#include "platform/user_account.h"
#include "support/modal_answer.h"
#include "tools/about_dialog.h"
#include "tools/system_info.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Runs the About box's system information step with PATH set to a folder of stand-in
// programs, each writing its name and arguments to a file when it runs.
class AboutDialogTest : public QObject
{
    Q_OBJECT

private:
    // Holds PATH as the test process started, so that cleanup() can restore it after each test.
    QByteArray m_path;
    QTemporaryDir m_dir;

    QString bin() const { return m_dir.filePath(QStringLiteral("bin")); }
    QString log() const { return m_dir.filePath(QStringLiteral("started.txt")); }

    // QVERIFY returns only from this helper, so the caller goes on even when the open fails.
    // Permissions are for the owner only, and leaving out ExeOwner gives a file that cannot be
    // started, which the "not executable" row needs.
    void addProgram(const QString &name, const QByteArray &script, bool executable = true)
    {
        QFile f(bin() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            perms |= QFile::ExeOwner;
        f.setPermissions(perms);
    }
    QString readLog() const
    {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QByteArray recorder() const
    {
        // The script writes its own base name ($0 with the folder stripped) and then each
        // argument, each on a line of its own, so "mate-system-monitor --show-system-tab" logs two
        // lines. The log path is quoted for the shell, and > truncates the file, so only the last
        // run is shown.
        return "#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\" > '" + log().toUtf8() + "'\n";
    }

private slots:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void init()
    {
        // Removing and recreating bin keeps programs from earlier rows out of this one. The log is
        // removed so that a test can tell when nothing ran.
        QDir(bin()).removeRecursively();
        QVERIFY(QDir().mkpath(bin()));
        QFile::remove(log());
        qputenv("PATH", bin().toLocal8Bit());
    }
    void cleanup() { qputenv("PATH", m_path); }

    void versionTab()
    {
        AboutDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Us"));
        QCOMPARE(dialog.tabs()->count(), 3);
        QCOMPARE(dialog.tabs()->tabText(0), QStringLiteral("Version"));
        QCOMPARE(dialog.tabs()->tabText(1), QStringLiteral("Support"));
        QCOMPARE(dialog.tabs()->tabText(2), QStringLiteral("About Us"));
        QCOMPARE(dialog.versionLabel()->text(), QStringLiteral("Version 2.0"));
        QCOMPARE(dialog.nameLabel()->font().family(), QStringLiteral("AdarshaLipiNormal"));
        QCOMPARE(dialog.nameLabel()->font().pointSize(), 36);
        QCOMPARE(dialog.okButton()->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.systemInfoButton()->text(), QStringLiteral("&System Info ..."));
    }

    // The owner is the account's full name as the account database gives it to another reader.
    void ownerFromTheAccount()
    {
        // getent has to be found, so this test brings back the real PATH; cleanup() sets it again
        // afterwards.
        qputenv("PATH", m_path);
        QProcess getent;
        getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(getuid())});
        QVERIFY(getent.waitForFinished());
        // A passwd line is name:password:uid:gid:comment:home:shell. Field 4 is the comment, and
        // the part before its first comma, trimmed, is the full name.
        const QList<QByteArray> fields = getent.readAllStandardOutput().trimmed().split(':');
        QVERIFY(fields.size() >= 5);
        const QString expected = QString::fromLocal8Bit(fields.at(4).split(',').first()).trimmed();
        AboutDialog dialog;
        QCOMPARE(dialog.ownerLabel()->text(), expected);
        QCOMPARE(dialog.organisationLabel()->text(), QString());
    }

    void fullNameFromComment_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QString>("name");
        QTest::newRow("name and other fields")
            << QByteArray("Ada Lovelace,Room 5,555-0101,") << "Ada Lovelace";
        QTest::newRow("name only") << QByteArray("Ada Lovelace") << "Ada Lovelace";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("no name, other fields") << QByteArray(",,,") << "";
        // Spaces around the name are trimmed and everything from the first comma on is dropped, so
        // ",,," gives an empty name.
        QTest::newRow("spaces around") << QByteArray("  Ada  ,") << "Ada";
    }
    void fullNameFromComment()
    {
        QFETCH(QByteArray, comment);
        QFETCH(QString, name);
        QCOMPARE(UserAccount::fullNameFromComment(comment), name);
    }

    // The first installed program of the list starts, with its own arguments.
    void systemInfoStarts_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected"); // what the started program writes
        QTest::newRow("only one") << QStringList{"gnome-system-monitor"} << "gnome-system-monitor\n";
        QTest::newRow("with arguments")
            << QStringList{"mate-system-monitor"} << "mate-system-monitor\n--show-system-tab\n";
        // All three programs are installed, yet kinfocenter is the one that runs, so it comes
        // before the other two in the dialog's list.
        QTest::newRow("earlier wins")
            << QStringList{"gnome-system-monitor", "hardinfo", "kinfocenter"} << "kinfocenter\n";
    }
    void systemInfoStarts()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        for (const QString &name : installed)
            addProgram(name, recorder());
        AboutDialog dialog;
        dialog.show();
        testsupport::ModalAnswer answer(QMessageBox::Ok, 500);
        QTest::mouseClick(dialog.systemInfoButton(), Qt::LeftButton);
        // The program writes its file once it runs, after the click has returned.
        QTRY_COMPARE(readLog(), expected);
        // No message box was answered, so finding a program shows no message.
        QVERIFY(!answer.answered());
    }

    // Nothing installed, a file that is no program, or a program that cannot run: the message
    // says so and nothing runs.
    void systemInfoUnavailable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("executable");
        // With an empty name, addProgram() is skipped and bin stays empty.
        QTest::newRow("nothing installed") << QString() << QByteArray() << false;
        QTest::newRow("not executable") << "hardinfo" << recorder() << false;
        // The file is executable, but its interpreter does not exist, so starting it fails.
        QTest::newRow("fails to start") << "hardinfo" << QByteArray("#!/nonexistent/interpreter\n") << true;
    }
    void systemInfoUnavailable()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        if (!name.isEmpty())
            addProgram(name, script, executable);
        AboutDialog dialog;
        dialog.show();
        testsupport::ModalAnswer answer(QMessageBox::Ok);
        QTest::mouseClick(dialog.systemInfoButton(), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().text,
                 QStringLiteral("La información del sistema no está disponible en este momento."));
        QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
        QCOMPARE(answer.seen().icon, QMessageBox::NoIcon);
        // No log file exists, so none of these rows ran the recorder, and the dialog stays open
        // after the message.
        QVERIFY(!QFile::exists(log()));
        QVERIFY(dialog.isVisible());
    }

    void okAndEscapeClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK") << false;
        QTest::newRow("Esc") << true;
    }
    void okAndEscapeClose()
    {
        QFETCH(bool, escape);
        AboutDialog dialog;
        dialog.show();
        // Waits until the window is exposed, so the key press or click reaches a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
    }

    // The title-bar button's way: shown without blocking, gone once closed.
    void modeless()
    {
        QWidget owner;
        owner.show();
        QPointer<AboutDialog> dialog = AboutDialog::showModeless(&owner);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        dialog->okButton()->click();
        // The QPointer turns null once the dialog object is destroyed. QTRY_VERIFY keeps the event
        // loop running, so the check also passes when the deletion is deferred.
        QTRY_VERIFY(dialog.isNull());
    }
};

QTEST_MAIN(AboutDialogTest)
#include "tst_about_dialog.moc"
