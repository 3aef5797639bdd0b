/*
 * Finds each anchor in index.html with a regular expression and keeps only links to plain .html
 * file names in the same folder. Each page is listed once, under the plain text of its first link.
 */
#include "tools/help_contents.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace HelpContents {

namespace {

bool isLocalPage(const QString &href)
{
    // Rejects any colon and any slash. "a.html#part" passes, but "sub/a.html" and "http:x.html" do
    // not.
    return !href.isEmpty() && !href.startsWith(QLatin1Char('#')) && !href.contains(QLatin1Char(':'))
           && !href.contains(QLatin1Char('/'))
           && href.section(QLatin1Char('#'), 0, 0).endsWith(QLatin1String(".html"));
}

} // namespace

QList<HelpTopic> parse(const QString &indexHtml)
{
    // The lazy `.*?` with DotMatchesEverything ends each match at the nearest </a>, even across
    // lines; only double-quoted hrefs match.
    static const QRegularExpression anchor(
        QStringLiteral("<a\\s[^>]*href\\s*=\\s*\"([^\"]*)\"[^>]*>(.*?)</a>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QList<HelpTopic> topics;
    QStringList seen;
    for (auto it = anchor.globalMatch(indexHtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString href = m.captured(1).trimmed();
        if (!isLocalPage(href))
            continue;
        const QString page = href.section(QLatin1Char('#'), 0, 0);
        if (seen.contains(page))
            continue;
        seen.append(page);
        // Passing the text through a fragment drops inner tags and decodes entities, so
        // "<b>Files</b> &amp; Folders" becomes "Files & Folders".
        const QString title = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText().simplified();
        topics.append({title, page});
    }
    return topics;
}

QList<HelpTopic> read(const QString &folder)
{
    QFile index(QDir(folder).filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(index.readAll()));
}

QStringList links(const QString &html)
{
    static const QRegularExpression href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList result;
    for (auto it = href.globalMatch(html); it.hasNext();)
        result.append(it.next().captured(1));
    return result;
}

} // namespace HelpContents
