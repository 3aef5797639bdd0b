#include "tools/date_time_dialog.h"

#include "editor/rich_text_box.h"
#include "tools/date_time_forms.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {
int px(int twips) { return twips / 15; }
} // namespace

DateTimeDialog::DateTimeDialog(RichTextBox *target, QWidget *parent, const QDateTime &now)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_target(target)
{
    setObjectName(QStringLiteral("DateTime"));
    setWindowTitle(QStringLiteral("Insert Date - Time"));
    setFixedSize(px(3015), px(3855));

    auto *frame = new QGroupBox(QStringLiteral("Formats"), this);
    frame->setGeometry(px(120), px(120), px(2775), px(3135));
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("Lsttime"));
    m_list->setGeometry(px(120), px(240), px(2535), px(2790));
    m_list->addItems(datetimeforms::forms(now, QLocale()));

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(px(120), px(3360), px(1335), px(375));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setGeometry(px(1560), px(3360), px(1335), px(375));

    connect(ok, &QPushButton::clicked, this, &DateTimeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DateTimeDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &DateTimeDialog::accept);

    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void DateTimeDialog::setTarget(RichTextBox *target) { m_target = target; }

void DateTimeDialog::accept()
{
    // Nothing chosen types the empty text: the selection goes, nothing comes in its place.
    const QListWidgetItem *item = m_list->currentItem();
    if (m_target)
        m_target->setSelText(item && item->isSelected() ? item->text() : QString());
    QDialog::accept();
}
