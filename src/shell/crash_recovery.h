#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class DocumentWindow;
class MainWindow;
class QTimer;
class RecoveryStore;

// Keeps a recovery copy of every modified document of the main window: 5 seconds after the last
// change, once typing has stopped, and every 60 seconds while it goes on, each document changed
// since its last copy is written as RTF into the recovery store. The copy never touches the
// document's own file and takes no undo step. Saving a document, or closing it, removes its copy;
// a clean exit removes them all. At start-up it offers what a crashed copy left behind.
class CrashRecovery : public QObject
{
    Q_OBJECT
public:
    static constexpr int PeriodMs = 60000;
    static constexpr int IdleMs = 5000;

    // Watches the windows open now and every window the main window adopts from now on. Does
    // nothing while `store` has not started.
    CrashRecovery(MainWindow &main, RecoveryStore &store, QObject *parent = nullptr);
    ~CrashRecovery() override;

    void setIntervals(int periodMs, int idleMs);
    // Writes every modified document that changed since its last copy.
    void saveChanged();
    // Offers, once, the documents that no running copy of the program owns: "Recover" opens each
    // as a modified document with its path, "Discard" deletes them. The number opened.
    int offerRecovery();
    // A clean exit: nothing is left to recover.
    void finish();

private:
    struct Watched
    {
        QPointer<DocumentWindow> window;
        QTimer *idle = nullptr;
        bool changed = false;
    };

    void watch(DocumentWindow *window);
    void save(Watched &watched);

    MainWindow &m_main;
    RecoveryStore &m_store;
    QTimer *m_period = nullptr;
    int m_idleMs = IdleMs;
    QHash<int, Watched> m_watched; // by document number
};
