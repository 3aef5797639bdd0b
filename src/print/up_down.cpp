/*
 * Builds the two arrow buttons into a gapless column and turns each click into a one-step change
 * of the buddy box's number.
 */
#include "print/up_down.h"

#include "print/page_model.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDown::UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent),
      m_buddy(buddy),
      m_minimum(minimum),
      m_maximum(maximum),
      m_up(new QToolButton(this)),
      m_down(new QToolButton(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ignored size policies let the buttons split whatever height the layout gives, auto-repeat
    // makes a held button keep stepping, and NoFocus leaves focus in the buddy box.
    for (QToolButton *b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        column->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::stepBy(int steps)
{
    // The box's text is parsed by marginValue, so a typed number outside the range comes back
    // inside it after any step.
    const int value = std::clamp(pagemodel::marginValue(m_buddy->text()) + steps, m_minimum, m_maximum);
    m_buddy->setText(QString::number(value));
}
