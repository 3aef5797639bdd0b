// Insert Picture: the file dialog, the preview, and the picture pasted into the document.

#include "editor/rich_text_box.h"
#include "support/modal_answer.h"
#include "tools/insert_picture_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using testsupport::ModalAnswer;

namespace {

// A picture larger than the 369 x 169 preview, with a different colour in each corner.
QImage largePicture()
{
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The red square falls inside the preview's top-left area and shows that the picture is drawn
    // from its own top-left corner.
    p.fillRect(0, 0, 10, 10, Qt::red);
    // The blue square lies beyond the 369 by 169 preview, so only the whole picture contains it.
    p.fillRect(590, 290, 10, 10, Qt::blue);
    return image;
}

// For ModalAnswer: picks `path` in the file dialog, or cancels it when `path` is empty;
// records the dialog's title and filters.
auto fileChoice(const QString &path, QString *title = nullptr, QStringList *filters = nullptr)
{
    // Captures by value, pointers included, so the lambda can outlive the call; the pointed-to
    // strings must outlive it.
    return [=](QWidget *w) {
        auto *fd = qobject_cast<QFileDialog *>(w);
        // Any other dialog is rejected so it cannot block the test.
        if (!fd) {
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            return;
        }
        if (title)
            *title = fd->windowTitle();
        if (filters)
            *filters = fd->nameFilters();
        if (path.isEmpty()) {
            fd->reject();
            return;
        }
        fd->selectFile(path);
        // Selecting the file and then accepting makes the dialog return that path as the user's
        // choice.
        QMetaObject::invokeMethod(fd, "accept");
    };
}

// The images in `doc`, in order, with their document position.
QList<std::pair<int, QImage>> picturesIn(const QTextDocument &doc)
{
    QList<std::pair<int, QImage>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            // Each image fragment refers to its picture by name, and the picture is fetched from
            // the document's image resources under that name.
            const QString name = f.charFormat().toImageFormat().name();
            out.append(
                {f.position(), doc.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>()});
        }
    }
    return out;
}

} // namespace

class TestInsertPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void browseShowsThePictureClipped();
    void browseKeepsThePreviewWhenNothingUsableIsChosen_data();
    void browseKeepsThePreviewWhenNothingUsableIsChosen();
    void insertPastesThePictureWholeAtTheCaret();
    void insertWithoutAPictureDoesNothing();
    void cancelClosesWithoutInserting_data();
    void cancelClosesWithoutInserting();

private:
    QTemporaryDir m_dir;
    QString m_large;
};

void TestInsertPicture::initTestCase()
{
    // All sample files share one folder that lives for the whole test class.
    QVERIFY(m_dir.isValid());
    m_large = m_dir.filePath(QStringLiteral("large.png"));
    QVERIFY(largePicture().save(m_large));
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::green);
    // An 8 by 8 picture whose size, unlike the large one, shows which file was loaded last.
    QVERIFY(small.save(m_dir.filePath(QStringLiteral("small.bmp"))));
    // Qt reads GIF but does not write it.
    QVERIFY(QFile::copy(QStringLiteral(QUILLORA_TEST_DATA "/pictures/green.gif"),
                        m_dir.filePath(QStringLiteral("small.gif"))));
    QVERIFY(small.save(m_dir.filePath(QStringLiteral("small.jpg"))));
    // Text with a .png name passes the file dialog's filter but cannot be loaded as a picture.
    QFile notPicture(m_dir.filePath(QStringLiteral("notes.png")));
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("these are words, not a picture\n");
}

void TestInsertPicture::browseShowsThePictureClipped()
{
    RichTextBox box;
    InsertPictureDialog dialog(&box);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Picture"));

    QString title;
    QStringList filters;
    {
        // The block ends the answerer's life before the recorded title and filters are checked.
        ModalAnswer answer(fileChoice(m_large, &title, &filters));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdBrowse"))->click();
        QVERIFY(answer.answered());
    }
    QCOMPARE(title, QStringLiteral("Insert Picture"));
    QCOMPARE(filters, (QStringList{"Bitmaps (*.bmp *.dib)", "GIF Images (*.gif)", "JPEG Images (*.jpg)",
                                   "PNG Images (*.png)"}));
    // Textloc shows the path of the chosen file.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Textloc"))->text(), m_large);

    // Shown at its own size from the top left, cut off at the preview's edges.
    QLabel *preview = dialog.findChild<QLabel *>(QStringLiteral("Picture1"));
    // At 15 twips per pixel, 5535 by 2535 twips is 369 by 169 pixels.
    QCOMPARE(preview->size(), QSize(369, 169)); // 5535 x 2535 twips
    // The label holds the whole 600 by 300 pixmap; only its display is cut to the label.
    QCOMPARE(preview->pixmap().size(), QSize(600, 300));
    const QImage shown = preview->grab().toImage();
    // Samples are taken inside the frame so that they read picture pixels, not the border.
    const int inset = preview->frameWidth();
    QCOMPARE(QColor(shown.pixel(inset + 2, inset + 2)), QColor(Qt::red));
    // The preview's bottom-right corner is still white, because the blue corner at 590 and beyond
    // lies past the preview's cut.
    QCOMPARE(QColor(shown.pixel(shown.width() - inset - 2, shown.height() - inset - 2)), QColor(Qt::white));

    // Each of the other kinds the filters offer loads too.
    for (const char *name : {"small.bmp", "small.gif", "small.jpg"}) {
        ModalAnswer answer(fileChoice(m_dir.filePath(QString::fromLatin1(name))));
        dialog.findChild<QPushButton *>(QStringLiteral("cmdBrowse"))->click();
        QVERIFY(answer.answered());
        // picture() reports the last picture loaded, so each 8 by 8 result replaces the large one.
        QCOMPARE(dialog.picture().size(), QSize(8, 8));
    }
}

void TestInsertPicture::browseKeepsThePreviewWhenNothingUsableIsChosen_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("not a picture") << QStringLiteral("notes.png");
    QTest::newRow("file dialog cancelled") << QString();
}

void TestInsertPicture::browseKeepsThePreviewWhenNothingUsableIsChosen()
{
    QFETCH(QString, choice);
    RichTextBox box;
    InsertPictureDialog dialog(&box);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    {
        ModalAnswer answer(fileChoice(m_large));
        // The first browse loads the large picture, which the second, failed choice must leave in
        // place.
        dialog.browse();
    }
    {
        ModalAnswer answer(fileChoice(choice.isEmpty() ? QString() : m_dir.filePath(choice)));
        dialog.browse();
        QVERIFY(answer.answered());
    }
    // Path, picture and preview all still belong to the large picture.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("Textloc"))->text(), m_large);
    QCOMPARE(dialog.picture().size(), QSize(600, 300));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().size(), QSize(600, 300));
}

void TestInsertPicture::insertPastesThePictureWholeAtTheCaret()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("abcd"));
    box.setSelectionStart(2);
    // Counts changed signals, so the test can check that the insertion is a single change.
    int changes = 0;
    connect(&box, &RichTextBox::changed, &box, [&changes] { ++changes; });
    QPointer<InsertPictureDialog> dialog = new InsertPictureDialog(&box);
    // Deleting on close lets the QPointer go null once Insert has closed the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    {
        ModalAnswer answer(fileChoice(m_large));
        dialog->browse();
    }
    dialog->findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();
    QTRY_VERIFY(dialog.isNull());

    // The picture takes one character, the object replacement character, at the caret's position
    // 2, between "ab" and "cd".
    QCOMPARE(box.crlfText(), QStringLiteral("ab") + QChar::ObjectReplacementCharacter + "cd");
    QCOMPARE(changes, 1);
    const auto pictures = picturesIn(*box.document());
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().first, 2);
    QCOMPARE(pictures.first().second.size(), QSize(600, 300)); // whole, not the preview's cut
    // Pixel 595, 295 is in the blue square, which only the uncut picture has.
    QCOMPARE(QColor(pictures.first().second.pixel(595, 295)), QColor(Qt::blue));
    // The picture stays on the clipboard, and the document writes it out with its size.
    QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(600, 300));
    // Selects the one picture character at position 2, so the RTF below covers just the picture.
    box.select(2, 1);
    const QByteArray rtf = box.selectedRtf();
    // RTF must carry the picture with its full 600 by 300 pixel size.
    QVERIFY2(rtf.contains("\\pict") && rtf.contains("\\picw600") && rtf.contains("\\pich300"),
             rtf.left(300).constData());
}

void TestInsertPicture::insertWithoutAPictureDoesNothing()
{
    RichTextBox box;
    box.setCrlfText(QStringLiteral("abcd"));
    box.select(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    InsertPictureDialog dialog(&box);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Insert is clicked with no picture loaded.
    dialog.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->click();

    QVERIFY(dialog.isVisible());
    QCOMPARE(box.crlfText(), QStringLiteral("abcd"));
    // Nothing was inserted and the dialog stayed open, and the clipboard still holds its earlier
    // text, so a failed insert does not touch the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestInsertPicture::cancelClosesWithoutInserting_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
}

void TestInsertPicture::cancelClosesWithoutInserting()
{
    QFETCH(bool, escape);
    RichTextBox box;
    box.setCrlfText(QStringLiteral("abcd"));
    QPointer<InsertPictureDialog> dialog = new InsertPictureDialog(&box);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    {
        ModalAnswer answer(fileChoice(m_large));
        // A picture is loaded first, so the test shows that closing discards it rather than
        // inserting it.
        dialog->browse();
    }
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    QTRY_VERIFY(dialog.isNull());
    // Whether closed with Cancel or Esc, the dialog is deleted and the text is unchanged.
    QCOMPARE(box.crlfText(), QStringLiteral("abcd"));
}

QTEST_MAIN(TestInsertPicture)
#include "tst_insert_picture.moc"
