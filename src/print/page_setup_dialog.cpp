/*
 * A fixed-size page setup dialog, laid out in twips that px turns into pixels, with a Page tab
 * (paper name, thumbnail with shadow and dotted text area, orientation, four margin boxes) and a
 * Footer/Header tab. open builds it and calls load, which reads the printer's paper, size and
 * orientation and puts the stored margins into the boxes. Each change to a margin box runs
 * makeThumb, which redraws the text area, enforces the 35% limit and writes the margin straight
 * into PageSettings, so margins are kept whether the dialog ends with OK or Cancel. Orientation
 * and printer choices go straight to the Printer; accept stores only the header and footer.
 */
#include "print/page_setup_dialog.h"

#include "codepage/units.h"
#include "platform/printer.h"
#include "print/page_settings.h"
#include "print/up_down.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using pagemodel::Margin;

namespace {

// Width and height of the paper picture in portrait, in twips; landscape uses the two swapped.
const QSize PortraitThumb(1335, 1935); // twips; the same for every paper
// The distance of the grey shadow from the paper picture, used by sizeThumbnail.
constexpr int ShadowOffsetX = 110;
constexpr int ShadowOffsetY = 120;
// The paper picture's top in twips; sizeThumbnail measures it from the top of the paper name
// label, which sits at 480.
constexpr int ThumbTop = 840;
// The order in which every loop over the four margins runs.
constexpr Margin Margins[] = {Margin::Left, Margin::Right, Margin::Top, Margin::Bottom};

// Every geometry of the dialog goes through this, so all positions are whole pixels rounded from
// twips.
int px(double twips)
{
    return qRound(units::twipsToPixelsF(twips));
}

const QColor Grey(0x80, 0x80, 0x80);

// The text area of the thumbnail: a dotted grey outline.
class DottedFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(Grey, 1, Qt::DotLine));
        // The right and bottom edges are pulled in by one pixel so the outline is drawn inside the
        // widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Lines of small sample text, 130 x 130 pixels, shown unscaled and cut to the text area.
QPixmap sampleText()
{
    // The picture has a fixed size; the label that shows it is given the text area's geometry,
    // which cuts off whatever lies outside.
    QPixmap pm(130, 130);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(6);
    p.setFont(f);
    p.setPen(QColor(0x40, 0x40, 0x40));
    static const char *const Lines[] = {
        "Amar sonar bangla, ami tomay bhalobashi.",  "Chirodin tomar akash, tomar batas,",
        "amar prane o ma, amar prane bajay banshi.", "Sonar bangla, ami tomay bhalobashi.",
        "O ma, phagune tor amer bone ghrane pagol",  "kore, mori hay, hay re. O ma, Ostrane",
        "tor bhora khete ki dekhechhi, ami ki",      "dekhechhi modhur hasi. Sonar bangla,",
        "ami tomay bhalobashi. Ki shobha, ki",       "chhaya go, ki sneho, ki maya go,"};
    // Baselines run 7, 15, ... 127, so 16 lines are drawn and the ten sample lines repeat from the
    // start.
    int y = 7;
    for (int i = 0; y < 130; ++i, y += 8)
        p.drawText(0, y, QString::fromLatin1(Lines[i % std::size(Lines)]));
    return pm;
}

// A plain widget filled with one colour, used for the shadow and for the paper.
QWidget *filled(QWidget *parent, const QColor &colour)
{
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}

} // namespace

PageSetupDialog::PageSetupDialog(Printer &printer, PageSettings &settings, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_settings(settings)
{
    setObjectName(QStringLiteral("PageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog cannot be resized: every child below is placed at fixed twip positions.
    setFixedSize(px(5415), px(5145));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sstMain"));
    m_tabs->setGeometry(px(120), px(120), px(5205), px(4455));
    auto *page = new QWidget;
    auto *headers = new QWidget;
    m_tabs->addTab(page, QStringLiteral("Page"));
    m_tabs->addTab(headers, QStringLiteral("Footer/Header"));
    buildPageTab(page);
    buildHeaderTab(headers);

    struct Button
    {
        const char *name;
        const char *text;
        int left;
    };
    // Each button is told apart by its left position: 1440 is OK, 2775 is Cancel, any other is the
    // Printer button.
    for (const Button &b : {Button{"cmdOK", "OK", 1440}, Button{"cmdCancel", "Cancel", 2775},
                            Button{"cmdPrinter", "Printer", 4110}}) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(px(b.left), px(4680), px(1215), px(375));
        button->setAutoDefault(false); // Enter in a margin box does not close the dialog
        if (b.left == 1440)
            connect(button, &QPushButton::clicked, this, &PageSetupDialog::accept);
        else if (b.left == 2775)
            connect(button, &QPushButton::clicked, this, &PageSetupDialog::reject);
        else
            m_printerButton = button;
    }
    // Connected after the loop, because m_printerButton is set only inside it.
    connect(m_printerButton, &QPushButton::clicked, this, &PageSetupDialog::choosePrinter);
}

void PageSetupDialog::buildPageTab(QWidget *page)
{
    // Places are given from the tab control's corner; the page sits below the tab bar.
    const int frame = m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    // Widgets are placed on the page widget, whose origin lies inside the tab control's frame and
    // below its tab bar; subtracting this point turns tab-control twips into page coordinates.
    const QPoint origin(frame, m_tabs->tabBar()->sizeHint().height() + frame);
    auto place = [origin](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(px(left) - origin.x(), px(top) - origin.y(), px(width), px(height));
    };

    m_size = new QLabel(QStringLiteral("Size"), page);
    m_size->setObjectName(QStringLiteral("lblSize"));
    m_size->setAlignment(Qt::AlignCenter);
    m_size->setWordWrap(true);
    m_size->setAutoFillBackground(true);
    QPalette pal = m_size->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark)); // the button shadow colour
    pal.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    m_size->setPalette(pal);
    // The label's top of 480 twips is the point sizeThumbnail measures the paper picture from.
    place(m_size, 240, 480, 4680, 255);

    m_shadow = filled(page, Grey);
    m_shadow->setObjectName(QStringLiteral("picShadow"));
    m_thumb = filled(page, palette().color(QPalette::Base));
    m_thumb->setObjectName(QStringLiteral("picThumb"));
    // A first placement only; load calls sizeThumbnail, which sets the geometry for the printer's
    // orientation.
    place(m_shadow, 2040, 960, PortraitThumb.width(), PortraitThumb.height());
    place(m_thumb, 1920, ThumbTop, PortraitThumb.width(), PortraitThumb.height());
    m_sampleText = new QLabel(m_thumb);
    m_sampleText->setObjectName(QStringLiteral("imgText"));
    m_sampleText->setPixmap(sampleText());
    m_sampleText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textArea = new DottedFrame(m_thumb);
    m_textArea->setObjectName(QStringLiteral("shpMarg"));
    // An inset of 120 twips on each side: 1335 - 240 = 1095 and 1935 - 240 = 1695.
    m_textArea->setGeometry(px(120), px(120), px(1095), px(1695));
    // The sample text shares the text area's geometry so it is cut to the dotted outline.
    m_sampleText->setGeometry(m_textArea->geometry());

    auto *orientation = new QGroupBox(QStringLiteral("Orientation"), page);
    place(orientation, 3480, 3000, 1575, 1335);
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    m_portrait->setObjectName(QStringLiteral("optPortrait"));
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), orientation);
    m_landscape->setObjectName(QStringLiteral("optLandscape"));
    // Portrait until load reads the printer's orientation.
    m_portrait->setChecked(true);
    auto *column = new QVBoxLayout(orientation);
    column->setContentsMargins(6, 4, 2, 4);
    column->addWidget(m_portrait);
    column->addWidget(m_landscape);
    // clicked is not emitted by setChecked, so load and choosePrinter can set the radio buttons
    // without running orientationChosen.
    connect(m_portrait, &QRadioButton::clicked, this, [this] { orientationChosen(Printer::Portrait); });
    connect(m_landscape, &QRadioButton::clicked, this, [this] { orientationChosen(Printer::Landscape); });

    auto *margins = new QGroupBox(QStringLiteral("Margins (millimeters)"), page);
    place(margins, 120, 3000, 3255, 1335);
    auto *grid = new QGridLayout(margins);
    grid->setContentsMargins(6, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    struct Box
    {
        Margin margin;
        const char *label;
        const char *name;
        const char *upDown;
        int row;
        int column;
    };
    const Box boxes[] = {{Margin::Left, "Left:", "txtLeftMargin", "UpDown1", 0, 0},
                         {Margin::Right, "Right:", "txtRightMargin", "UpDown2", 1, 0},
                         {Margin::Top, "Top:", "txtTopMargin", "UpDown3", 0, 1},
                         {Margin::Bottom, "Bottom:", "txtBottomMargin", "UpDown4", 1, 1}};
    for (const Box &b : boxes) {
        // The box starts at the default margin of 25 until load puts in the stored value.
        auto *edit = new QLineEdit(QStringLiteral("25"), margins);
        edit->setObjectName(QString::fromLatin1(b.name));
        edit->setFixedSize(px(375), px(285));
        // The dialog's eventFilter drops every key that is not a digit, Backspace or Delete.
        edit->installEventFilter(this);
        auto *upDown = new UpDown(edit, 0, 999, margins);
        upDown->setObjectName(QString::fromLatin1(b.upDown));
        upDown->setFixedSize(px(255), px(285));
        auto *label = new QLabel(QString::fromLatin1(b.label), margins);
        label->setBuddy(edit);
        // Each group of label, box and up-down takes three grid columns; column 3 stays empty as a
        // stretching gap, so the right-hand group starts at column 4.
        const int c = b.column * 4;
        grid->addWidget(label, b.row, c);
        grid->addWidget(edit, b.row, c + 1);
        grid->addWidget(upDown, b.row, c + 2);
        // The array is indexed by the enum's value, Left 0 to Bottom 3, as marginBox reads it.
        m_boxes[int(b.margin)] = edit;
        const Margin margin = b.margin;
        // Connected after the initial text is set, so building the box does not run makeThumb;
        // later setText calls, from load, choosePrinter or a limit correction, do.
        connect(edit, &QLineEdit::textChanged, this, [this, margin] { makeThumb(margin); });
    }
    grid->setColumnMinimumWidth(3, 4);
    grid->setColumnStretch(3, 1);
}

void PageSetupDialog::buildHeaderTab(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    // Adds a caption and a fixed-size text box below it; Tab moves the focus on instead of typing
    // a tab into the box.
    auto addBox = [&](const char *label, const char *name) {
        column->addWidget(new QLabel(QString::fromLatin1(label), page));
        auto *box = new QPlainTextEdit(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setFixedSize(px(4695), px(765));
        box->setTabChangesFocus(true);
        column->addWidget(box);
        return box;
    };
    m_header = addBox("Page Header", "txtHeader");
    m_footer = addBox("Page Footer", "txtFooter");
    // Only the upper-case placeholders are listed, though the lower-case ones are replaced as
    // well.
    for (const char *legend :
         {"^N = Document Name", "^P = Document Name and Path", "^D = Todays Date", "^T = Current Time"})
        column->addWidget(new QLabel(QString::fromLatin1(legend), page));
    column->addStretch();
}

// Builds the dialog on the stack, fills it from the printer and the settings, and runs it modally;
// the return value is exec's result.
int PageSetupDialog::open(Printer &printer, PageSettings &settings, QWidget *parent)
{
    PageSetupDialog dialog(printer, settings, parent);
    dialog.load();
    // Header and footer are filled here rather than in load, so they are set once, before the
    // dialog shows.
    dialog.m_header->setPlainText(settings.pageHeader);
    dialog.m_footer->setPlainText(settings.pageFooter);
    return dialog.exec();
}

QLineEdit *PageSetupDialog::marginBox(Margin margin) const
{
    return m_boxes[int(margin)];
}

// The method is const but hands out a writable reference, which works because m_settings is itself
// a reference. Bottom is reached through the break, so a value outside the four enumerators also
// maps to the bottom margin.
int &PageSetupDialog::marginSetting(Margin margin) const
{
    switch (margin) {
    case Margin::Left:
        return m_settings.leftMargin;
    case Margin::Right:
        return m_settings.rightMargin;
    case Margin::Top:
        return m_settings.topMargin;
    case Margin::Bottom:
        break;
    }
    return m_settings.bottomMargin;
}

void PageSetupDialog::readPageSize()
{
    // The printer reports its page in twips; these fields keep whole millimetres for the limit
    // check and the thumbnail.
    m_pageWidth = pagemodel::millimetresFromTwips(m_printer.width());
    m_pageHeight = pagemodel::millimetresFromTwips(m_printer.height());
}

void PageSetupDialog::setPaperLabel(const QString &text)
{
    m_size->setText(text);
    // The label grows in height to fit a wrapped paper name, never below 255 twips.
    m_size->resize(m_size->width(), std::max(px(255), m_size->heightForWidth(m_size->width())));
}

void PageSetupDialog::showPaperName()
{
    // A paper code of 0 is taken as no printer: the label and page size are then left as they are.
    if (const int code = m_printer.paperSize()) {
        setPaperLabel(pagemodel::paperSizeName(code));
        readPageSize();
    }
}

void PageSetupDialog::load()
{
    // The orientation is read before the branch because both cases need it for the radio buttons
    // and the thumbnail.
    const int orientation = m_printer.orientation();
    if (const int code = m_printer.paperSize()) {
        setWindowTitle(m_printer.deviceName());
        setPaperLabel(pagemodel::paperSizeName(code));
        readPageSize();
    } else {
        // Without a printer the user is told once; the sample text is hidden and the controls that
        // need a printer are disabled.
        QMessageBox::critical(this, QStringLiteral("Quillora"), QStringLiteral("No printer found!"));
        setPaperLabel(QStringLiteral("No printer found..."));
        m_sampleText->hide();
        m_portrait->setEnabled(false);
        m_landscape->setEnabled(false);
        m_printerButton->setEnabled(false);
    }
    (orientation == Printer::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // The thumbnail must have its final size before the margins are measured against it.
    sizeThumbnail(orientation);
    // The page size has already been read above, so the margins go into the boxes only once there
    // is a page to check them against.
    putMarginsInBoxes();
    // setText emits textChanged only when the text differs, so a box already showing its stored
    // value would be skipped without this loop.
    for (Margin m : Margins)
        makeThumb(m);
}

void PageSetupDialog::putMarginsInBoxes()
{
    for (Margin m : Margins)
        marginBox(m)->setText(QString::number(marginSetting(m)));
}

void PageSetupDialog::sizeThumbnail(int orientation)
{
    // Landscape swaps the picture to 1935 x 1335 twips.
    const QSize size = orientation == Printer::Landscape ? PortraitThumb.transposed() : PortraitThumb;
    // Centred under the paper's name, in the label's own coordinates.
    const int left = m_size->x() + m_size->width() / 2 - px(size.width()) / 2;
    const int top = m_size->y() + px(ThumbTop - 480);
    m_thumb->setGeometry(left, top, px(size.width()), px(size.height()));
    m_shadow->setGeometry(left + px(ShadowOffsetX), top + px(ShadowOffsetY), px(size.width()),
                          px(size.height()));
}

void PageSetupDialog::makeThumb(Margin margin)
{
    // The paper's pixel size is turned back into twips, so the area comes back in twips and px
    // turns it into pixels again.
    const QSizeF thumb(m_thumb->width() * double(units::TwipsPerPixel),
                       m_thumb->height() * double(units::TwipsPerPixel));
    // The thumbnail uses the floored value of all four boxes, not only the one that changed.
    const std::optional<QRectF> area = pagemodel::thumbnailTextArea(
        thumb, pagemodel::marginValue(marginBox(Margin::Left)->text()),
        pagemodel::marginValue(marginBox(Margin::Right)->text()),
        pagemodel::marginValue(marginBox(Margin::Top)->text()),
        pagemodel::marginValue(marginBox(Margin::Bottom)->text()), m_pageWidth, m_pageHeight);
    if (area) {
        const QRect r(px(area->x()), px(area->y()), px(area->width()), px(area->height()));
        m_textArea->setGeometry(r);
        m_sampleText->setGeometry(r);
    }

    QLineEdit *box = marginBox(margin);
    // Without a printer there is no page to measure against: the value is kept as typed.
    if (area) {
        // Left and right are checked against the page width, top and bottom against its height.
        const int across = pagemodel::isHorizontal(margin) ? m_pageWidth : m_pageHeight;
        const pagemodel::MarginLimit limit = pagemodel::checkMarginLimit(
            margin, pagemodel::marginValue(box->text()), across);
        if (limit.exceeded) {
            QMessageBox::information(this, QStringLiteral("Quillora"), limit.message);
            box->setText(limit.correctedText); // comes back here for the corrected text
        }
    }
    // The value is written into the settings on every call, with or without a printer, and
    // whichever way the dialog is closed.
    marginSetting(margin) = pagemodel::storedMargin(box->text());
}

bool PageSetupDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Margin boxes take digits, Backspace and Delete; every other character is dropped.
    if (event->type() == QEvent::KeyPress) {
        // Keys that produce no text, such as the arrows, are never filtered; text longer than one
        // character is dropped.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.at(0);
            const bool passes = text.size() == 1
                                && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8)
                                    || c == QChar(127));
            if (!passes)
                return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QDialog::eventFilter(watched, event);
}

// The thumbnail is resized first so makeThumb measures against the new shape; the printer's
// orientation is set before showPaperName reads the swapped width and height.
void PageSetupDialog::orientationChosen(int orientation)
{
    sizeThumbnail(orientation);
    m_printer.setOrientation(orientation);
    showPaperName(); // the width and height swap
    for (Margin m : Margins)
        makeThumb(m);
}

void PageSetupDialog::choosePrinter()
{
    // The current radio choice is passed to the printer first, so the system page setup opens with
    // it.
    m_printer.setOrientation(m_landscape->isChecked() ? Printer::Landscape : Printer::Portrait);
    QPageSetupDialog dialog(&m_printer.printer(), this);
    // Cancelling the system dialog leaves the printer and every box as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The orientation is read back because the user may have changed it in the system dialog.
    const int orientation = m_printer.orientation();
    (orientation == Printer::Landscape ? m_landscape : m_portrait)->setChecked(true);
    orientationChosen(orientation);
    // The stored margins go back into the boxes, and the loop below checks all four against the
    // new page even where the text did not change.
    putMarginsInBoxes();
    readPageSize();
    for (Margin m : Margins)
        makeThumb(m);
}

void PageSetupDialog::accept()
{
    // Header and footer reach the settings only on OK; the margins have already been stored as
    // they were typed.
    m_settings.pageHeader = m_header->toPlainText();
    m_settings.pageFooter = m_footer->toPlainText();
    QDialog::accept();
}
