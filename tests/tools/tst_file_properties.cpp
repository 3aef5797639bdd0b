/*
 * Covers how file sizes and file times are turned into text, how filePropertiesOf gathers a path's
 * name, location, size, times and attribute flags, and how DocumentPropertiesDialog shows them in
 * read-only controls. Real files are written into a temporary directory by writeFile, with a
 * chosen size and chosen modification and access times, and then read back. Paths of the form
 * "Untitled:N" yield fixed values: 0 bytes and the zero file time. Times appear in UTC as
 * day/month/year and hour:minute:second, without leading zeros. The read-only flag follows a
 * missing write permission, and the hidden flag follows a leading dot in the name.
 */
#include "platform/shell_info.h"
#include "tools/document_properties_dialog.h"
#include "tools/file_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

// Builds times in UTC, so the expected texts do not depend on the machine's time zone.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Returns an empty string on success and the error text otherwise. A failed QCOMPARE against
// QString() then shows the reason. The file holds size bytes of 'x'.
QString writeFile(const QString &path, qint64 size, const QDateTime &modified, const QDateTime &accessed)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write(QByteArray(size, 'x'));
    // The data is flushed before the times are set. Otherwise a later write of buffered bytes
    // could move the modification time.
    if (!f.flush() || !f.setFileTime(modified, QFileDevice::FileModificationTime)
        || !f.setFileTime(accessed, QFileDevice::FileAccessTime))
        return f.errorString();
    return {};
}

} // namespace

class TestFileProperties : public QObject
{
    Q_OBJECT
private slots:
    void byteSize_data();
    void byteSize();
    void timeText_data();
    void timeText();
    void untitled();
    void realFile();
    void attributes_data();
    void attributes();
    void dialogShowsTheFile();
    void dialogForUntitled();
};

void TestFileProperties::byteSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0 bytes";
    QTest::newRow("bytes") << qint64(532) << "532 bytes";
    QTest::newRow("largest in bytes") << qint64(1023) << "1023 bytes";
    QTest::newRow("one KB") << qint64(1024) << "1.00 KB";
    // Three significant digits, the rest cut off: 1340 bytes are 1.308 KB.
    QTest::newRow("1.30 KB") << qint64(1340) << "1.30 KB";
    // 10239 / 1024 is 9.999. The extra digits are cut off, giving 9.99 and not 10.0.
    QTest::newRow("below ten KB") << qint64(10239) << "9.99 KB";
    QTest::newRow("ten KB") << qint64(10240) << "10.0 KB";
    QTest::newRow("22.9 KB") << qint64(23506) << "22.9 KB";
    QTest::newRow("below 100 KB") << qint64(102399) << "99.9 KB";
    QTest::newRow("100 KB") << qint64(102400) << "100 KB";
    QTest::newRow("below 1000 KB") << qint64(1023999) << "999 KB";
    // 1000 KB would need four digits, so the size moves to MB: 1024000 / 1048576 = 0.976, cut to
    // 0.97.
    QTest::newRow("1000 KB is in MB") << qint64(1024000) << "0.97 MB";
    QTest::newRow("2.34 MB") << qint64(2453668) << "2.34 MB";
    QTest::newRow("2.28 MB") << qint64(2400016) << "2.28 MB";
    // 2400000000 / 1073741824 = 2.235, cut to 2.23.
    QTest::newRow("2.23 GB") << qint64(2400000000) << "2.23 GB";
    QTest::newRow("one TB") << qint64(1099511627776) << "1.00 TB";
    // A negative size reads as no bytes at all.
    QTest::newRow("negative") << qint64(-5) << "0 bytes";
}

void TestFileProperties::byteSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(ShellInfo::formatByteSize(bytes), text);
}

void TestFileProperties::timeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("date");
    QTest::newRow("no leading zeros") << utc(2004, 3, 5, 9, 7, 2) << "5/3/2004 9:7:2"
                                      << "5/3/2004";
    QTest::newRow("two-digit parts") << utc(2024, 12, 31, 23, 59, 58) << "31/12/2024 23:59:58"
                                     << "31/12/2024";
    // The zero file time reads as 1 January 1601 at midnight.
    QTest::newRow("zero file time") << ShellInfo::zeroFileTime() << "1/1/1601 0:0:0"
                                    << "1/1/1601";
    // East of Greenwich, just after local midnight, is still the day before.
    QTest::newRow("shown in UTC") << QDateTime(QDate(2024, 6, 2), QTime(0, 30), QTimeZone(5 * 3600))
                                  << "1/6/2024 19:30:0"
                                  << "1/6/2024";
}

// For the "shown in UTC" row, 00:30 on 2 June at UTC+5 is 19:30 on 1 June in UTC.
void TestFileProperties::timeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, full);
    QFETCH(QString, date);
    QCOMPARE(fileTimeText(time), full);
    QCOMPARE(fileDateText(time), date);
}

void TestFileProperties::untitled()
{
    // "Untitled:3" names no file. The location is kept as given and every other field gets its
    // placeholder value.
    const FileProperties p = filePropertiesOf(QStringLiteral("Untitled:3"));
    QCOMPARE(p.location, QStringLiteral("Untitled:3"));
    QCOMPARE(p.size, QStringLiteral("0 bytes"));
    QCOMPARE(p.created, QStringLiteral("1/1/1601 0:0:0"));
    QCOMPARE(p.modified, QStringLiteral("1/1/1601 0:0:0"));
    // The access time shows only its date.
    QCOMPARE(p.accessed, QStringLiteral("1/1/1601"));
    QVERIFY(!p.hidden && !p.readOnly && !p.system && !p.archive);
}

void TestFileProperties::realFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.rtf"));
    // 1340 bytes is the same size that the byteSize rows expect to read "1.30 KB".
    QCOMPARE(writeFile(path, 1340, utc(2004, 3, 5, 9, 7, 2), utc(2005, 11, 20, 22, 0, 0)), QString());
    const FileProperties p = filePropertiesOf(path);
    QCOMPARE(p.name, QStringLiteral("notes.rtf"));
    QCOMPARE(p.location, path);
    QCOMPARE(p.size, QStringLiteral("1.30 KB"));
    QCOMPARE(p.modified, QStringLiteral("5/3/2004 9:7:2"));
    QCOMPARE(p.accessed, QStringLiteral("20/11/2005"));
    // Made just now: its creation time is today's, whatever the file system keeps.
    QVERIFY2(p.created.startsWith(fileDateText(QDateTime::currentDateTimeUtc())), qPrintable(p.created));
}

void TestFileProperties::attributes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("plain") << "a.rtf" << true << false << false;
    QTest::newRow("dot name") << ".a.rtf" << true << true << false;
    QTest::newRow("no write permission") << "b.rtf" << false << false << true;
    QTest::newRow("hidden and read-only") << ".b" << false << true << true;
}

void TestFileProperties::attributes()
{
    QFETCH(QString, name);
    QFETCH(bool, writable);
    QFETCH(bool, hidden);
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(writeFile(path, 5, utc(2020, 1, 1, 0, 0, 0), utc(2020, 1, 1, 0, 0, 0)), QString());
    // Removing every write permission is what makes the file read-only.
    if (!writable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    const FileProperties p = filePropertiesOf(path);
    QCOMPARE(p.hidden, hidden);
    QCOMPARE(p.readOnly, readOnly);
    QVERIFY(!p.system);
    QVERIFY(!p.archive);
}

void TestFileProperties::dialogShowsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.rtf"));
    QCOMPARE(writeFile(path, 532, utc(2010, 7, 4, 12, 30, 5), utc(2011, 8, 9, 1, 2, 3)), QString());
    // Owner-read only: a read-only, non-hidden file.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    DocumentPropertiesDialog dialog(path);
    // The constructor has already gathered the file's data; any override cursor it set has been
    // removed again.
    QVERIFY(!QApplication::overrideCursor()); // the hourglass is gone again
    // A missing label yields a "<no name>" marker, so the comparison fails with a readable value
    // instead of a null dereference.
    auto text = [&](const char *name) {
        auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    };
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Document Properties"));
    QCOMPARE(text("lblName"), QStringLiteral("report.rtf"));
    QCOMPARE(text("lblLocation"), path);
    QCOMPARE(text("lblSize"), QStringLiteral("532 bytes"));
    // lblDate1 shows the full modification time, and lblDate2 only the date of last access.
    QCOMPARE(text("lblDate1"), QStringLiteral("4/7/2010 12:30:5"));
    QCOMPARE(text("lblDate2"), QStringLiteral("9/8/2011"));
    const struct
    {
        const char *name;
        bool ticked;
    } boxes[] = {{"chkAttrib1", false}, {"chkAttrib2", false}, {"chkAttrib3", true}, {"chkAttrib4", false}};
    for (const auto &b : boxes) {
        auto *box = dialog.findChild<QCheckBox *>(QLatin1String(b.name));
        QVERIFY2(box, b.name);
        QCOMPARE(box->isChecked(), b.ticked);
        // The boxes only display the attributes and cannot be changed.
        QVERIFY(!box->isEnabled());
    }
    auto *picture = dialog.findChild<QLabel *>(QStringLiteral("Picture1"));
    QVERIFY(picture && !picture->pixmap().isNull());
    // Esc closes.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void TestFileProperties::dialogForUntitled()
{
    DocumentPropertiesDialog dialog(QStringLiteral("Untitled:1"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblSize"))->text(), QStringLiteral("0 bytes"));
    // lblDate0 holds the creation time, which shows the zero file time for an untitled document.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblDate0"))->text(),
             QStringLiteral("1/1/1601 0:0:0"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblDate2"))->text(), QStringLiteral("1/1/1601"));
}

QTEST_MAIN(TestFileProperties)
#include "tst_file_properties.moc"
