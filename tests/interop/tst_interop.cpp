// Quillora's RTF against the programs it exchanges files with: the text it reads from their
// files, and what they read from files it saves.
#include "editor/rich_text_box.h"
#include "rtf/plain_text.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString corpusDir()
{
    return QStringLiteral(QUILLORA_TEST_DATA "/rtf/corpus/");
}

QString readUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Peers lay text out their own way. Compared is the sequence of non-blank lines, with:
// - the byte order mark and trailing/inner runs of blanks (tabs included) made one space, so
//   table cells and indents compare by their text;
// - a leading list marker ("•", "·", "-", "*", "1.", "2)") removed: readers draw bullets and
//   numbers differently, and Quillora's document keeps only that a paragraph is bulleted;
// - lines made only of table rules ("----- ----") removed;
// - pandoc's plain-text markup for pictures ("[image]") and strike-through ("~~") removed;
// - the object character of a picture removed (it has no text).
QStringList normalise(QString text)
{
    text.remove(QChar(0xFEFF));
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QStringLiteral("[image]"));
    text.remove(QStringLiteral("~~"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression marker(QStringLiteral("^([\u2022\u00B7*\\-\u25E6\u25AA]|\\d+[.)])\\s+"));
    static const QRegularExpression rule(QStringLiteral("^[-=+| ]+$"));
    QStringList out;
    for (QString line : text.split(u'\n')) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        line.remove(marker);
        if (line.isEmpty() || rule.match(line).hasMatch())
            continue;
        out << line;
    }
    return out;
}

bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr,
         int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QString pandoc() { return QStandardPaths::findExecutable(QStringLiteral("pandoc")); }
QString soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// Converts `files` with LibreOffice in one start (each start costs seconds) into `outDir`.
bool sofficeConvert(const QStringList &files, const QString &to, const QString &outDir,
                    const QString &profile)
{
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), to,
                        QStringLiteral("--outdir"), outDir};
    return run(soffice(), args + files, nullptr, 300000);
}

// The text Quillora reads from a file: the program's own opening code.
QString quilloraText(const QString &path)
{
    RichTextBox box;
    if (!box.LoadFile(path))
        return QStringLiteral("<cannot open>");
    return rtf::documentText(*box.document());
}

// A run of text as LibreOffice holds it after opening a file, read from its ODT export.
struct OdtRun {
    QString text;
    QMap<QString, QString> props; // bold, italic, underline, colour, family, size
};

QList<OdtRun> odtRuns(const QByteArray &contentXml)
{
    QMap<QString, QString> fontFamilies;           // font-face name -> family
    QMap<QString, QMap<QString, QString>> styles;  // automatic style -> properties
    QList<OdtRun> runs;
    QList<QMap<QString, QString>> stack;            // properties of the open p/span elements
    QString currentStyle;
    QXmlStreamReader xml(contentXml);
    while (!xml.atEnd()) {
        xml.readNext();
        const auto a = xml.attributes();
        if (xml.isStartElement()) {
            const QStringView name = xml.qualifiedName();
            if (name == u"style:font-face") {
                QString family = a.value(QLatin1String("svg:font-family")).toString();
                family.remove(u'\'');
                fontFamilies.insert(a.value(QLatin1String("style:name")).toString(), family);
            } else if (name == u"style:style") {
                currentStyle = a.value(QLatin1String("style:name")).toString();
            } else if (name == u"style:text-properties" && !currentStyle.isEmpty()) {
                auto &p = styles[currentStyle];
                if (a.hasAttribute(QLatin1String("fo:font-weight")))
                    p[QStringLiteral("bold")] = a.value(QLatin1String("fo:font-weight")) == u"bold" ? "1" : "0";
                if (a.hasAttribute(QLatin1String("fo:font-style")))
                    p[QStringLiteral("italic")] = a.value(QLatin1String("fo:font-style")) == u"italic" ? "1" : "0";
                if (a.hasAttribute(QLatin1String("style:text-underline-style")))
                    p[QStringLiteral("underline")] =
                        a.value(QLatin1String("style:text-underline-style")) == u"none" ? "0" : "1";
                if (a.hasAttribute(QLatin1String("fo:color")))
                    p[QStringLiteral("colour")] = a.value(QLatin1String("fo:color")).toString();
                if (a.hasAttribute(QLatin1String("style:font-name")))
                    p[QStringLiteral("family")] =
                        fontFamilies.value(a.value(QLatin1String("style:font-name")).toString());
                if (a.hasAttribute(QLatin1String("fo:font-size")))
                    p[QStringLiteral("size")] = a.value(QLatin1String("fo:font-size")).toString().remove(QStringLiteral("pt"));
            } else if (name == u"text:p" || name == u"text:h" || name == u"text:span") {
                auto p = stack.isEmpty() ? QMap<QString, QString>() : stack.last();
                const auto own = styles.value(a.value(QLatin1String("text:style-name")).toString());
                for (auto it = own.cbegin(); it != own.cend(); ++it)
                    p[it.key()] = it.value();
                stack << p;
            } else if (name == u"text:s" && !stack.isEmpty()) {
                runs << OdtRun{QString(qMax(1, a.value(QLatin1String("text:c")).toInt()), u' '), stack.last()};
            } else if (name == u"text:tab" && !stack.isEmpty()) {
                runs << OdtRun{QStringLiteral("\t"), stack.last()};
            } else if (name == u"text:line-break" && !stack.isEmpty()) {
                runs << OdtRun{QStringLiteral("\n"), stack.last()};
            }
        } else if (xml.isEndElement()) {
            const QStringView name = xml.qualifiedName();
            if (name == u"style:style")
                currentStyle.clear();
            if (name == u"text:p" || name == u"text:h" || name == u"text:span") {
                stack.removeLast();
                if (name != u"text:span")
                    runs << OdtRun{QStringLiteral("\n"), {}};
            }
        } else if (xml.isCharacters() && !stack.isEmpty()) {
            runs << OdtRun{xml.text().toString(), stack.last()};
        }
    }
    return runs;
}

// The document every "saved by Quillora" check looks at: one word per formatting.
struct Word {
    const char *text;
    bool bold, italic, underline;
    QRgb colour; // 0: automatic
    const char *family;
    qreal points;
};
const Word Words[] = {
    {"Plain", false, false, false, 0, "AdarshaLipiNormal", 16},
    {"Bold", true, false, false, 0, "AdarshaLipiNormal", 16},
    {"Italic", false, true, false, 0, "AdarshaLipiNormal", 16},
    {"Underlined", false, false, true, 0, "AdarshaLipiNormal", 16},
    {"Red", false, false, false, 0xC00000, "AdarshaLipiNormal", 16},
    {"Serif", false, false, false, 0, "DejaVu Serif", 10.5},
    {"Everything", true, true, true, 0x0000FF, "DejaVu Sans", 20},
    {"\u00E7\u20AC\u2026\u0178\u00FF", false, false, false, 0, "AdarshaLipiNormal", 16},
    {"\u0995\u0996", false, false, false, 0, "DejaVu Sans", 16},
};

// Saves the words with RichTextBox as the program saves a document; a soft break, a tab and a
// second paragraph show their layout survives.
bool saveWords(const QString &path)
{
    RichTextBox box;
    QTextCursor c(box.document());
    for (const Word &w : Words) {
        QTextCharFormat f;
        textformat::setFamily(f, QString::fromUtf8(w.family));
        f.setFontPointSize(w.points);
        f.setFontWeight(w.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(w.italic);
        f.setFontUnderline(w.underline);
        if (w.colour)
            f.setForeground(QColor::fromRgb(w.colour));
        c.insertText(QString::fromUtf8(w.text), f);
        QTextCharFormat plain;
        textformat::setFamily(plain, QStringLiteral("AdarshaLipiNormal"));
        plain.setFontPointSize(16);
        c.insertText(QStringLiteral(" "), plain);
    }
    c.insertText(QStringLiteral("tab\tend\u2028second line"));
    c.insertBlock();
    c.insertText(QStringLiteral("Second paragraph."));
    return box.SaveFile(path);
}

QString savedText()
{
    QStringList words;
    for (const Word &w : Words)
        words << QString::fromUtf8(w.text);
    return words.join(u' ') + QStringLiteral(" tab\tend\nsecond line\nSecond paragraph.\n");
}

} // namespace

class TstInterop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpusTextMatchesPeers_data();
    void corpusTextMatchesPeers();
    void toolPrintsTheTextItReads();
    void toolFailsOnWhatItCannotRead_data();
    void toolFailsOnWhatItCannotRead();
    void toolSavesWhatItReads();
    void savedFileOpensInLibreOffice_data();
    void savedFileOpensInLibreOffice();
    void savedFileOpensInPandoc();

private:
    QTemporaryDir m_dir;
    QStringList m_corpus;
    // LibreOffice's text of each corpus file, converted once for the whole test.
    QMap<QString, QString> m_sofficeText;
    QList<OdtRun> m_savedRuns;
    bool m_savedConverted = false;
};

void TstInterop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QFileInfo &f : QDir(corpusDir()).entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        m_corpus << f.fileName();
    QVERIFY(m_corpus.size() >= 10);
    if (soffice().isEmpty())
        return;
    QStringList files;
    for (const QString &name : m_corpus)
        files << corpusDir() + name;
    const QString out = m_dir.filePath(QStringLiteral("soffice-txt"));
    QVERIFY(sofficeConvert(files, QStringLiteral("txt:Text (encoded):UTF8"), out,
                           m_dir.filePath(QStringLiteral("profile"))));
    for (const QString &name : m_corpus)
        m_sofficeText.insert(name, readUtf8(out + u'/' + QString(name).replace(QStringLiteral(".rtf"), QStringLiteral(".txt"))));
}

void TstInterop::corpusTextMatchesPeers_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &name : m_corpus)
        QTest::newRow(qPrintable(name)) << name;
}

// Where pandoc and LibreOffice read the same text from a file, Quillora reads it too. Each peer
// runs when installed; otherwise its output recorded by make-corpus.sh stands in.
void TstInterop::corpusTextMatchesPeers()
{
    QFETCH(QString, file);
    const QString path = corpusDir() + file;
    QString pandocText = readUtf8(path + QStringLiteral(".pandoc.txt"));
    if (!pandoc().isEmpty()) {
        QByteArray out;
        QVERIFY(run(pandoc(), {"-f", "rtf", "-t", "plain", "--wrap=none", path}, &out));
        pandocText = QString::fromUtf8(out);
    }
    const QString sofficeText = m_sofficeText.value(file, readUtf8(path + QStringLiteral(".soffice.txt")));
    QVERIFY2(!pandocText.isEmpty() && !sofficeText.isEmpty(), "no peer output recorded");
    const QStringList peers = normalise(pandocText);
    if (peers != normalise(sofficeText))
        QSKIP("pandoc and LibreOffice read this file differently");
    QCOMPARE(normalise(quilloraText(path)), peers);
}

void TstInterop::toolPrintsTheTextItReads()
{
    if (!QFile::exists(QStringLiteral(QUILLORA_RTF_TOOL)))
        QSKIP("quillora-rtf is not built");
    for (const QString &name : m_corpus) {
        QByteArray out;
        QVERIFY(run(QStringLiteral(QUILLORA_RTF_TOOL), {"--text", corpusDir() + name}, &out));
        QCOMPARE(QString::fromUtf8(out), quilloraText(corpusDir() + name));
    }
}

void TstInterop::toolFailsOnWhatItCannotRead_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("missing file") << QStringList{"--text", "/nonexistent/file.rtf"};
    QTest::newRow("folder") << QStringList{"--text", QDir::tempPath()};
    QTest::newRow("missing file to save") << QStringList{"/nonexistent/file.rtf", "out.rtf"};
    QTest::newRow("no arguments") << QStringList();
}

void TstInterop::toolFailsOnWhatItCannotRead()
{
    QFETCH(QStringList, args);
    if (!QFile::exists(QStringLiteral(QUILLORA_RTF_TOOL)))
        QSKIP("quillora-rtf is not built");
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.start(QStringLiteral(QUILLORA_RTF_TOOL), args);
    QVERIFY(p.waitForFinished(60000));
    QVERIFY(p.exitCode() != 0);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    const QByteArray err = p.readAllStandardError().trimmed();
    QVERIFY2(!err.isEmpty() && !err.contains('\n'), err.constData()); // one line
}

void TstInterop::toolSavesWhatItReads()
{
    if (!QFile::exists(QStringLiteral(QUILLORA_RTF_TOOL)))
        QSKIP("quillora-rtf is not built");
    const QString in = corpusDir() + QStringLiteral("richedit-text.rtf");
    const QString out = m_dir.filePath(QStringLiteral("saved-by-tool.rtf"));
    QVERIFY(run(QStringLiteral(QUILLORA_RTF_TOOL), {in, out}));
    QCOMPARE(quilloraText(out), quilloraText(in));
    RichTextBox box;
    QVERIFY(box.LoadFile(in));
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == rtf::write(*box.document()));
}

void TstInterop::savedFileOpensInLibreOffice_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Words)); ++i)
        QTest::newRow(Words[i].text) << i;
}

void TstInterop::savedFileOpensInLibreOffice()
{
    QFETCH(int, index);
    if (soffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    if (!m_savedConverted) {
        m_savedConverted = true;
        const QString rtfPath = m_dir.filePath(QStringLiteral("saved.rtf"));
        QVERIFY(saveWords(rtfPath));
        const QString out = m_dir.filePath(QStringLiteral("odt"));
        QVERIFY(sofficeConvert({rtfPath}, QStringLiteral("odt"), out, m_dir.filePath(QStringLiteral("profile"))));
        QByteArray content;
        QVERIFY(run(QStringLiteral("unzip"), {"-p", out + QStringLiteral("/saved.odt"), "content.xml"}, &content));
        m_savedRuns = odtRuns(content);
    }
    QVERIFY(!m_savedRuns.isEmpty());

    // The whole text first, then the word's formatting.
    QString all;
    for (const OdtRun &r : m_savedRuns)
        all += r.text;
    QCOMPARE(normalise(all), normalise(savedText()));

    const Word &w = Words[index];
    const QString word = QString::fromUtf8(w.text);
    const auto it = std::find_if(m_savedRuns.cbegin(), m_savedRuns.cend(),
                                 [&](const OdtRun &r) { return r.text.contains(word); });
    QVERIFY2(it != m_savedRuns.cend(), "word not found as one run");
    const auto &p = it->props;
    QCOMPARE(p.value(QStringLiteral("bold"), QStringLiteral("0")), QString::number(w.bold));
    QCOMPARE(p.value(QStringLiteral("italic"), QStringLiteral("0")), QString::number(w.italic));
    QCOMPARE(p.value(QStringLiteral("underline"), QStringLiteral("0")), QString::number(w.underline));
    if (w.colour)
        QCOMPARE(p.value(QStringLiteral("colour")), QColor::fromRgb(w.colour).name());
    else
        QVERIFY(p.value(QStringLiteral("colour"), QStringLiteral("#000000")) == u"#000000");
    QCOMPARE(p.value(QStringLiteral("family")), QString::fromUtf8(w.family));
    QCOMPARE(p.value(QStringLiteral("size")).toDouble(), w.points);
}

void TstInterop::savedFileOpensInPandoc()
{
    if (pandoc().isEmpty())
        QSKIP("pandoc is not installed");
    const QString path = m_dir.filePath(QStringLiteral("saved-for-pandoc.rtf"));
    QVERIFY(saveWords(path));
    QByteArray out;
    QVERIFY(run(pandoc(), {"-f", "rtf", "-t", "plain", "--wrap=none", path}, &out));
    QCOMPARE(normalise(QString::fromUtf8(out)), normalise(savedText()));
}

QTEST_MAIN(TstInterop)
#include "tst_interop.moc"
