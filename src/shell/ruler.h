#pragma once

#include <QWidget>

// The ruler strip under the toolbars: a fixed ruler image, inches with eighth marks.
class Ruler : public QWidget
{
    Q_OBJECT
public:
    explicit Ruler(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
