/*
 * Holds menu icons with tags and optional keys in insertion order, and looks them up by index, by
 * key, or by matching a menu item's text against the tags. frameMenuImages() fills one list from a
 * fixed table, loading each row's file as an SVG from the data folder's icons/ subfolder. List
 * indexes therefore follow table order, and find() returns the first matching row.
 */
#include "menus/menu_images.h"

#include "platform/app_paths.h"

void MenuImageList::add(const QIcon &icon, const QString &tag, const QString &key)
{
    m_images.append({icon, tag, key});
}

QIcon MenuImageList::icon(int index) const
{
    // An out-of-range index yields a null icon or empty tag rather than failing.
    return index >= 0 && index < count() ? m_images[index].icon : QIcon();
}

QString MenuImageList::tag(int index) const
{
    return index >= 0 && index < count() ? m_images[index].tag : QString();
}

QIcon MenuImageList::iconForKey(const QString &key) const
{
    // A linear scan: the first image with an equal key wins.
    for (const Image &image : m_images)
        if (image.key == key)
            return image.icon;
    return {};
}

int MenuImageList::find(const QString &menuText) const
{
    for (int i = 0; i < count(); ++i) {
        const QString &tag = m_images[i].tag;
        // An empty tag would match every text, since a zero-length prefix compares equal, so
        // untagged images such as the tray icon are skipped.
        if (tag.isEmpty())
            continue;
        const qsizetype n = std::min(tag.size(), menuText.size());
        // Only the shorter length is compared, so either string may be the prefix. With the text
        // "&C", the rows "&Open ..." and "&Bold" differ at the second character, and "&Calculator"
        // matches, giving index 2.
        if (QStringView(menuText).left(n).compare(QStringView(tag).left(n), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

MenuImageList frameMenuImages()
{
    // Tag and icon file; the order is the lookup order. The tray icon carries no tag.
    static const struct
    {
        const char *tag;
        const char *file;
        const char *key;
    } table[] = {
        {"&Open ...", "Open", ""},
        {"&Bold", "Bold", ""},
        {"&Calculator", "Calculator", ""},
        {"&Exit", "Exit", ""},
        {"&Time && Date", "TimeDate", ""},
        {"C&opy", "Copy", ""},
        {"&Cut", "Cut", ""},
        {"&Find ...", "Find", ""},
        {"F&ont", "Font", ""},
        {"", "Tray", "tray"},
        {"&Italic", "Italic", ""},
        {"&New", "New", ""},
        {"Pa&ge Setup ...", "PageSetup", ""},
        {"&Paste", "Paste", ""},
        {"&Print Preview", "PrintPreview", ""},
        {"P&rint ...", "Print", ""},
        {"&Redo", "Redo", ""},
        {"&Save ...", "Save", ""},
        {"&Check Spelling ...", "Spell", ""},
        {"&Underline", "Underline", ""},
        {"&Undo", "Undo", ""},
        {"&HTML Editor", "HtmlEditor", ""},
        {"&About", "About", ""},
        {"&Contents", "Contents", ""},
    };
    const QString folder = AppPaths::dataFolder() + QStringLiteral("icons/");
    MenuImageList list;
    // Each icon path is the folder plus the file name plus ".svg", e.g. "Cut" becomes
    // icons/Cut.svg in the data folder.
    for (const auto &row : table)
        list.add(QIcon(folder + QLatin1String(row.file) + QStringLiteral(".svg")), QLatin1String(row.tag),
                 QLatin1String(row.key));
    return list;
}
