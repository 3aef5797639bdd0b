#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class Printer;
class PreviewPages;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QStatusBar;
class RichTextBox;
struct PageSettings;

// The print preview: the document between the page header and footer, as plain text in the
// scratch control's own font, laid out into pictures of the printer's printable area, shown at
// one of five zoom levels. Only an idea of the margins: the printed pages come from the
// document's own formatting.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    struct Source
    {
        const RichTextBox *document = nullptr; // the text shown
        RichTextBox *scratch = nullptr; // takes the framed text; its font is the preview's
        QString caption; // the document's path or "Untitled:n"
        std::function<void()> print; // the document window's print command
    };

    PrintPreviewDialog(const Source &source, Printer &printer, const PageSettings &settings,
                       QWidget *parent = nullptr);
    ~PrintPreviewDialog() override;

    // Loads the preview and shows it modally, centred on the screen. `checkPrinterFirst` (the
    // menu's way): says "No printer found! Preview not possible." instead when there is none.
    static void open(const Source &source, Printer &printer, const PageSettings &settings, QWidget *parent,
                     bool checkPrinterFirst = true);

    // Frames the text, counts the pages and draws the first. On failure says "No printer found!"
    // and leaves the window as far as it got. True when the pages are ready.
    bool load();

    int zoomLevel() const { return m_level; }
    int pageCount() const;
    int currentPage() const;
    const PreviewPages *pages() const { return m_pages.get(); }
    // The picture of a zoom level, 1-5.
    QLabel *picture(int level) const { return m_pictures[level - 1]; }
    QWidget *viewport() const { return m_viewport; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *button(const char *name, const QString &text, const QString &tip, int left);
    void relayout();
    void showZoom();
    void updateNavigation();
    void applyZoomButtons();
    void setLevel(int level);
    void choosePage(int page);
    void stepPage(int delta);
    bool stretchPictures();
    void sizingFailed();
    void scrollVertically(int value);
    void scrollHorizontally(int value);

    Source m_source;
    Printer &m_printer;
    const PageSettings &m_settings;
    std::unique_ptr<PreviewPages> m_pages;
    QImage m_page; // the current page at its size: the picture the five levels copy
    int m_level = 0;

    QPushButton *m_print, *m_next, *m_previous, *m_zoomIn, *m_zoomOut, *m_close;
    QComboBox *m_scale;
    QComboBox *m_pageBox;
    QWidget *m_viewport;
    QLabel *m_pictures[5];
    QScrollBar *m_vertical;
    QScrollBar *m_horizontal;
    QStatusBar *m_status;
    QLabel *m_pagePanel;
    QLabel *m_totalPanel;
};
