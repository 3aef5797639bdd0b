#pragma once

#include "tools/symbol_grid.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class RichTextBox;
class FontListBox;

// "Insert symbol from ...": every character from code 33 to 255 of a font as a grid of cells.
// Hovering a cell shows it enlarged and its code in the status line; a double click on the
// enlarged copy appends it to the insert string. Insert types the string into the document in
// the chosen font and leaves the dialog open; Copy (also Esc) puts it on the clipboard; only
// Close closes. The grid starts in the document's base font, the display font as a rule.
class SymbolDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SymbolDialog(RichTextBox *target, QWidget *parent = nullptr);

    QString chosenFont() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override; // Esc presses Copy
    void closeEvent(QCloseEvent *event) override;

private:
    int fillSymbols(int startNumber); // returns the rows that do not fit
    void scrollTo(int value);
    void hoverCell(int index);
    void hideEnlarged();
    void fillFontList();
    void chooseFont(const QString &name);
    void insertIntoDocument();
    void copyToClipboard();

    QPointer<RichTextBox> m_target;
    QLineEdit *m_insert = nullptr;
    FontListBox *m_fonts = nullptr;
    QWidget *m_holder = nullptr;
    QScrollBar *m_scroll = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_enlarged = nullptr;
    QList<QLabel *> m_cells;
    QList<symbolgrid::Cell> m_layout; // where each cell stands, in twips
    QString m_cellFont;
    int m_rowLength = 0;
    int m_currentCell = -1;
    bool m_fontsListed = false;
    bool m_settingRange = false;
};
