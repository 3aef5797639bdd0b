/*
 * Builds the tip-of-the-day dialog at fixed twip positions and ties it to the StartUp/ShowTip
 * setting in a SettingsStore. The constructor loads the tips file into a TipList, then picks and
 * shows a random tip, or shows missingFileText() when the file cannot be loaded. The check box
 * writes the setting on every toggle and again when OK closes the dialog, and Next Tip picks
 * another random tip. showAtStartup reads the setting back as a number, and showFromMenu turns it
 * on before opening the dialog modally.
 */
#include "tools/tip_dialog.h"

#include "platform/app_paths.h"
#include "platform/settings_store.h"
#include "tools/form_layout.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace {

const QString Section = QStringLiteral("StartUp");
const QString Key = QStringLiteral("ShowTip");

// The leading number of a text, as the settings are read: "1", " 1", "1.0" are all 1.
double leadingNumber(const QString &text)
{
    // The match is optional spaces, an optional sign, then digits with an optional fraction; text
    // with no such start, such as "yes", reads as 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d*\\.?\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// The white panel: a grey strip on the left and a grey rule under the heading.
class TipPanel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QColor grey = palette().color(QPalette::Mid);
        // The strip is 720 twips wide and runs down the whole left edge, behind the picture.
        p.fillRect(QRect(0, 0, units::twipsToPixels(720), height()), grey);
        // The rule is three pixels high, from one pixel above the 480-twip line to the right edge.
        p.fillRect(QRect(units::twipsToPixels(720), units::twipsToPixels(480) - 1, width(), 3), grey);
    }
};

} // namespace

TipOfTheDayDialog::TipOfTheDayDialog(const QString &tipsFile, SettingsStore &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("TipDay"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    auto *panel = new TipPanel(this);
    panel->setGeometry(twipsRect(120, 120, 5655, 2175));

    auto *picture = new QLabel(panel);
    picture->setGeometry(twipsRect(120, 120, 480, 480));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(picture->size()));

    auto *heading = new QLabel(QStringLiteral("Did you know..."), panel);
    QFont bold = heading->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    heading->setFont(bold);
    heading->move(units::twipsToPixels(960), units::twipsToPixels(120));
    heading->adjustSize();
    heading->setStyleSheet(QStringLiteral("color: black"));

    m_tipText = new QLabel(panel);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setGeometry(twipsRect(960, 600, 4455, 1395));
    m_tipText->setWordWrap(true);
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tipText->setStyleSheet(QStringLiteral("color: black"));

    m_showAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    m_showAtStartup->setGeometry(twipsRect(120, 2400, 2055, 315));
    // Widens the box to its size hint when the fixed width is too narrow for the label in the
    // current font, keeping the height.
    m_showAtStartup->resize(qMax(m_showAtStartup->width(), m_showAtStartup->sizeHint().width()),
                            m_showAtStartup->height());

    m_next = new QPushButton(QStringLiteral("&Next Tip"), this);
    m_next->setObjectName(QStringLiteral("cmdNextTip"));
    m_next->setGeometry(twipsRect(3240, 2400, 1215, 375));
    // Not auto-default, so Enter keeps going to OK even after Next Tip has had the focus.
    m_next->setAutoDefault(false);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsRect(4560, 2400, 1215, 375));
    m_ok->setDefault(true);

    // The height is the button row top 2400 plus button height 375 plus a 120 margin, 2895 twips.
    // The width leaves 120 twips on each side of the panel: 120 + 5655 + 120.
    setFixedSize(units::twipsToPixels(5895), units::twipsToPixels(2400 + 375 + 120));

    // Connected before the box is ticked below, so that first tick already stores "1".
    connect(m_showAtStartup, &QCheckBox::toggled, this, &TipOfTheDayDialog::storeSwitch);
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_tips.chooseRandom();
        showCurrentTip();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Writes the switch once more before closing, whatever happened to the box.
        storeSwitch();
        accept();
    });

    // Every path that opens the dialog has the switch on, so the box starts ticked and says so.
    m_showAtStartup->setChecked(true);
    // A tips file that loads but holds no lines leaves the label empty. Next Tip then changes
    // nothing, as showCurrentTip skips an empty list.
    if (m_tips.load(tipsFile)) {
        m_tips.chooseRandom();
        showCurrentTip();
    } else {
        m_tipText->setText(missingFileText());
    }
}

QString TipOfTheDayDialog::defaultTipsFile()
{
    return AppPaths::dataFolder() + QStringLiteral("Others/TIPOFDAY.TXT");
}

bool TipOfTheDayDialog::showAtStartup(const SettingsStore &settings)
{
    // Only a value reading exactly 1 turns tips on: "1", " 1" and "1.0" do, "2" and "0" do not. A
    // missing value defaults to "1".
    return leadingNumber(settings.get(Section, Key, QStringLiteral("1"))) == 1.0;
}

void TipOfTheDayDialog::showFromMenu(SettingsStore &settings, QWidget *parent)
{
    // Stored before the dialog is built, so the setting is on even if the user closes the dialog
    // at once.
    settings.set(Section, Key, QStringLiteral("1"));
    TipOfTheDayDialog dialog(defaultTipsFile(), settings, parent);
    dialog.exec();
}

QString TipOfTheDayDialog::missingFileText()
{
    return QStringLiteral("That the ") + QStringLiteral("TIPOFDAY.TXT")
           + QStringLiteral(" file was not found? ") + QStringLiteral("\r\n") + QStringLiteral("\r\n")
           + QStringLiteral("Create a text file named ") + QStringLiteral("TIPOFDAY.TXT")
           + QStringLiteral(" using NotePad with 1 tip per line. ")
           + QStringLiteral("Then place it in the same directory as the application. ");
}

QString TipOfTheDayDialog::tipText() const
{
    return m_tipText->text();
}

void TipOfTheDayDialog::showCurrentTip()
{
    // With no tips the label keeps what it shows, so after a failed load Next Tip leaves the
    // missing-file text in place.
    if (m_tips.count() > 0)
        m_tipText->setText(m_tips.currentTip());
}

void TipOfTheDayDialog::storeSwitch()
{
    // Stored as the text "1" or "0", the form showAtStartup reads back.
    m_settings.set(Section, Key, m_showAtStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
