#pragma once

#include <QJsonArray>
#include <QObject>

class MainWindow;

// A diagnostic for checking the real program from outside, asked for with the environment
// variable QUILLORA_START_REPORT=1 and kept out of --help: every modal dialog shown while the
// program starts is noted and closed as its close button would close it, instead of waiting for
// a user; once the start-up and the files named are done, the report says what a user would have
// seen, as one line of JSON on standard output, and the program ends without closing its
// windows (no close prompts, no placement stored):
//   {"dialogs":[{"title":…,"text":…}], "windows":[{"caption":…,"text":…}],
//    "active":caption, "title":main window title}
// An environment variable rather than an option: the command line stays as users know it, and a
// file named like an option cannot turn it on.
class StartReport : public QObject
{
public:
    // Watches the whole application for dialogs from now on.
    StartReport();
    static bool requested();

    // What shows now, with the dialogs seen so far.
    QByteArray describe(const MainWindow &main) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QJsonArray m_dialogs;
};
