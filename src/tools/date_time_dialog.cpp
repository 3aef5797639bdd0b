/*
 * Lists the forms of one moment from datetimeforms in a fixed-size dialog. On OK or a double click
 * it types the selected form over the target's selection. accept is overridden so that both routes
 * do the replacement before the dialog closes. Cancel goes straight to reject and types nothing.
 */
#include "tools/date_time_dialog.h"

#include "editor/rich_text_box.h"
#include "tools/date_time_forms.h"
#include "tools/form_layout.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

DateTimeDialog::DateTimeDialog(RichTextBox *target, QWidget *parent, const QDateTime &now)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_target(target)
{
    setObjectName(QStringLiteral("DateTime"));
    setWindowTitle(QStringLiteral("Insert Date - Time"));
    setFixedSize(twipsSize(3015, 3855));

    auto *frame = new QGroupBox(QStringLiteral("Formats"), this);
    frame->setGeometry(twipsRect(120, 120, 2775, 3135));
    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("Lsttime"));
    m_list->setGeometry(twipsRect(120, 240, 2535, 2790));
    // The list is filled once, at construction, so the forms keep the moment passed in however
    // long the dialog stays open.
    m_list->addItems(datetimeforms::forms(now, QLocale()));

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(twipsRect(120, 3360, 1335, 375));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setGeometry(twipsRect(1560, 3360, 1335, 375));

    connect(ok, &QPushButton::clicked, this, &DateTimeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &DateTimeDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &DateTimeDialog::accept);

    centreOnScreen(this, parent);
}

void DateTimeDialog::setTarget(RichTextBox *target)
{
    m_target = target;
}

void DateTimeDialog::accept()
{
    // Nothing chosen types the empty text: the selection goes, nothing comes in its place.
    const QListWidgetItem *item = m_list->currentItem();
    if (m_target)
        m_target->replaceSelection(item && item->isSelected() ? item->text() : QString());
    QDialog::accept();
}
