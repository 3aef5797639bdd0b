// Reading and writing a document's file: a file that cannot be read or written says why in
// words and leaves the document as it was.

#include "document/document.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

class TestDocumentFile : public QObject
{
    Q_OBJECT

private slots:
    void loadErrorsNameTheReason_data();
    void loadErrorsNameTheReason();
};

void TestDocumentFile::loadErrorsNameTheReason_data()
{
    QTest::addColumn<QString>("path"); // "<tmp>" stands for a temporary folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "<tmp>/missing.rtf"
                                  << "The file does not exist.";
    QTest::newRow("folder") << "<tmp>"
                            << "It is a folder, not a file.";
    // Opens, but reading it fails, for every user root included.
    QTest::newRow("unreadable") << "/proc/self/mem"
                                << "Input/output error";
}

void TestDocumentFile::loadErrorsNameTheReason()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    path.replace(QStringLiteral("<tmp>"), dir.path());
    Document document(1);
    QTextCursor(document.textDocument()).insertText(QStringLiteral("kept"));
    QSignalSpy loads(&document, &Document::loaded);
    QString why;
    QVERIFY(!document.load(path, &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    QCOMPARE(document.textDocument()->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(loads.count(), 0);
    QVERIFY(!document.save(dir.path(), &why));
}

QTEST_MAIN(TestDocumentFile)
#include "tst_document_file.moc"
