#pragma once

#include <QPoint>
#include <QString>
#include <memory>

class QPrinter;

// The printer the program prints on: the system's default CUPS printer until the user picks
// another in a print dialog (the dialogs work on printer()). Lengths are in twips (1440 to the
// inch); paper sizes are the platform's paper codes (A4 9, Letter 1, 256 for a size of one's own).
class Printer
{
public:
    enum Orientation { Portrait = 1, Landscape = 2 };
    static constexpr int UserDefinedPaper = 256;

    Printer();
    ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // A printer exists: the chosen one, or else a default printer. Asked afresh every time, so a
    // print server that went away is noticed.
    bool isAvailable() const;
    // The paper code of the printer's paper, 0 when there is no printer.
    int paperSize() const;
    int orientation() const;
    void setOrientation(int orientation);
    QString deviceName() const;

    // The paper, following the orientation (in landscape the width is the long side).
    int width() const { return paperWidth(*m_printer); }
    int height() const { return paperHeight(*m_printer); }
    // The printable area.
    int scaleWidth() const;
    int scaleHeight() const;

    QPrinter &printer() const;

    // The same measures for any QPrinter (a PDF file too).
    static int paperWidth(const QPrinter &printer);
    static int paperHeight(const QPrinter &printer);
    // From the paper's edges to the printable area, where a painter on the printer has its origin.
    static QPoint physicalOffset(const QPrinter &printer);
    static int paperCode(const QPrinter &printer);

private:
    bool followDefault() const;

    std::unique_ptr<QPrinter> m_printer;
};
