/*
 * Maps RTF font character sets to code pages and decodes bytes in them. forCharset picks the page,
 * nameOf gives its converter name for QStringDecoder, and decode and isKnown treat 1252 as always
 * available through the built-in table.
 */
#include "rtf/code_pages.h"

#include "codepage/cp1252.h"

#include <QHash>
#include <QStringDecoder>

namespace rtf::codepages {

namespace {

// Converter name of a code page, or nullptr for any page not listed; 1252 is absent because it
// goes to cp1252 instead.
const char *nameOf(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 932:
        return "windows-31j";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

} // namespace

int forCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0:
    case 2:
        return Ansi;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    // Charset 1 and any unlisted charset take the document's code page.
    default:
        return documentCodePage;
    }
}

bool isKnown(int codePage)
{
    if (codePage == Ansi)
        return true;
    const char *name = nameOf(codePage);
    return name && QStringDecoder(name).isValid();
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// A fresh decoder for each call, so a double-byte character must lie wholly within one call's
// bytes.
QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage != Ansi) {
        if (const char *name = nameOf(codePage)) {
            QStringDecoder decoder(name);
            if (decoder.isValid())
                return decoder.decode(bytes);
        }
    }
    // Reached for 1252, for a page with no name, and when the platform lacks the named converter.
    return cp1252::decode(bytes);
}

} // namespace rtf::codepages
