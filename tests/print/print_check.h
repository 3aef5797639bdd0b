#pragma once

// Reading back what the test printer made: cups-pdf writes one PDF per job under
// /var/spool/cups-pdf/<user>/, named after the job's title.

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace printcheck {

inline const QString SpoolFolder = QStringLiteral("/var/spool/cups-pdf");

// A job title that names the test's PDF and no other.
inline QString uniqueTitle(const char *what)
{
    return QStringLiteral("quillora%1%2")
        .arg(QLatin1String(what))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

inline QStringList pdfsTitled(const QString &title)
{
    QStringList found;
    QDirIterator it(SpoolFolder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().contains(title))
            found.append(path);
    }
    return found;
}

inline QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QString();
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Waits for the job's PDF to be complete (pdfinfo reads it) and returns its path.
inline QString waitForPdf(const QString &title, int timeoutMs = 60000)
{
    QString pdf;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList found = pdfsTitled(title);
            if (found.size() != 1)
                return false;
            int code = -1;
            run(QStringLiteral("pdfinfo"), {found.first()}, &code);
            if (code != 0)
                return false;
            pdf = found.first();
            return true;
        },
        timeoutMs);
    return pdf;
}

// Whether pdffonts lists `family` embedded in `pdf` (the last line naming it counts);
// `listing` gets what pdffonts said, for the failure message.
inline bool fontEmbedded(const QString &pdf, const QString &family, QString *listing)
{
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool embedded = false;
    for (const QString &line : fonts) {
        if (line.contains(family))
            embedded = line.contains(QLatin1String(" yes "));
    }
    *listing = fonts.join(QLatin1Char('\n'));
    return embedded;
}

inline int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                         QRegularExpression::MultilineOption)
                                          .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of each page, as pdftotext reads it.
inline QStringList pageTexts(const QString &pdf)
{
    QStringList pages = run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct Word
{
    int page = 0;
    QString text;
    QRectF box; // points from the page's top left corner
};

// Every word with its box, from pdftotext -bbox.
inline QList<Word> words(const QString &pdf)
{
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression Tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    int page = 0;
    for (auto it = Tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        out.append({page, m.captured(5), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
    }
    return out;
}

inline double millimetres(double points)
{
    return points * 25.4 / 72;
}

// Plain text in a font every test machine has.
inline QTextCharFormat latin(double points = 12)
{
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("DejaVu Sans")});
    f.setFontPointSize(points);
    return f;
}

// "Before", a picture taller than any page (397 mm at 96 dots per inch), "After": the layout
// cannot go past the picture.
inline void fillWithTallPicture(QTextDocument *doc)
{
    QImage tall(50, 1500, QImage::Format_RGB32);
    tall.fill(Qt::darkBlue);
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tall")), tall);
    QTextCursor c(doc);
    c.insertText(QStringLiteral("Before"), latin());
    c.insertBlock();
    QTextImageFormat pic;
    pic.setName(QStringLiteral("tall"));
    c.insertImage(pic);
    c.insertBlock();
    c.insertText(QStringLiteral("After"), latin());
}

} // namespace printcheck
