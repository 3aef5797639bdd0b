/*
 * Builds the About box as three tabs above two buttons, with every position and size given in
 * twips and converted by the form layout helpers. The Version tab holds the program name in the
 * display font, a logo, the version text, and a licence group with the account's full name and an
 * empty organisation label. The Support and About Us tabs are plain-text pages made by textPage.
 * OK accepts the dialog. System Info asks SystemInfo to start and shows its unavailable message
 * when that fails.
 */
#include "tools/about_dialog.h"

#include "fonts/display_font.h"
#include "platform/user_account.h"
#include "tools/form_layout.h"
#include "tools/system_info.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

QLabel *textPage(const QString &text)
{
    auto *label = new QLabel(text);
    // Word wrap with top-left alignment lets a long text flow down the tab page. Plain text format
    // shows the strings as written, with no markup read from them.
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 240 twips is a sixth of an inch of padding between the text and the tab's edges.
    label->setMargin(units::twipsToPixels(240));
    return label;
}

const char *const SupportText =
    "Quillora carries its own help: press F1, or choose Contents in the Help menu of any document "
    "window. It explains every menu, the on-screen keyboard, installing the display font "
    "AdarshaLipiNormal, printing and the file formats.\n\n"
    "When something does not work as the help describes, note what you did and what you saw, "
    "and tell whoever gave you Quillora. Suggestions for the keyboard layout and for new tools "
    "are welcome in the same way.";

const char *const AboutText =
    "Quillora is a word processor for writing Bengali with ANSI-era 8-bit fonts.\n\n"
    "Every document window carries an on-screen keyboard of 147 keys. The text is kept as "
    "code page 1252 characters, which the display font AdarshaLipiNormal draws as Bengali "
    "letters, and documents are saved as RTF, which other word processors open with the same "
    "characters.";

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutF"));
    setWindowTitle(QStringLiteral("About Us"));

    m_tabs = new QTabWidget(this);
    // The tab widget ends at 120 + 4695 = 4815 twips, just above the button row at 4920.
    m_tabs->setGeometry(twipsRect(120, 120, 6855, 4695));

    auto *version = new QWidget;
    m_name = new QLabel(QStringLiteral("Quillora"), version);
    // A fixed size of 36 points; adjustSize after the move makes the label fit the name in that
    // font.
    m_name->setFont(QFont(QString::fromLatin1(DisplayFont::Family), 36));
    m_name->move(units::twipsToPixels(1560), units::twipsToPixels(480));
    m_name->adjustSize();

    auto *logo = new QLabel(version);
    logo->setGeometry(twipsRect(240, 600, 675, 480));
    // The SVG is rendered at the size set by setGeometry just above, so the geometry must come
    // first. Scaled contents then stretch the pixmap if the label is resized.
    logo->setPixmap(QIcon(QStringLiteral(":/tools/logo.svg")).pixmap(logo->size()));
    logo->setScaledContents(true);

    m_version = new QLabel(versionText(), version);
    QFont bold = m_version->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    m_version->setFont(bold);
    m_version->move(units::twipsToPixels(5160), units::twipsToPixels(1080));
    m_version->adjustSize();

    auto *licensed = new QGroupBox(QStringLiteral("Licensed to"), version);
    licensed->setGeometry(twipsRect(240, 2760, 6495, 975));
    // Plain text stops an account name containing markup characters from being rendered as rich
    // text.
    m_owner = new QLabel(UserAccount::fullName(), licensed);
    m_owner->setObjectName(QStringLiteral("regName"));
    m_owner->setTextFormat(Qt::PlainText);
    m_owner->setGeometry(twipsRect(240, 300, 6000, 255));
    // The account knows no organisation; the label stays empty as for an unknown value.
    m_organisation = new QLabel(licensed);
    m_organisation->setObjectName(QStringLiteral("regCompany"));
    m_organisation->setGeometry(twipsRect(240, 600, 6000, 255));

    m_tabs->addTab(version, QStringLiteral("Version"));
    m_tabs->addTab(textPage(QString::fromUtf8(SupportText)), QStringLiteral("Support"));
    m_tabs->addTab(textPage(QString::fromUtf8(AboutText)), QStringLiteral("About Us"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setGeometry(twipsRect(3960, 4920, 1455, 375));
    m_ok->setDefault(true);
    m_systemInfo = new QPushButton(QStringLiteral("&System Info ..."), this);
    m_systemInfo->setGeometry(twipsRect(5520, 4920, 1455, 375));
    // With auto-default off, a focused System Info button never becomes the default, so Enter
    // keeps going to OK.
    m_systemInfo->setAutoDefault(false);

    // Width is 7065 twips: the tab widget's 120 + 6855 plus 90. Height is the button top 4920,
    // plus the button height 375, plus a 120 margin.
    setFixedSize(units::twipsToPixels(7065), units::twipsToPixels(4920 + 375 + 120));

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_systemInfo, &QPushButton::clicked, this, &AboutDialog::startSystemInfo);
}

AboutDialog *AboutDialog::showModeless(QWidget *parent)
{
    auto *dialog = new AboutDialog(parent);
    // The dialog deletes itself when closed, so the returned pointer must not be used after the
    // user closes it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

QString AboutDialog::versionText()
{
    // The two constants fill the placeholders, e.g. 2 and 0 give "Version 2.0".
    return QStringLiteral("Version %1.%2").arg(VersionMajor).arg(VersionMinor);
}

void AboutDialog::startSystemInfo()
{
    // A successful start returns at once. Otherwise a blocking message box, parented to this
    // dialog, shows SystemInfo's unavailable text.
    if (SystemInfo::start())
        return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillora"), SystemInfo::unavailableMessage(),
                    QMessageBox::Ok, this);
    box.exec();
}
