#pragma once

#include "print/page_model.h"

#include <QDialog>

class Printer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
struct PageSettings;

// Page Setup: the four margins with a thumbnail of the page that follows every keystroke, the
// orientation, the printer's paper, and the page header and footer. Margins and orientation
// take effect while they are edited (Cancel keeps them); header and footer on OK.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PageSetupDialog(Printer &printer, PageSettings &settings, QWidget *parent = nullptr);

    // Loads the dialog (printer, paper, orientation, margins; says so when there is no
    // printer), puts the header and footer into their boxes and shows it modally.
    static int open(Printer &printer, PageSettings &settings, QWidget *parent);

    // Reads the printer and the margins into the dialog.
    void load();
    // Redraws the thumbnail from the four boxes and stores the named margin, after the limit.
    void makeThumb(pagemodel::Margin margin);

    // The paper in whole millimetres, 0 without a printer.
    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPageTab(QWidget *page);
    void buildHeaderTab(QWidget *page);
    QLineEdit *marginBox(pagemodel::Margin margin) const;
    int &marginSetting(pagemodel::Margin margin) const;
    void readPageSize();
    void setPaperLabel(const QString &text);
    void showPaperName();
    void sizeThumbnail(int orientation);
    void orientationChosen(int orientation);
    void choosePrinter();
    void putMarginsInBoxes();
    void accept() override;

    Printer &m_printer;
    PageSettings &m_settings;
    int m_pageWidth = 0;
    int m_pageHeight = 0;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_size = nullptr;
    QWidget *m_shadow = nullptr;
    QWidget *m_thumb = nullptr;
    QWidget *m_textArea = nullptr; // the dotted outline
    QLabel *m_sampleText = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QLineEdit *m_boxes[4] = {};
    QPlainTextEdit *m_header = nullptr;
    QPlainTextEdit *m_footer = nullptr;
    QPushButton *m_printerButton = nullptr;
};
