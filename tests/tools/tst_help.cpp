/*
 * Checks the help contents parser and the help window, both against a small generated help folder
 * and against the pages shipped in the source tree's data/help folder. HelpContents::parse turns
 * contents HTML into ordered, de-duplicated HelpTopic title and page pairs. HelpContents::read and
 * links are used to check that every shipped page parses as XML, is listed in the contents, and
 * links only to pages and anchors that exist. The window tests drive HelpWindow's contents list
 * and its back, forward and contents actions. They also check that showHelp reuses one window and
 * reports a missing folder in a message box.
 */
#include "support/modal_answer.h"
#include "tools/help_contents.h"
#include "tools/help_window.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>

Q_DECLARE_METATYPE(QList<HelpTopic>)

namespace {

// The trailing slash lets page names be appended directly, as readAll and read callers do.
const QString ShippedHelp = QStringLiteral(QUILLORA_SOURCE_DIR "/data/help/");

QString readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty string, which the link check treats as a broken
    // link.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList shippedPages()
{
    // Only *.html files, sorted by name, so the data rows come in a stable order.
    return QDir(ShippedHelp).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole class; smallHelp may run more than once, and Truncate
    // overwrites any earlier files.
    QTemporaryDir m_dir;

    // A small help folder: contents and two topics, the second linking back to the first.
    QString smallHelp()
    {
        const QString folder = m_dir.filePath(QStringLiteral("help"));
        QDir().mkpath(folder);
        const auto write = [&](const QString &name, const QByteArray &html) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(html);
        };
        write(QStringLiteral("index.html"),
              "<html><body><h1>Contents</h1><ul><li><a href=\"one.html\">Topic one</a></li>"
              "<li><a href=\"two.html\">Topic two</a></li></ul></body></html>");
        write(QStringLiteral("one.html"), "<html><body><h1>One</h1><p>first page</p></body></html>");
        write(QStringLiteral("two.html"),
              "<html><body><h1>Two</h1><a href=\"one.html\">one</a></body></html>");
        // Returned with a trailing slash, in the same form as ShippedHelp.
        return folder + QLatin1Char('/');
    }

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QList<HelpTopic>>("topics");
        QTest::newRow("in order") << R"(<a href="b.html">B</a> <a href="a.html">A</a>)"
                                  << QList<HelpTopic>{{"B", "b.html"}, {"A", "a.html"}};
        // The title must lose its markup, have its entity decoded and its line break and indent
        // collapsed to one space to give "Keys & panel".
        QTest::newRow("markup and entities in the title") << R"(<A HREF="k.html"><b>Keys</b> &amp;
               panel</A>)" << QList<HelpTopic>{{"Keys & panel", "k.html"}};
        QTest::newRow("fragment kept out of the page")
            << R"(<a href="m.html#edit">Edit</a>)" << QList<HelpTopic>{{"Edit", "m.html"}};
        // A second link to the same page is dropped, and the first link's title is the one kept.
        QTest::newRow("each page once")
            << R"(<a href="m.html#a">A</a><a href="m.html#b">B</a>)" << QList<HelpTopic>{{"A", "m.html"}};
        // Pure fragments, absolute URLs, pages in subfolders and non-HTML files are not contents
        // topics, so none of them produce a topic.
        QTest::newRow("not pages of the folder")
            << R"(<a href="#top">Top</a><a href="http://example.invalid/x.html">Web</a>)"
               R"(<a href="sub/x.html">Sub</a><a href="logo.png">Logo</a>)"
            << QList<HelpTopic>{};
    }
    void parse()
    {
        QFETCH(QString, html);
        QFETCH(QList<HelpTopic>, topics);
        const QList<HelpTopic> got = HelpContents::parse(html);
        // Sizes are compared first so that every at(i) below is in range for both lists.
        QCOMPARE(got.size(), topics.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).title, topics.at(i).title);
            QCOMPARE(got.at(i).page, topics.at(i).page);
        }
    }

    // Every shipped page is well formed, in the contents, and links only to pages and anchors
    // that exist.
    void shippedPageIsSound_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &p : shippedPages())
            QTest::newRow(qPrintable(p)) << p;
    }
    void shippedPageIsSound()
    {
        QFETCH(QString, page);
        const QString html = readAll(ShippedHelp + page);
        // Reading through to the end with an XML reader requires each page to be well-formed XML,
        // not just HTML a browser would accept.
        QXmlStreamReader xml(html);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(),
                 qPrintable(QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString())));

        // index.html is the contents page itself, so it is not expected to be listed in it.
        if (page != QLatin1String("index.html")) {
            bool listed = false;
            for (const HelpTopic &t : HelpContents::read(ShippedHelp))
                listed = listed || t.page == page;
            QVERIFY2(listed, "not in the contents");
        }
        for (const QString &href : HelpContents::links(html)) {
            // Any colon marks a scheme such as http: or file:, so only relative links within the
            // folder pass.
            QVERIFY2(!href.contains(QLatin1Char(':')), qPrintable(href)); // nothing outside the folder
            const QString target = href.section(QLatin1Char('#'), 0, 0);
            const QString anchor = href.section(QLatin1Char('#'), 1);
            // An empty target means a link to an anchor in the same page, so that page's own HTML
            // is searched.
            const QString targetHtml = target.isEmpty() ? html : readAll(ShippedHelp + target);
            QVERIFY2(!targetHtml.isEmpty(), qPrintable(QStringLiteral("broken link ") + href));
            // Anchors are found by plain text search for a double-quoted id attribute, so an id
            // written with single quotes would be reported as missing.
            if (!anchor.isEmpty())
                QVERIFY2(targetHtml.contains(QStringLiteral("id=\"%1\"").arg(anchor)),
                         qPrintable(QStringLiteral("missing anchor ") + href));
        }
    }

    void shippedContentsCoverTheTopics()
    {
        QStringList titles;
        for (const HelpTopic &t : HelpContents::read(ShippedHelp))
            titles << t.title;
        // Joining all titles into one string and searching it case-insensitively lets each needed
        // phrase be part of a longer title.
        const QString all = titles.join(QLatin1Char('|'));
        for (const char *needed :
             {"File menu", "Edit menu", "View menu", "Insert menu", "Format menu", "Tools menu",
              "Window menu", "Help menu", "keyboard", "display font", "Printing", "File formats"})
            QVERIFY2(all.contains(QLatin1String(needed), Qt::CaseInsensitive), needed);
    }

    void contentsBackAndForward()
    {
        HelpWindow window(smallHelp());
        window.show();
        window.showContents();
        QCOMPARE(window.currentPage(), QStringLiteral("index.html"));
        QCOMPARE(window.contentsList()->count(), 2);
        QCOMPARE(window.contentsList()->item(1)->text(), QStringLiteral("Topic two"));
        QVERIFY(!window.backAction()->isEnabled());
        // Right after the contents page opens there is no history, so both Back and Forward are
        // disabled.
        QVERIFY(!window.forwardAction()->isEnabled());

        QListWidget *list = window.contentsList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(window.currentPage(), QStringLiteral("two.html"));
        QVERIFY(window.browser()->toPlainText().contains(QLatin1String("Two")));
        window.showPage(QStringLiteral("one.html"));
        // The list follows the shown page: opening one.html selects its row 0. History is now
        // index, two, one.
        QCOMPARE(list->currentRow(), 0);

        window.backAction()->trigger();
        QCOMPARE(window.currentPage(), QStringLiteral("two.html"));
        QVERIFY(window.forwardAction()->isEnabled());
        window.backAction()->trigger();
        QCOMPARE(window.currentPage(), QStringLiteral("index.html"));
        QVERIFY(!window.backAction()->isEnabled());
        window.forwardAction()->trigger();
        QCOMPARE(window.currentPage(), QStringLiteral("two.html"));
        window.contentsAction()->trigger();
        QCOMPARE(window.currentPage(), QStringLiteral("index.html"));
        // The contents page is not an item of the list, so no row is selected.
        QCOMPARE(list->currentRow(), -1);
        // Opening the contents from two.html drops the forward history to one.html.
        QVERIFY(!window.forwardAction()->isEnabled());
    }

    // F1 twice brings back the one window; it is not modal.
    void oneWindow()
    {
        const QString folder = smallHelp();
        QWidget owner;
        // An empty page name shows the contents page.
        HelpWindow *first = HelpWindow::showHelp(&owner, {}, folder);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->currentPage(), QStringLiteral("index.html"));
        // No modal widget is active, so the help window does not block its owner.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        HelpWindow *second = HelpWindow::showHelp(&owner, QStringLiteral("two.html"), folder);
        // The second call returns the same window and moves it to the requested page.
        QCOMPARE(second, first);
        QCOMPARE(second->currentPage(), QStringLiteral("two.html"));
    }

    void missingPages()
    {
        testsupport::ModalAnswer answer(QMessageBox::Ok);
        const QString folder = m_dir.filePath(QStringLiteral("nothing-here/"));
        // A folder that does not exist gives no window, only a message box whose text names the
        // folder.
        QCOMPARE(HelpWindow::showHelp(nullptr, {}, folder), nullptr);
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().title, QStringLiteral("Quillora"));
        QVERIFY2(answer.seen().text.contains(folder), qPrintable(answer.seen().text));
    }
};

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
