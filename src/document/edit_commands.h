#pragma once

#include <QString>
#include <QStringView>
#include <optional>

class DocumentWindow;
class RichTextBox;

// Wires the Edit, Insert ▸ Object and Format commands of a document window's own menus, and
// makes their shortcuts win over the text control's own keys while the text has the focus (Del
// deletes only a selection, Ctrl+U underlines).
void installEditCommands(DocumentWindow &window);

namespace editcommands {

enum class Case { Upper, Lower };

// `text` with every character replaced by its code page 1252 partner; never changes the length.
QString convertCase(QStringView text, Case to);
// Converts the selection of `box` in place, run by run, so every run keeps its own format.
void changeSelectionCase(RichTextBox &box, Case to);

// The number an indent prompt's entry gives, or none for an empty entry or one that is not a
// number.
std::optional<double> indentEntry(const QString &entry);
// Adds `pixels` to the left indent of the selection; false when the selection mixes indents
// or the control refuses the result.
bool addToIndent(RichTextBox &box, double pixels);

// Bullets every paragraph of the selection unless all of them are bulleted already; then the
// bullets go, and with them the hanging indent.
void toggleBullet(RichTextBox &box);

} // namespace editcommands
