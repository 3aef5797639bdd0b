#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The help pages' table of contents: the links of index.html, in order.
struct HelpTopic
{
    QString title;
    QString page; // a file name in the help folder
};

namespace HelpContents {

// The topics an index page links to: every <a href="x.html">Title</a> whose target is a page
// of the same folder (no scheme, no folder, no fragment-only link), each page once.
QList<HelpTopic> parse(const QString &indexHtml);

// parse() of the index.html in `folder`; empty when there is none.
QList<HelpTopic> read(const QString &folder);

// Every href of a page, as written.
QStringList links(const QString &html);

} // namespace HelpContents
