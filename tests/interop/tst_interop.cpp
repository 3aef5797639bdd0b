// Quillora's RTF against the programs it exchanges files with: the text it reads from their
// files, and what they read from files it saves.
#include "codepage/cp1252.h"
#include "document/document.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "rtf/plain_text.h"
#include "rtf/rtf.h"
#include "rtf/text_format.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The trailing "/" lets callers append a file name directly.
QString corpusDir()
{
    return QStringLiteral(QUILLORA_TEST_DATA "/rtf/corpus/");
}

// Returns an empty string for a file that cannot be opened, so a missing export compares as no
// words at all rather than failing here.
QString readUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Peers lay text out their own way. Compared is the sequence of words of the non-blank lines,
// so paragraphs, table cells and indents compare by their text and spaces, with:
// - the byte order mark, a picture's object character, pandoc's markup for pictures
//   ("[image]") and strike-through ("~~") removed;
// - a leading list marker ("•", "·", "-", "*", "1.", "2.1.", "b)", "IV.") removed: list numbers
//   are compared on their own (see listItems());
// - lines made only of table rules ("----- ----") removed;
// - LibreOffice's private-use characters for bytes of a symbol font (U+F000 + byte) read as the
//   code page 1252 character of that byte, as the document holds them;
// - pandoc's raised text ("^(raised)", "note¹") read as the text.
QStringList words(QString text)
{
    text.remove(QChar(0xFEFF));
    text.remove(QChar::ObjectReplacementCharacter);
    text.remove(QStringLiteral("[image]"));
    text.remove(QStringLiteral("~~"));
    // Superscript one, two and three, and U+2070 to U+2079, become plain digits. U+2075 gives '0'
    // + 5, which is "5", so "note¹" compares as "note1".
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        // Symbol-font characters from U+F020 to U+F0FF keep only their low byte, read through code
        // page 1252. For example, U+F041 becomes byte 0x41, which is read as "A".
        if (u >= 0xF020 && u <= 0xF0FF)
            c = cp1252::toUnicode(uchar(u - 0xF000));
        else if (u == 0x00B9 || u == 0x00B2 || u == 0x00B3)
            c = QChar(u == 0x00B9 ? u'1' : u == 0x00B2 ? u'2' : u'3');
        else if (u >= 0x2070 && u <= 0x2079)
            c = QChar(u'0' + (u - 0x2070));
    }
    static const QRegularExpression raised(QStringLiteral("\\^\\(([^)]*)\\)"));
    // "^(raised)" keeps only its inside, so "x^(2)" becomes "x2". The pattern stops at the first
    // ")", so raised text containing a parenthesis is not matched whole.
    text.replace(raised, QStringLiteral("\\1"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression marker(
        QStringLiteral("^([\u2022\u00B7*\\-\u2013\u25E6\u25AA]|(\\d+[.)])+|[a-zA-Z][.)]|[IVXivx]+[.)])\\s+"));
    static const QRegularExpression rule(QStringLiteral("^[-=+| ]+$"));
    QStringList out;
    for (QString line : text.split(u'\n')) {
        // Blanks are collapsed first, so the marker pattern sees at most one space after a marker
        // and the final split yields no empty words.
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        line.remove(marker);
        // A lone "-" survives marker removal, since it has no space after it once trimmed, and is
        // then dropped as a rule line.
        if (line.isEmpty() || rule.match(line).hasMatch())
            continue;
        // Words run on across line ends, so where a peer breaks lines or cells differently the
        // sequence still compares equal.
        out << line.split(u' ');
    }
    return out;
}

// The list items of a plain-text export, in order, as "<level> <marker>": the level is the
// rank of the item's indent among the indents of all items, and every kind of bullet is "•".
QStringList listItems(const QString &text)
{
    // Captures the indent and the marker. The marker is either a bullet or dash, or a number,
    // single letter or roman numeral (optionally after "(") ending in ".", ")" or ";". It must be
    // followed by space or the end of the line.
    static const QRegularExpression item(QStringLiteral(
        "^([ \\t]*)([\u2022\u25E6\u25AA*\\-]|\\(?(\\d+|[a-zA-Z]|[ivxlcdmIVXLCDM]+)[.);])(?:\\s+|$)"));
    QList<QPair<int, QString>> found;
    QList<int> indents;
    for (const QString &line : text.split(u'\n')) {
        const QRegularExpressionMatch m = item.match(line);
        if (!m.hasMatch())
            continue;
        // A tab counts as four spaces.
        const int indent = int(m.captured(1).replace(u'\t', QStringLiteral("    ")).size());
        QString mark = m.captured(2);
        // Every one-character symbol marker becomes "•", while numbers and letters keep their
        // punctuation, so "3." and "b)" stay as written.
        if (mark.size() == 1 && !mark.at(0).isLetterOrNumber())
            mark = QStringLiteral("\u2022");
        found << qMakePair(indent, mark);
        if (!indents.contains(indent))
            indents << indent;
    }
    // Levels are ranks, not widths. Items indented 2 and 6 become levels 0 and 1, and so would
    // items indented 0 and 40.
    std::sort(indents.begin(), indents.end());
    QStringList out;
    // indexOf finds the rank in the sorted indent list, which holds each indent once.
    for (const auto &[indent, mark] : found)
        out << QStringLiteral("%1 %2").arg(indents.indexOf(indent)).arg(mark);
    return out;
}

// The same of a document Quillora holds: its items indented by level, and paragraphs that
// start with a marker of their own (as pandoc writes lists).
QStringList listItems(const QTextDocument &doc)
{
    // Each list item is written as text indented by four spaces per level plus four, followed by
    // its marker, so the text parser above ranks the levels. Blocks outside lists go unindented,
    // so a paragraph that begins with its own marker takes the lowest level.
    QString text;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (const QTextList *list = b.textList())
            text += QString(4 * (textformat::listLevel(list->format()) + 1), u' ')
                    + textformat::listMarker(list, b) + u' ';
        text += b.text() + u'\n';
    }
    return listItems(text);
}

QString plainOf(const QString &html)
{
    // Whitespace is simplified, so the HTML's line wraps and indents do not matter, and entities
    // come out as their characters.
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The tables of an HTML export: one line per row, cells apart by "|".
QStringList tableRows(const QString &html)
{
    // Matching is non-greedy, spans line ends and ignores case. Each "<tr>" runs to its first
    // "</tr>", and rows of all tables come in document order.
    static const QRegularExpression row(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption
                                            | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QRegularExpressionMatch &r : row.globalMatch(html)) {
        QStringList cells;
        // Header and data cells are read alike.
        for (const QRegularExpressionMatch &c : cell.globalMatch(r.captured(1)))
            cells << plainOf(c.captured(1));
        out << cells.join(u'|');
    }
    return out;
}

QStringList tableRows(const QTextDocument &doc)
{
    QStringList out;
    // Only tables that sit directly in the root frame are listed, in document order.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        const auto *t = qobject_cast<QTextTable *>(frame);
        if (!t)
            continue;
        for (int r = 0; r < t->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // QTextCursor takes a non-const document, but this cursor only selects and reads.
                QTextCursor cur(const_cast<QTextDocument *>(&doc));
                cur.setPosition(cell.firstPosition());
                cur.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                // selectedText writes a paragraph break inside a cell as U+2029. Turning it into a
                // space matches plainOf, where breaks also become single spaces.
                cells << cur.selectedText().replace(QChar::ParagraphSeparator, u' ').simplified();
            }
            out << cells.join(u'|');
        }
    }
    return out;
}

// The links of an HTML export as "<target> <text>".
QStringList links(const QString &html)
{
    static const QRegularExpression link(QStringLiteral("<a\\s[^>]*href=\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    // The href goes through plainOf, wrapped in a paragraph, so entities such as "&amp;" decode as
    // they do in the text. Only double-quoted href values are matched.
    for (const QRegularExpressionMatch &m : link.globalMatch(html))
        out << plainOf(QStringLiteral("<p>%1</p>").arg(m.captured(1))) + u' ' + plainOf(m.captured(2));
    return out;
}

QStringList links(const QTextDocument &doc)
{
    QStringList out;
    QString href, text;
    // Emits the pending link, if any, and starts afresh; text gathered under an empty href is
    // dropped.
    const auto flush = [&] {
        if (!href.isEmpty())
            out << href + u' ' + text.simplified();
        href.clear();
        text.clear();
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString h = f.isAnchor() ? f.anchorHref() : QString();
            // Neighbouring fragments with the same href join into one link even when their other
            // formatting differs. A change of target ends the link.
            if (h != href)
                flush();
            href = h;
            if (!h.isEmpty())
                text += it.fragment().text();
        }
        // A link never spans blocks, so one that continues into the next paragraph is listed once
        // per paragraph.
        flush();
    }
    return out;
}

// Returns false on timeout, crash or a nonzero exit code. Standard output is read only after
// success, and standard error is not kept.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

QString pandoc()
{
    // Empty when the program is not on the search path, which havePeer treats as absent.
    return QStandardPaths::findExecutable(QStringLiteral("pandoc"));
}
QString soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// Converts `files` with LibreOffice in one start (each start costs seconds) into `outDir`.
bool sofficeConvert(const QStringList &files, const QString &to, const QString &outDir,
                    const QString &profile)
{
    // LibreOffice runs on a profile of its own under the test's folder, passed as a file URL, not
    // on the user's profile.
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                        QStringLiteral("--headless"),
                        QStringLiteral("--convert-to"),
                        to,
                        QStringLiteral("--outdir"),
                        outDir};
    // Allows five minutes rather than run's two-minute default, because many files are converted
    // in one start.
    return run(soffice(), args + files, nullptr, 300000);
}

// The text Quillora reads from a file: the program's own opening code.
QString quilloraText(const QString &path)
{
    Document document(1);
    // A file the program cannot load yields a marker text rather than an empty one, so the
    // comparison fails with visible words.
    if (!document.load(path))
        return QStringLiteral("<cannot open>");
    return rtf::documentText(*document.textDocument());
}

// A run of text as LibreOffice holds it after opening a file, read from its ODT export.
struct OdtRun
{
    QString text;
    QMap<QString, QString> props; // bold, italic, underline, colour, family, size
};

// Walks LibreOffice's content.xml once. Font declarations map a font name to its family, and each
// automatic style's text properties go into styles. Each paragraph, heading or span pushes its
// parent's properties overlaid by those of its own style. Text, spaces, tabs and line breaks
// become runs carrying the innermost element's properties, and each paragraph or heading end adds
// a "\n" run. Only styles declared in content.xml itself are seen.
QList<OdtRun> odtRuns(const QByteArray &contentXml)
{
    QMap<QString, QString> fontFamilies; // font-face name -> family
    QMap<QString, QMap<QString, QString>> styles; // automatic style -> properties
    QList<OdtRun> runs;
    QList<QMap<QString, QString>> stack; // properties of the open p/span elements
    QString currentStyle;
    QXmlStreamReader xml(contentXml);
    while (!xml.atEnd()) {
        xml.readNext();
        const auto a = xml.attributes();
        if (xml.isStartElement()) {
            const QStringView name = xml.qualifiedName();
            if (name == u"style:font-face") {
                QString family = a.value(QLatin1String("svg:font-family")).toString();
                // Single quotes around a family name are removed, so a quoted family compares by
                // its bare name.
                family.remove(u'\'');
                fontFamilies.insert(a.value(QLatin1String("style:name")).toString(), family);
            } else if (name == u"style:style") {
                currentStyle = a.value(QLatin1String("style:name")).toString();
            } else if (name == u"style:text-properties" && !currentStyle.isEmpty()) {
                auto &p = styles[currentStyle];
                // Any weight other than "bold" itself, including a numeric weight, counts as "0";
                // any underline style other than "none" counts as underlined.
                if (a.hasAttribute(QLatin1String("fo:font-weight")))
                    p[QStringLiteral("bold")] = a.value(QLatin1String("fo:font-weight")) == u"bold" ? "1"
                                                                                                    : "0";
                if (a.hasAttribute(QLatin1String("fo:font-style")))
                    p[QStringLiteral("italic")] = a.value(QLatin1String("fo:font-style")) == u"italic" ? "1"
                                                                                                       : "0";
                if (a.hasAttribute(QLatin1String("style:text-underline-style")))
                    p[QStringLiteral("underline")] =
                        a.value(QLatin1String("style:text-underline-style")) == u"none" ? "0" : "1";
                if (a.hasAttribute(QLatin1String("fo:color")))
                    p[QStringLiteral("colour")] = a.value(QLatin1String("fo:color")).toString();
                // A font name that was not declared earlier gives an empty family.
                if (a.hasAttribute(QLatin1String("style:font-name")))
                    p[QStringLiteral("family")] = fontFamilies.value(
                        a.value(QLatin1String("style:font-name")).toString());
                // "16pt" is kept as "16", which is compared later as a number.
                if (a.hasAttribute(QLatin1String("fo:font-size")))
                    p[QStringLiteral("size")] =
                        a.value(QLatin1String("fo:font-size")).toString().remove(QStringLiteral("pt"));
            } else if (name == u"text:p" || name == u"text:h" || name == u"text:span") {
                // Works on a copy of the enclosing element's properties, so a span's own style
                // overrides its paragraph's only inside the span.
                auto p = stack.isEmpty() ? QMap<QString, QString>() : stack.last();
                const auto own = styles.value(a.value(QLatin1String("text:style-name")).toString());
                for (auto it = own.cbegin(); it != own.cend(); ++it)
                    p[it.key()] = it.value();
                stack << p;
            } else if (name == u"text:s" && !stack.isEmpty()) {
                // text:c gives the number of spaces. Without it, toInt returns 0, and qMax turns
                // that into one space.
                runs << OdtRun{QString(qMax(1, a.value(QLatin1String("text:c")).toInt()), u' '),
                               stack.last()};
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
                // Each end pops the entry that its start pushed.
                stack.removeLast();
                // The paragraph end carries no properties and only keeps lines apart in the joined
                // text.
                if (name != u"text:span")
                    runs << OdtRun{QStringLiteral("\n"), {}};
            }
        } else if (xml.isCharacters() && !stack.isEmpty()) {
            // Characters outside any paragraph, such as those inside style declarations, are
            // ignored.
            runs << OdtRun{xml.text().toString(), stack.last()};
        }
    }
    return runs;
}

// The document every "saved by Quillora" check looks at: one word per formatting.
struct Word
{
    const char *text;
    bool bold, italic, underline;
    QRgb colour; // 0: automatic
    const char *family;
    qreal points;
};
// Each row is one word with one formatting. Its text is also the row name in
// savedFileOpensInLibreOffice, which looks for the first ODT run containing that text.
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
        // Each word's format is built from nothing, so no property carries over from the previous
        // word.
        QTextCharFormat f;
        textformat::setFamily(f, QString::fromUtf8(w.family));
        f.setFontPointSize(w.points);
        f.setFontWeight(w.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(w.italic);
        f.setFontUnderline(w.underline);
        // Colour 0 sets no foreground, which leaves the colour automatic.
        if (w.colour)
            f.setForeground(QColor::fromRgb(w.colour));
        c.insertText(QString::fromUtf8(w.text), f);
        QTextCharFormat plain;
        textformat::setFamily(plain, QStringLiteral("AdarshaLipiNormal"));
        plain.setFontPointSize(16);
        // The space after each word takes the plain format, so every word ends its own run.
        c.insertText(QStringLiteral(" "), plain);
    }
    // U+2028 is the line separator: a break inside the paragraph rather than a new one.
    c.insertText(QStringLiteral("tab\tend\u2028second line"));
    c.insertBlock();
    c.insertText(QStringLiteral("Second paragraph."));
    // Returns whether the file was written; the content is not checked here.
    return ShellInfo::writeFile(path, rtf::write(*box.document()), nullptr);
}

QString savedText()
{
    QStringList words;
    for (const Word &w : Words)
        words << QString::fromUtf8(w.text);
    // The words joined by single spaces, then the tab line with the line separator read as a line
    // end, then the second paragraph. Since this is compared through words(), only the word
    // sequence counts.
    return words.join(u' ') + QStringLiteral(" tab\tend\nsecond line\nSecond paragraph.\n");
}

} // namespace

// Where a peer itself misreads a corpus file, or Quillora's save of it, the comparison with that
// peer takes the peer's misreading into account: the words (or list items) `ours` of Quillora's
// reading must stand in it, and are compared as the peer shows them, `theirs` (empty: the peer
// leaves them out). Everything else of the file is compared as it is.
struct PeerFault
{
    const char *file;
    const char *peer; // "pandoc" or "LibreOffice"
    const char *check; // "text": words of the file; "saved": words of Quillora's save of it;
        // "lists": list items of Quillora's save ("<level> <marker>", "|" apart)
    const char *ours;
    const char *theirs;
    const char *why;
};
const char PandocRestarts[] = "pandoc 2.17 numbers the items after a nested list from 1 again";
const char PandocDropsLinks[] = "pandoc 2.17 drops the text of a link whose result is a group of its own";
const char PandocAfterU[] = "pandoc 2.17 drops the character after the fallback of \\uN";
const char PandocCodePages[] = "pandoc 2.17 reads every byte as code page 1252";
const char PandocBoxes[] = "pandoc 2.17 leaves out the text of text boxes and shapes";
const char PandocNoteMarks[] = "pandoc 2.17 drops the reference marks of notes written by LibreOffice";
const char FramesLeftOut[] = "LibreOffice's text export leaves out the text of frames";
// Entries with the same file, peer and check apply in the order listed, each to the result of the
// one before.
const PeerFault PeerFaults[] = {
    {"abiword-numbered.rtf", "pandoc", "lists", "0 3.", "0 1.", PandocRestarts},
    {"libreoffice-numbered.rtf", "pandoc", "lists", "0 3.", "0 1.", PandocRestarts},
    {"richedit-objects.rtf", "pandoc", "lists", "0 a)|0 b)", "0 a.|0 b.",
     "pandoc 2.17 ends every number with \".\", not the list's own \")\""},
    {"richedit-cyrillic.rtf", "pandoc", "text", "ОБРАЗЕЦ текста. Второй абзац.",
     "ÎÁÐÀÇÅÖ òåêñòà. Âòîðîé àáçàö.", PandocCodePages},
    {"richedit-objects.rtf", "pandoc", "text", "αβγ", "áâã", PandocCodePages},
    {"richedit-objects.rtf", "pandoc", "text", "Boxed text", "", PandocBoxes},
    {"richedit-objects.rtf", "LibreOffice", "text", "Boxed text", "", FramesLeftOut},
    {"abiword-table.rtf", "pandoc", "text", "the example page", "", PandocDropsLinks},
    {"libreoffice-table.rtf", "pandoc", "text", "the example page", "", PandocDropsLinks},
    {"abiword-scripts.rtf", "pandoc", "text", "the Bengali page", "", PandocDropsLinks},
    {"abiword-scripts.rtf", "pandoc", "text", "the Greek one.", ".", PandocDropsLinks},
    {"libreoffice-scripts.rtf", "pandoc", "text", "the Bengali page", "", PandocDropsLinks},
    {"libreoffice-scripts.rtf", "pandoc", "text", "the Greek one.", ".", PandocDropsLinks},
    {"pandoc-formatting.rtf", "pandoc", "text",
     "café € ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ and", "café€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸand",
     PandocAfterU},
    {"pandoc-formatting.rtf", "pandoc", "text", "½ ß ÿ.", "½ßÿ", PandocAfterU},
    {"pandoc-formatting.rtf", "pandoc", "text", "ক খ Ω ∑.", "কখΩ∑", PandocAfterU},
    {"pandoc-scripts.rtf", "pandoc", "text", "আমার সোনার বাংলা, আমি তোমায় ভালোবাসি।",
     "আমারসোনারবাংলা আমিতোমায়ভালোবাসি।", PandocAfterU},
    {"pandoc-scripts.rtf", "pandoc", "text", "Русский: ОБРАЗЕЦ текста.", "Русский ОБРАЗЕЦтекста",
     PandocAfterU},
    {"pandoc-scripts.rtf", "pandoc", "text", "Ελληνικά: αβγ δέλτα.", "Ελληνικά αβγδέλτα", PandocAfterU},
    {"richedit-text.rtf", "pandoc", "text", "কখक end", "কখकend", PandocAfterU},
    {"libreoffice-objects.rtf", "pandoc", "text", "Inside the box.", "", PandocBoxes},
    {"libreoffice-objects.rtf", "pandoc", "text", "note1", "note", PandocNoteMarks},
    {"libreoffice-objects.rtf", "pandoc", "text", "another2.", "another.", PandocNoteMarks},
    {"libreoffice-objects.rtf", "pandoc", "text", "herei", "here", PandocNoteMarks},
    {"libreoffice-objects.rtf", "LibreOffice", "text", "Inside the box.", "", FramesLeftOut},
    {"abiword-objects.rtf", "pandoc", "text", "Inside the box.", "", PandocBoxes},
    // Not a fault: pandoc keeps notes, Quillora only their marks.
    {"abiword-objects.rtf", "pandoc", "text", "note1", "note[1]", "pandoc shows a note's mark in brackets"},
    {"abiword-objects.rtf", "pandoc", "text", "another2.", "another[2].",
     "pandoc shows a note's mark in brackets"},
    {"abiword-objects.rtf", "pandoc", "text", "here1", "here[3]",
     "pandoc numbers endnotes after the footnotes"},
    {"abiword-objects.rtf", "pandoc", "text", "done.",
     "done. [1] The footnote. [2] Second footnote. [3] The endnote.",
     "pandoc prints the notes' text, which Quillora does not keep"},
    {"abiword-objects.rtf", "LibreOffice", "text", "box. Inside the box.",
     "box.wrap-mode:wrapped-both; frame-height:0.7874in; frame-type:textbox; bot-style:1; top-style:1; "
     "right-style:1; frame-width:1.9689in; left-style:1; frame-horiz-align:center; "
     "position-to:block-above-text",
     "LibreOffice 7.4 shows AbiWord's frame properties as text in place of the frame's text"},
};

// Makes in `ours` every fault of `peer` in `check` as the peer makes it; false where a recorded
// fault's words are not there.
bool asPeerReads(QStringList &ours, const QString &file, const QString &peer, const char *check,
                 const QString &separator = QStringLiteral(" "))
{
    for (const PeerFault &f : PeerFaults) {
        if (file != QLatin1String(f.file) || peer != QLatin1String(f.peer) || qstrcmp(check, f.check) != 0)
            continue;
        // The recorded words keep empty parts. Splitting theirs without empty parts turns "" into
        // no words, so that entry removes the recorded words entirely.
        const QStringList from = QString::fromUtf8(f.ours).split(separator);
        const QStringList to = QString::fromUtf8(f.theirs).split(separator, Qt::SkipEmptyParts);
        qsizetype at = -1;
        // Finds the first place where the recorded words stand together; only that occurrence is
        // replaced.
        for (qsizetype i = 0; i + from.size() <= ours.size() && at < 0; ++i)
            if (ours.mid(i, from.size()) == from)
                at = i;
        if (at < 0) {
            // A fault that is no longer found fails the check, so an entry cannot outlive what it
            // records.
            qWarning("the recorded fault is not in Quillora's reading: %s (%s)", f.ours, f.why);
            return false;
        }
        // For example, "the Greek one." with theirs "." turns the words "the", "Greek", "one."
        // into the single word ".".
        ours = ours.mid(0, at) + to + ours.mid(at + from.size());
        // Each applied fault is logged with its reason.
        qInfo("%s: %s", f.peer, f.why);
    }
    return true;
}

// Where two word lists part: the stretch between their common start and end, of each.
QString difference(const QStringList &a, const QStringList &b)
{
    qsizetype start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start])
        ++start;
    qsizetype end = 0;
    // The common end is counted only within what the common start leaves, so the two never
    // overlap. For example, [x y z] against [x q z] gives start 1 and end 1, reported as "after 1
    // equal: [y] against [q]".
    while (end < a.size() - start && end < b.size() - start && a[a.size() - 1 - end] == b[b.size() - 1 - end])
        ++end;
    return QStringLiteral("after %1 equal: [%2] against [%3]")
        .arg(start)
        .arg(a.mid(start, a.size() - start - end).join(u' '),
             b.mid(start, b.size() - start - end).join(u' '));
}

// A peer check may skip only where a machine was set up by hand without the peer; CI has them all.
bool havePeer(const QString &program, const char *name)
{
    if (!program.isEmpty())
        return true;
    // qFatal aborts the whole test program, so on CI a missing peer stops the run instead of
    // turning its rows into skips.
    if (qEnvironmentVariable("CI") == u"true")
        qFatal("%s is not installed: scripts/setup installs it", name);
    return false;
}

// initTestCase saves every corpus file once and runs LibreOffice's conversions once, and the slots
// then read those results from the saved folder and m_soffice. m_savedRuns is filled by the first
// row of savedFileOpensInLibreOffice and reused by its other rows.
class TstInterop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void corpusTextMatchesPeers_data();
    void corpusTextMatchesPeers();
    void savedCorpusReadsTheSameInPeers_data();
    void savedCorpusReadsTheSameInPeers();
    void toolPrintsTheTextItReads();
    void toolFailsOnWhatItCannotRead_data();
    void toolFailsOnWhatItCannotRead();
    void toolSavesWhatItReads();
    void savedFileOpensInLibreOffice_data();
    void savedFileOpensInLibreOffice();
    void savedFileOpensInPandoc();

private:
    QString peerText(const QString &peer, const QString &path, const QString &format);

    QTemporaryDir m_dir;
    QStringList m_corpus;
    // LibreOffice's exports of each corpus file and of Quillora's saved copy of it, made once
    // for the whole test (each start of LibreOffice takes seconds): by file name and format.
    QMap<QString, QString> m_soffice;
    QList<OdtRun> m_savedRuns;
    bool m_savedConverted = false;
};

// Saved copies keep the corpus file's name inside a "saved" folder, so each name appears both as
// an original and as a save.
QString savedPath(const QTemporaryDir &dir, const QString &name)
{
    return dir.filePath(QStringLiteral("saved/") + name);
}

void TstInterop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const QFileInfo &f :
         QDir(corpusDir()).entryInfoList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name))
        m_corpus << f.fileName();
    // Requires at least ten files, so a wrong data path fails here rather than leaving the
    // data-driven tests with no rows.
    QVERIFY(m_corpus.size() >= 10);
    // Every corpus file read and saved as the program does.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("saved")));
    QStringList originals, saved;
    for (const QString &name : m_corpus) {
        Document document(1);
        QVERIFY(document.load(corpusDir() + name));
        // Each save is made here once, and savedCorpusReadsTheSameInPeers reads these copies.
        QVERIFY(document.save(savedPath(m_dir, name)));
        originals << corpusDir() + name;
        saved << savedPath(m_dir, name);
    }
    // Without LibreOffice, the saves are still made for pandoc, and m_soffice stays empty.
    if (!havePeer(soffice(), "LibreOffice"))
        return;
    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    const struct
    {
        QStringList files;
        const char *to;
        const char *ext;
        const char *prefix;
    } conversions[] = {
        {originals, "txt:Text (encoded):UTF8", "txt", "corpus"},
        {saved, "txt:Text (encoded):UTF8", "txt", "saved"},
        {saved, "html:HTML (StarWriter)", "html", "saved"},
    };
    for (const auto &c : conversions) {
        // Each conversion writes into its own folder, named by prefix and extension, because
        // originals and saves share their names.
        const QString out = m_dir.filePath(QStringLiteral("soffice-%1-%2").arg(c.prefix, c.ext));
        QVERIFY(sofficeConvert(c.files, QLatin1String(c.to), out, profile));
        // Keyed as "prefix/name.ext". For example, the HTML export of the save of "a.rtf" is
        // stored under "saved/a.rtf.html" and read from "a.html" in that folder. A missing export
        // is stored as an empty string.
        for (const QString &name : m_corpus)
            m_soffice.insert(
                QStringLiteral("%1/%2.%3").arg(c.prefix, name, c.ext),
                readUtf8(out + u'/'
                         + QString(name).replace(QStringLiteral(".rtf"), u'.' + QLatin1String(c.ext))));
    }
}

// The text a peer reads from `path`: "plain" or "html".
QString TstInterop::peerText(const QString &peer, const QString &path, const QString &format)
{
    // pandoc converts anew on each call, and a failed conversion returns a marker text in place of
    // the peer's reading. LibreOffice's text comes from the exports made in initTestCase.
    if (peer == u"pandoc") {
        QByteArray out;
        if (!run(pandoc(), {"-f", "rtf", "-t", format, "--wrap=none", path}, &out))
            return QStringLiteral("<pandoc failed>");
        return QString::fromUtf8(out);
    }
    const QString name = QFileInfo(path).fileName();
    // A path under the corpus folder counts as an original and any other path as a save. "plain"
    // is stored under the "txt" extension, and an export that was never made gives an empty
    // string.
    const QString prefix = path.startsWith(corpusDir()) ? QStringLiteral("corpus") : QStringLiteral("saved");
    return m_soffice.value(
        QStringLiteral("%1/%2.%3").arg(prefix, name, format == u"plain" ? QStringLiteral("txt") : format));
}

void TstInterop::corpusTextMatchesPeers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("peer");
    // Two rows per corpus file, one per peer, named "file, peer".
    for (const QString &name : m_corpus)
        for (const char *peer : {"pandoc", "LibreOffice"})
            QTest::addRow("%s, %s", qPrintable(name), peer) << name << QString::fromLatin1(peer);
}

// Quillora reads the words pandoc and LibreOffice read from other writers' files.
void TstInterop::corpusTextMatchesPeers()
{
    QFETCH(QString, file);
    QFETCH(QString, peer);
    if (!havePeer(peer == u"pandoc" ? pandoc() : soffice(), qPrintable(peer)))
        QSKIP("the peer is not installed on this machine (scripts/setup installs it)");
    const QString path = corpusDir() + file;
    QStringList ours = words(quilloraText(path));
    QVERIFY(asPeerReads(ours, file, peer, "text"));
    const QStringList theirs = words(peerText(peer, path, QStringLiteral("plain")));
    // On a mismatch, the message shows only the stretch where the two word lists part.
    QVERIFY2(ours == theirs, qPrintable(difference(ours, theirs)));
}

void TstInterop::savedCorpusReadsTheSameInPeers_data()
{
    corpusTextMatchesPeers_data();
}

// Quillora's save of each corpus file reads in pandoc and LibreOffice as the same words (with
// the same spaces), the same list numbers and levels, table cells and link targets as Quillora
// holds.
void TstInterop::savedCorpusReadsTheSameInPeers()
{
    QFETCH(QString, file);
    QFETCH(QString, peer);
    if (!havePeer(peer == u"pandoc" ? pandoc() : soffice(), qPrintable(peer)))
        QSKIP("the peer is not installed on this machine (scripts/setup installs it)");
    // The original is loaded again, so the peers' readings of the save are compared with what
    // Quillora holds from the original, not with its reading of its own save.
    Document document(1);
    QVERIFY(document.load(corpusDir() + file));
    const QTextDocument &doc = *document.textDocument();
    const QString saved = savedPath(m_dir, file);
    const QString plain = peerText(peer, saved, QStringLiteral("plain"));
    const QString html = peerText(peer, saved, QStringLiteral("html"));
    QStringList ours = words(rtf::documentText(doc));
    QVERIFY(asPeerReads(ours, file, peer, "saved"));
    // Compares words first, then list items, whose recorded faults are separated by "|". Table
    // rows and links are then compared from the HTML export, without any recorded faults.
    QVERIFY2(words(plain) == ours, qPrintable(difference(ours, words(plain))));
    QStringList items = listItems(doc);
    QVERIFY(asPeerReads(items, file, peer, "lists", QStringLiteral("|")));
    QVERIFY2(listItems(plain) == items, qPrintable(difference(items, listItems(plain))));
    QCOMPARE(tableRows(html), tableRows(doc));
    QCOMPARE(links(html), links(doc));
}

void TstInterop::toolPrintsTheTextItReads()
{
    // QUILLORA_RTF_TOOL is a path fixed at build time. The tool's output must equal the program's
    // reading exactly, including line ends.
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
    // The working folder is the temporary one, so the third row's "out.rtf" would be written
    // there.
    p.setWorkingDirectory(m_dir.path());
    p.start(QStringLiteral(QUILLORA_RTF_TOOL), args);
    QVERIFY(p.waitForFinished(60000));
    QVERIFY(p.exitCode() != 0);
    // The tool must print nothing on standard output and exactly one non-empty line on standard
    // error.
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
    // Given an input and an output path, the tool saves instead of printing.
    QVERIFY(run(QStringLiteral(QUILLORA_RTF_TOOL), {in, out}));
    QCOMPARE(quilloraText(out), quilloraText(in));
    Document document(1);
    QVERIFY(document.load(in));
    QFile saved(out);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The saved bytes must equal what rtf::write makes of the program's own loading of the input.
    QVERIFY(saved.readAll() == rtf::write(*document.textDocument()));
}

void TstInterop::savedFileOpensInLibreOffice_data()
{
    QTest::addColumn<int>("index");
    // Row names are the words themselves, and the index selects that entry of Words.
    for (int i = 0; i < int(std::size(Words)); ++i)
        QTest::newRow(Words[i].text) << i;
}

void TstInterop::savedFileOpensInLibreOffice()
{
    QFETCH(int, index);
    if (!havePeer(soffice(), "LibreOffice"))
        QSKIP("the peer is not installed on this machine (scripts/setup installs it)");
    if (!m_savedConverted) {
        // Set before converting, so a failed conversion is not retried in later rows; those rows
        // then fail at the isEmpty check below.
        m_savedConverted = true;
        const QString rtfPath = m_dir.filePath(QStringLiteral("saved.rtf"));
        QVERIFY(saveWords(rtfPath));
        const QString out = m_dir.filePath(QStringLiteral("odt"));
        QVERIFY(
            sofficeConvert({rtfPath}, QStringLiteral("odt"), out, m_dir.filePath(QStringLiteral("profile"))));
        QByteArray content;
        // unzip -p prints the one member, content.xml, to standard output without unpacking
        // anything to disk.
        QVERIFY(run(QStringLiteral("unzip"), {"-p", out + QStringLiteral("/saved.odt"), "content.xml"},
                    &content));
        m_savedRuns = odtRuns(content);
    }
    QVERIFY(!m_savedRuns.isEmpty());

    // The whole text first, then the word's formatting.
    QString all;
    for (const OdtRun &r : m_savedRuns)
        all += r.text;
    // The joined text is compared word by word, so run boundaries and paragraph-end runs do not
    // matter.
    QCOMPARE(words(all), words(savedText()));

    const Word &w = Words[index];
    const QString word = QString::fromUtf8(w.text);
    // Takes the first run containing the word; a run holding more than the word also counts.
    const auto it = std::find_if(m_savedRuns.cbegin(), m_savedRuns.cend(),
                                 [&](const OdtRun &r) { return r.text.contains(word); });
    QVERIFY2(it != m_savedRuns.cend(), "word not found as one run");
    const auto &p = it->props;
    // A property that LibreOffice leaves out counts as "0", which matches QString::number of
    // false.
    QCOMPARE(p.value(QStringLiteral("bold"), QStringLiteral("0")), QString::number(w.bold));
    QCOMPARE(p.value(QStringLiteral("italic"), QStringLiteral("0")), QString::number(w.italic));
    QCOMPARE(p.value(QStringLiteral("underline"), QStringLiteral("0")), QString::number(w.underline));
    // QColor::name gives "#rrggbb" in lower case, so 0xC00000 gives "#c00000". An automatic colour
    // passes when the run has no colour or has black.
    if (w.colour)
        QCOMPARE(p.value(QStringLiteral("colour")), QColor::fromRgb(w.colour).name());
    else
        QVERIFY(p.value(QStringLiteral("colour"), QStringLiteral("#000000")) == u"#000000");
    QCOMPARE(p.value(QStringLiteral("family")), QString::fromUtf8(w.family));
    // A size of "10.5pt", kept as "10.5", compares as 10.5.
    QCOMPARE(p.value(QStringLiteral("size")).toDouble(), w.points);
}

void TstInterop::savedFileOpensInPandoc()
{
    if (!havePeer(pandoc(), "pandoc"))
        QSKIP("the peer is not installed on this machine (scripts/setup installs it)");
    const QString path = m_dir.filePath(QStringLiteral("saved-for-pandoc.rtf"));
    QVERIFY(saveWords(path));
    QByteArray out;
    QVERIFY(run(pandoc(), {"-f", "rtf", "-t", "plain", "--wrap=none", path}, &out));
    // Only the text is compared here, because pandoc's plain output carries no formatting.
    QCOMPARE(words(QString::fromUtf8(out)), words(savedText()));
}

QTEST_MAIN(TstInterop)
#include "tst_interop.moc"
