#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// The icons of menu items. An item shows the first image whose tag begins its text (or the
// other way round), compared without regard to case: the tag "&Cut" serves "&Cut", a tab and
// the shortcut.
class MenuImageList
{
public:
    void add(const QIcon &icon, const QString &tag, const QString &key = QString());
    int count() const { return int(m_images.size()); }
    QIcon icon(int index) const;
    QString tag(int index) const;
    // The image stored under `key` (a name for code, not shown), or a null icon.
    QIcon iconForKey(const QString &key) const;
    // The 0-based index of the item's image, or -1.
    int find(const QString &menuText) const;

private:
    struct Image
    {
        QIcon icon;
        QString tag;
        QString key;
    };
    QList<Image> m_images;
};

// The main window's menu images with their tags, loaded from the data folder's icons.
MenuImageList frameMenuImages();
