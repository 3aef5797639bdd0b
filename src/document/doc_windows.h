#pragma once

#include <QPointer>
#include <QString>
#include <array>

class MDIForm1;
class Notepad;

// The registry of document windows: slots 1 to 256, each taken once per run of the program.
// Slot numbers (and so "Untitled:" numbers) are never reused.
class DocWindows
{
public:
    static constexpr int MaxSlots = 256;

    Notepad *at(int slot) const;
    int DocCount() const { return m_docCount; }
    int takeSlot(Notepad *window); // 0 when all slots are used
    QList<Notepad *> open() const; // open windows in slot order

private:
    std::array<QPointer<Notepad>, MaxSlots + 1> m_slots; // slot 0 is never used
    int m_docCount = 0;
};

// Creates a document window: empty when `name` is empty, else loaded from that file. Returns
// the new window, or nullptr when nothing was created (the file is already open, it could not
// be read — the user has been told — or no slot is left).
Notepad *OpenDocWindow(MDIForm1 &main, const QString &name);
