#include "fonts/display_font.h"

#include "fonts/font_cmap.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <optional>

namespace {

// Files of the family among the fonts fontconfig knows. Listing (unlike matching) never
// substitutes another family; only the system set is asked, so our own application fonts,
// which Qt also hands to fontconfig, are not found again.
QStringList familyFiles()
{
    FcConfig *config = FcConfigGetCurrent();
    FcFontSet *system = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    if (!system)
        return {};
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(DisplayFont::Family));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet *sets[] = {system};
    FcFontSet *found = FcFontSetList(config, sets, 1, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    QStringList files;
    for (int i = 0; found && i < found->nfont; ++i) {
        // A family may go by several names; it counts when one of them is ours.
        bool ours = false;
        FcChar8 *family = nullptr;
        for (int n = 0; FcPatternGetString(found->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            ours = ours
                   || QString::fromUtf8(reinterpret_cast<const char *>(family))
                              .compare(QLatin1String(DisplayFont::Family), Qt::CaseInsensitive)
                          == 0;
        FcChar8 *file = nullptr;
        if (ours && FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QFile::decodeName(reinterpret_cast<const char *>(file)));
    }
    if (found)
        FcFontSetDestroy(found);
    files.sort();
    files.removeDuplicates();
    return files;
}

DisplayFont::Status installOnce()
{
    const QStringList files = familyFiles();
    if (files.isEmpty())
        return DisplayFont::Status::NotInstalled;

    // Fix every file first: a family half fixed (regular but not bold) would draw wrong glyphs
    // in some styles, so either all files are replaced or none.
    QList<QByteArray> fixed;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return DisplayFont::Status::Failed;
        const QByteArray patched = DisplayFont::patchCmap(file.readAll());
        if (patched.isEmpty())
            return DisplayFont::Status::Failed;
        fixed.append(patched);
    }
    // Qt keeps one font per family and style, the one registered last. Before its first
    // population Qt would list our copy and the system's from fontconfig in hash order, so
    // populate first; later reloads register application fonts after the system's anyway.
    QFontDatabase::families();
    QList<int> ids;
    for (const QByteArray &data : fixed) {
        const int id = QFontDatabase::addApplicationFontFromData(data);
        if (id < 0
            || !QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(DisplayFont::Family),
                                                                    Qt::CaseInsensitive)) {
            for (int done : ids)
                QFontDatabase::removeApplicationFont(done);
            if (id >= 0)
                QFontDatabase::removeApplicationFont(id);
            return DisplayFont::Status::Failed;
        }
        ids.append(id);
    }
    return DisplayFont::Status::Installed;
}

} // namespace

QByteArray DisplayFont::patchCmap(const QByteArray &fontData, QString *error)
{
    return fontcmap::patchCmap(fontData, error);
}

DisplayFont::Status DisplayFont::install()
{
    Q_ASSERT(QCoreApplication::instance());
    static const Status status = installOnce();
    return status;
}

bool DisplayFont::isAvailable()
{
    const QString family = QLatin1String(Family);
    if (!QFontDatabase::hasFamily(family))
        return false;
    return QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0;
}

QString DisplayFont::missingNotice()
{
    return QCoreApplication::translate(
               "DisplayFont", "The font \"%1\" is not installed, so the Bengali text will show as Latin "
                              "letters.\n\nTo install it on Linux, copy the font's TTF file into the folder "
                              "~/.local/share/fonts, run \"fc-cache -f\" in a terminal, and start Quillora "
                              "again.")
        .arg(QLatin1String(Family));
}

QString DisplayFont::missingStatusText()
{
    return QCoreApplication::translate("DisplayFont", "Font %1 not installed").arg(QLatin1String(Family));
}
