/*
 * File commands for MDIForm1 and Notepad windows, plus small helpers that other commands share.
 * Every file name comes from the main form's single CommonDialog, CM1. Saving goes through
 * writeTo, which reports a failure in a message box. saveUnder first asks for a path, then writes,
 * and only then renames the window caption and its tab. The remaining helpers convert between an
 * eight-character bit string and a byte, or pass through to ShellInfo.
 */
#include "document/file_module.h"

#include "document/doc_windows.h"
#include "document/notepad.h"
#include "editor/rich_text_box.h"
#include "platform/shell_info.h"
#include "shell/mdi_form.h"

#include <QFileInfo>
#include <QMessageBox>

namespace File {

const char *const DocumentFilter =
    "RTF Files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|Ini Files (*.ini)|*.ini|"
    "Registry Files (*.log)|*.log|Depuration Files (*.dpr)|*.dpr|All files (*.*)|*.*";
const char *const InsertFilter =
    "Text files (*.txt)|*.txt|RTF Files (*.rtf)|*.rtf|Ini Files (*.ini)|*.ini|"
    "Registry Files (*.log)|*.log|Depuration Files (*.dpr)|*.dpr|All files (*.*)|*.*";

void FileOpen(MDIForm1 &main)
{
    // CM1 is one dialog shared by every command, so its title and filter are set again before each
    // showing.
    CommonDialog &cm = main.CM1;
    cm.DialogTitle = QStringLiteral("Open File");
    cm.Filter = QString::fromLatin1(DocumentFilter);
    if (!cm.ShowOpen(&main))
        return;
    OpenDocWindow(main, cm.FileName);
}

namespace {

bool writeTo(Notepad &doc, const QString &path)
{
    QString why;
    // SaveFile fills why with the reason, which the warning shows when writing fails.
    if (doc.Text1->SaveFile(path, &why))
        return true;
    QMessageBox::warning(doc.mainForm(), QStringLiteral("Quillora"),
                         QStringLiteral("The document could not be saved as \"%1\".\n%2").arg(path, why));
    return false;
}

bool saveUnder(Notepad &doc, const QString &title)
{
    CommonDialog &cm = doc.mainForm()->CM1;
    cm.DialogTitle = title;
    cm.Filter = QString::fromLatin1(DocumentFilter);
    if (!cm.ShowSave(doc.mainForm()))
        return false;
    const QString path = cm.FileName;
    // Written first: a failed save leaves the caption, the tab and the file as they were.
    if (!writeTo(doc, path))
        return false;
    doc.setCaption(path);
    doc.mainForm()->setDocumentTabCaption(doc.slot(), path);
    return true;
}

} // namespace

bool FileSave(Notepad &doc)
{
    // A titled document's caption is its path, so it is written there without a dialog.
    if (!doc.isUntitled())
        return writeTo(doc, doc.caption());
    return saveUnder(doc, QStringLiteral("Save File"));
}

bool FileSaveAs(Notepad &doc)
{
    return saveUnder(doc, QStringLiteral("Save As"));
}

void ToggleBullet(MDIForm1 &main)
{
    if (Notepad *doc = main.activeDocument())
        ToggleBullet(*doc->Text1);
}

void ToggleBullet(RichTextBox &text)
{
    // A selection mixing bulleted and plain paragraphs counts as not bulleted.
    if (text.SelBullet().value_or(false)) {
        text.setSelBullet(false);
        text.setSelHangingIndent(0);
    } else {
        text.setSelBullet(true);
    }
}

int BitsToByte(const QString &bits)
{
    // Reads the first eight characters, most significant first. A '1' sets its bit; any other
    // character, or a missing one, leaves the bit clear: "00000101" gives 5.
    int value = 0;
    for (int i = 0; i < 8; ++i)
        if (i < bits.size() && bits.at(i) == QLatin1Char('1'))
            value += 1 << (7 - i);
    return value;
}

QString ByteToBits(int &value)
{
    QString out;
    // The added one makes the strict comparisons below work. For example, 5 becomes 6, then 4 and
    // 1 are taken, giving "00000101" and leaving value at 1, as happens for every input from 0 to
    // 255.
    value += 1;
    for (int i = 7; i >= 0; --i) {
        if (value > (1 << i)) {
            out += QLatin1Char('1');
            value -= 1 << i;
        } else {
            out += QLatin1Char('0');
        }
    }
    return out;
}

QString FormatByteSize(qint64 count) { return ShellInfo::formatByteSize(count); }

QString FileTitleOf(const QString &path) { return ShellInfo::fileTitle(path); }

QString TempFolder() { return ShellInfo::tempFolder(); }

} // namespace File
