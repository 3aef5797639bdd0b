#pragma once

#include <QString>

class MDIForm1;
class Notepad;
class RichTextBox;

// The file commands and the small helpers other commands share.
namespace File {

// The two filters of the file dialogs, in the dialogs' "description|pattern" form.
extern const char *const DocumentFilter;
extern const char *const InsertFilter;

// Open dialog, then a document window for the chosen file.
void FileOpen(MDIForm1 &main);
// Saves `doc` to its file, asking for a name first when it has none. Returns true when the
// document was written; a failure has already been reported to the user.
bool FileSave(Notepad &doc);
// Asks for a name and saves `doc` under it; on success the window and its tab take the name.
bool FileSaveAs(Notepad &doc);

// Bullets every paragraph of the selection unless all of them are bulleted already; then the
// bullets go, and with them the hanging indent. The first form acts on the active document.
void ToggleBullet(MDIForm1 &main);
void ToggleBullet(RichTextBox &text);

int BitsToByte(const QString &bits);
QString ByteToBits(int &value);
QString FormatByteSize(qint64 count);
QString FileTitleOf(const QString &path);
QString TempFolder();

} // namespace File
