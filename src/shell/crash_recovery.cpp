/*
 * Keeps recovery copies of changed documents in a RecoveryStore so they can be reopened after an
 * abnormal exit. Each watched window has a single-shot idle timer, restarted on every content
 * change, and a periodic timer sweeps all windows. Both call save, which writes RTF only for
 * documents changed since the last write and marked modified. Saving or closing a window removes
 * its copy. offerRecovery claims copies left by earlier runs, asks the user, reopens the chosen
 * ones as modified documents and then discards the claim; finish stops the timer, drops all
 * entries and ends the store.
 */
#include "shell/crash_recovery.h"

#include "document/document.h"
#include "document/document_window.h"
#include "platform/recovery_store.h"
#include "platform/shell_info.h"
#include "rtf/rtf.h"
#include "shell/main_window.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

CrashRecovery::CrashRecovery(MainWindow &main, RecoveryStore &store, QObject *parent)
    : QObject(parent), m_main(main), m_store(store), m_period(new QTimer(this))
{
    connect(m_period, &QTimer::timeout, this, &CrashRecovery::saveChanged);
    m_period->start(PeriodMs);
    // Windows open at construction are watched here, and later ones arrive through
    // documentWindowAdopted.
    for (DocumentWindow *window : main.windows().open())
        watch(window);
    connect(&main, &MainWindow::documentWindowAdopted, this, &CrashRecovery::watch);
}

CrashRecovery::~CrashRecovery() = default;

void CrashRecovery::setIntervals(int periodMs, int idleMs)
{
    m_period->start(periodMs);
    m_idleMs = idleMs;
    // New watches take m_idleMs, and windows already watched get the new interval here.
    for (Watched &w : m_watched)
        w.idle->setInterval(idleMs);
}

void CrashRecovery::watch(DocumentWindow *window)
{
    Document *document = window->document();
    const int number = document->number();
    // Entries are keyed by document number, and operator[] creates one if absent.
    Watched &watched = m_watched[number];
    watched.window = window;
    // Parented to the window, so the timer is deleted with it.
    watched.idle = new QTimer(window);
    watched.idle->setSingleShot(true);
    watched.idle->setInterval(m_idleMs);
    // The lambdas capture the number, not a reference to the entry, and look it up again each
    // time. After the window closes, or after finish clears the hash, they do nothing.
    connect(watched.idle, &QTimer::timeout, this, [this, number] {
        if (m_watched.contains(number))
            save(m_watched[number]);
    });
    // Text and formatting alike; the timer restarts with every change, so nothing is written
    // while typing goes on.
    connect(document->textDocument(), &QTextDocument::contentsChanged, this, [this, number] {
        auto it = m_watched.find(number);
        if (it == m_watched.end())
            return;
        it->changed = true;
        it->idle->start();
    });
    connect(window, &DocumentWindow::saved, this, [this, number] {
        auto it = m_watched.find(number);
        if (it != m_watched.end())
            it->changed = false;
        // The stored copy is removed even when no entry is found.
        m_store.remove(number);
    });
    connect(window, &DocumentWindow::closed, this, [this, number] {
        m_watched.remove(number);
        m_store.remove(number);
    });
}

void CrashRecovery::save(Watched &watched)
{
    DocumentWindow *window = watched.window;
    // Writes nothing before the store starts, for a window that is gone, or when nothing changed
    // since the last successful write.
    if (!window || !watched.changed || !m_store.isStarted())
        return;
    Document *document = window->document();
    if (!document->isModified())
        return; // a document just opened changes as it loads, and is not modified
    // A failure is tried again at the next change or period.
    if (m_store.write(document->number(), rtf::write(*document->textDocument()), document->filePath(),
                      document->caption()))
        watched.changed = false;
}

void CrashRecovery::saveChanged()
{
    for (Watched &w : m_watched)
        save(w);
}

int CrashRecovery::offerRecovery()
{
    if (!m_store.isStarted())
        return 0;
    // Copies from earlier runs are claimed first and released by discardClaimed on every path past
    // this point.
    const QList<RecoveryStore::Entry> entries = m_store.claimOrphans();
    if (entries.isEmpty()) {
        // Even with nothing to offer, the claim is released.
        m_store.discardClaimed();
        return 0;
    }
    QString list;
    for (const RecoveryStore::Entry &e : entries)
        list +=
            QStringLiteral("\n%1  (%2)").arg(e.caption, QLocale().toString(e.written, QLocale::ShortFormat));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillora"),
                    QStringLiteral("Quillora was not closed properly. Changes to these documents had not "
                                   "been saved:\n%1\n\nRecover opens them as they were at the time shown; "
                                   "Discard deletes them.")
                        .arg(list),
                    QMessageBox::NoButton, &m_main);
    QPushButton *recover = box.addButton(QStringLiteral("Recover"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(recover); // closing the box loses nothing
    box.exec();
    int opened = 0;
    if (box.clickedButton() == recover) {
        for (const RecoveryStore::Entry &e : entries) {
            QByteArray data;
            // An unreadable copy is skipped, and discardClaimed below still runs for it like the
            // others.
            if (!ShellInfo::readFile(e.rtfFile, &data, nullptr))
                continue;
            DocumentWindow *window = m_main.newDocument();
            // Without a new window, the remaining entries are not opened.
            if (!window)
                break;
            Document *document = window->document();
            document->setFilePath(e.originalPath);
            document->setContent(data);
            // The copy is RTF; the user's file keeps the form it has (plain text stays plain).
            QByteArray original;
            if (!e.originalPath.isEmpty() && ShellInfo::readFile(e.originalPath, &original, nullptr))
                document->keepFileFormatOf(original);
            window->activate(); // past the first activation, which would count it unchanged
            // Only after this does save, which ignores unmodified documents, write the recovered
            // text.
            document->setModified(true);
            // Into this run's own copies before the old ones go.
            if (m_watched.contains(document->number()))
                save(m_watched[document->number()]);
            ++opened;
        }
    }
    m_store.discardClaimed();
    return opened;
}

void CrashRecovery::finish()
{
    m_period->stop();
    // Cleared before the store finishes, so idle timers that fire later find no entry and write
    // nothing.
    m_watched.clear();
    m_store.finish();
}
