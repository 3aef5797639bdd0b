/*
 * Keeps menu item records as an ordered vector of key/record pairs. Each record is owned by a
 * unique_ptr, so pointers handed out stay valid while the vector grows. Lookups are linear scans,
 * by key or by 1-based position.
 */
#include "menus/menu_item_record.h"

#include <algorithm>

MenuItemRecord *MenuItemRecords::add(const QString &key)
{
    // Duplicate keys are rejected, so each key names at most one record.
    if (item(key))
        return nullptr;
    m_records.emplace_back(key, std::make_unique<MenuItemRecord>());
    return m_records.back().second.get();
}

MenuItemRecord *MenuItemRecords::item(const QString &key) const
{
    const auto it = std::find_if(m_records.cbegin(), m_records.cend(),
                                 [&](const Entry &e) { return e.first == key; });
    return it == m_records.cend() ? nullptr : it->second.get();
}

MenuItemRecord *MenuItemRecords::item(int position) const
{
    if (position < 1 || position > count())
        return nullptr;
    // Positions are 1-based: position 1 is vector index 0.
    return m_records[size_t(position - 1)].second.get();
}

bool MenuItemRecords::remove(const QString &key)
{
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const Entry &e) { return e.first == key; });
    if (it == m_records.end())
        return false;
    // Erasing destroys the record, so a pointer obtained earlier for it must not be used
    // afterwards.
    m_records.erase(it);
    return true;
}
