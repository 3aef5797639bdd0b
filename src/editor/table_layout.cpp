#include "editor/table_layout.h"

#include "rtf/text_format.h"

#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <vector>

// Qt's own document layout, the one QTextEdit makes; its drawing of list items is private.
#include <private/qtextdocumentlayout_p.h>

namespace tablelayout {
namespace {

class TableLayout final : public QTextDocumentLayout
{
public:
    explicit TableLayout(QTextDocument *doc) : QTextDocumentLayout(doc) { }

    void draw(QPainter *painter, const PaintContext &context) override;

private:
    struct Marker
    {
        QRectF qtRect; // where Qt draws its own marker
        QPointF origin; // where ours starts
        QString text;
        QFont font;
        QPen pen;
        QBrush background; // of the selection, when it covers the marker
    };
    std::vector<Marker> markersToRedraw(const PaintContext &context) const;
    QList<QTextList *> listsWithStart() const;
};

// The lists whose first number is not 1: the only ones Qt numbers otherwise than the document.
// A document has few block formats; each list item's names its list.
QList<QTextList *> TableLayout::listsWithStart() const
{
    QList<QTextList *> out;
    QSet<int> seen;
    const QTextDocument *doc = document();
    for (const QTextFormat &f : doc->allFormats()) {
        if (!f.isBlockFormat())
            continue;
        const int index = f.objectIndex();
        if (index < 0 || seen.contains(index))
            continue;
        seen.insert(index);
        auto *list = qobject_cast<QTextList *>(doc->object(index));
        if (list && textformat::listStart(list->format()) != 1)
            out << list;
    }
    return out;
}

// Where Qt draws a marker that differs from the document's, and what goes there instead. Qt's
// placement: the marker's right edge a space left of the first line's text, its top at the line's.
std::vector<TableLayout::Marker> TableLayout::markersToRedraw(const PaintContext &context) const
{
    std::vector<Marker> out;
    for (QTextList *list : listsWithStart()) {
        const QTextListFormat f = list->format();
        if (textformat::isBulletStyle(f.style()))
            continue;
        for (int i = 0; i < list->count(); ++i) {
            const QTextBlock b = list->item(i);
            const QRectF box = blockBoundingRect(b);
            if (context.clip.isValid()
                && (box.bottom() < context.clip.top() || box.top() > context.clip.bottom()))
                continue;
            const QTextLayout *layout = b.layout();
            if (!layout || layout->lineCount() == 0)
                continue;
            const QString theirs = list->itemText(b);
            const QString ours = textformat::listMarker(f, i);
            if (theirs == ours)
                continue;
            const QTextCharFormat cf = QTextCursor(b).charFormat();
            QFont font(cf.font());
            if (paintDevice())
                font = QFont(font, paintDevice());
            const QFontMetrics fm(font);
            const QPoint pos = box.topLeft().toPoint()
                               + layout->lineAt(0).naturalTextRect().topLeft().toPoint();
            const int space = fm.horizontalAdvance(QLatin1Char(' '));
            const int theirWidth = fm.horizontalAdvance(theirs);
            Marker m;
            m.qtRect =
                QRectF(pos.x() - space - theirWidth, pos.y(), theirWidth, fm.height()).adjusted(-1, -1, 1, 1);
            m.origin = QPointF(pos.x() - space - fm.horizontalAdvance(ours), pos.y());
            m.text = ours;
            m.font = font;
            m.pen = QPen(cf.foreground().style() == Qt::NoBrush ? context.palette.text() : cf.foreground(),
                         0);
            for (const Selection &s : context.selections) {
                if (s.cursor.selectionStart() <= b.position() && s.cursor.selectionEnd() > b.position()) {
                    m.pen = QPen(s.format.foreground(), 0);
                    m.background = s.format.background();
                }
            }
            out.push_back(m);
        }
    }
    return out;
}

void TableLayout::draw(QPainter *painter, const PaintContext &context)
{
    const std::vector<Marker> markers = markersToRedraw(context);
    if (markers.empty()) {
        QTextDocumentLayout::draw(painter, context);
        return;
    }
    // Qt's layout, kept off the places of the markers it gets wrong.
    const QRect everywhere(QPoint(-(1 << 24), -(1 << 24)), QSize(1 << 25, 1 << 25));
    QRegion region(context.clip.isValid() ? context.clip.toAlignedRect() : everywhere);
    for (const Marker &m : markers)
        region -= m.qtRect.toAlignedRect();
    painter->save();
    painter->setClipRegion(region, Qt::IntersectClip);
    QTextDocumentLayout::draw(painter, context);
    painter->restore();

    // Ours, drawn the way Qt draws its own.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Marker &m : markers) {
        QTextLayout text(m.text, m.font, paintDevice());
        text.setCacheEnabled(true);
        text.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
        text.beginLayout();
        QTextLine line = text.createLine();
        if (line.isValid())
            line.setLeadingIncluded(true);
        text.endLayout();
        if (m.background.style() != Qt::NoBrush)
            painter->fillRect(QRectF(m.origin, text.boundingRect().size()), m.background);
        painter->setPen(m.pen);
        text.draw(painter, m.origin);
    }
    painter->restore();
}

} // namespace

QAbstractTextDocumentLayout *create(QTextDocument *doc)
{
    return new TableLayout(doc);
}

bool isTableLayout(const QAbstractTextDocumentLayout *layout)
{
    return dynamic_cast<const TableLayout *>(layout) != nullptr;
}

} // namespace tablelayout
