#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

// What the menus draw for one owner-drawn item, parsed from its caption when its menu is about
// to show (see menu_caption.h).
struct MenuItemRecord
{
    enum TypeFlag : quint32 {
        OwnerDrawn = 0x100,
        Separator = 0x800,
    };

    QString text; // caption without its mark and help section; may hold "&" and a tab
    quint32 type = 0; // TypeFlag bits
    qint16 imageIndex = 0; // index into the window's menu images; -1 for none
    bool onMenuBar = false; // a menu-bar title rather than a popup item
    bool checkBox = false; // the mark is a check box (else a radio button); with hasMark only
    bool hasMark = false; // shows its mark box even while unchecked
    QString help; // "" when the caption had no help section
    bool opensSubmenu = false; // a popup item with a cascading submenu: we draw its arrow

    bool isSeparator() const { return type & Separator; }
    // Items whose text starts with "!" take no space and draw nothing.
    bool isHidden() const { return text.startsWith(QLatin1Char('!')); }

    friend bool operator==(const MenuItemRecord &, const MenuItemRecord &) = default;
};

// The records of every owner-drawn item, keyed by the decimal text of a positive number that
// the item itself carries.
class MenuItemRecords
{
public:
    // A new record with the defaults under `key`; null when the key is already taken.
    MenuItemRecord *add(const QString &key);
    // The record under `key`, or null.
    MenuItemRecord *item(const QString &key) const;
    // The record at a 1-based position in the order of adding, or null.
    MenuItemRecord *item(int position) const;
    int count() const { return int(m_records.size()); }
    // False when there was no such record.
    bool remove(const QString &key);

    // The key a new record gets: one past the count.
    QString nextKey() const { return QString::number(count() + 1); }

    using Entry = std::pair<QString, std::unique_ptr<MenuItemRecord>>;
    auto begin() const { return m_records.cbegin(); }
    auto end() const { return m_records.cend(); }

private:
    std::vector<Entry> m_records;
};
