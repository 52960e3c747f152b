/*
 * Reads the tooth drawing from SVG and converts between its identifiers and FDI numbers.
 * loadToothShapes opens the resource and readToothShapes does the parsing: the first element gives
 * the size, and each path element gives one tooth. One bad path rejects the whole drawing, so a
 * caller gets complete shapes or nothing. The initial selection is applied last, once the teeth
 * are known.
 */
#include "patients/dental/ToothShapes.h"

#include "frame/core/AppError.h"
#include "patients/dental/SvgPathParser.h"

#include <QFile>
#include <QPen>
#include <QSet>
#include <QXmlStreamReader>

QPen ToothShapeBorder::pen() const
{
    // The alpha is cut to a whole number: 0.54 * 255 = 137.7 gives 137.
    return QPen(QColor(0, 0, 0, int(0.54 * 255)), 2);
}

QPainterPath ToothShapeBorder::placed(const QRectF &rect) const
{
    if (rect.topLeft().isNull())
        return m_path;
    return m_path.translated(rect.topLeft());
}

const ToothShape *ToothDrawing::tooth(int id) const
{
    for (const auto &[key, shape] : teeth)
        if (key == id)
            return &shape;
    return nullptr;
}

ToothShape *ToothDrawing::tooth(int id)
{
    // The pointer leads into the vector, so adding or removing teeth can make it invalid.
    for (auto &[key, shape] : teeth)
        if (key == id)
            return &shape;
    return nullptr;
}

QList<int> ToothDrawing::selectedFdi() const
{
    QList<int> out;
    for (const auto &[key, shape] : teeth)
        if (shape.selected)
            out << toothIdToFdi(key);
    return out;
}

std::optional<ToothDrawing> readToothShapes(const QByteArray &document, const QList<int> &selectedTeeth)
{
    QXmlStreamReader xml(document);
    ToothDrawing drawing;
    bool rootSeen = false;
    QSet<int> seen;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen) {
            rootSeen = true;
            // The split is on single spaces, so "0 0 100 200" is accepted, while commas or doubled
            // spaces give another number of parts or an empty one. The third and fourth values are
            // the width and height.
            const QStringList box = xml.attributes().value(QStringLiteral("viewBox")).toString().split(QLatin1Char(' '));
            if (box.size() != 4)
                return std::nullopt;
            bool okWidth = false;
            bool okHeight = false;
            drawing.size = QSizeF(box.at(2).toDouble(&okWidth), box.at(3).toDouble(&okHeight));
            // A zero or negative size is refused, since the chart divides by both sides.
            if (!okWidth || !okHeight || drawing.size.isEmpty())
                return std::nullopt;
        }
        if (xml.name() != QLatin1String("path"))
            continue;
        bool okId = false;
        const int id = xml.attributes().value(QStringLiteral("id")).toInt(&okId);
        if (!okId || id < 0 || id > 31 || seen.contains(id))
            return std::nullopt;
        const std::optional<QPainterPath> outline = parseSvgPathData(xml.attributes().value(QStringLiteral("d")).toString());
        // A path holding just a moveto parses but has no outline, so it is refused too.
        if (!outline || outline->isEmpty())
            return std::nullopt;
        seen.insert(id);
        ToothShape shape;
        shape.bounds = outline->boundingRect();
        // The path is moved to 0, 0 and its old place is kept in bounds; code that draws or tests
        // it adds that corner back.
        shape.path = outline->translated(-shape.bounds.topLeft());
        drawing.teeth.emplace_back(id, shape);
    }
    if (xml.hasError() || !rootSeen)
        return std::nullopt;
    // Numbers that are not FDI numbers, or whose tooth is not in the drawing, are passed over
    // without an error.
    for (int fdi : selectedTeeth)
        if (const std::optional<int> id = fdiToToothId(fdi))
            if (ToothShape *shape = drawing.tooth(*id))
                shape->selected = true;
    return drawing;
}

std::optional<ToothDrawing> loadToothShapes(const QList<int> &selectedTeeth, const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readToothShapes(file.readAll(), selectedTeeth);
}

int toothIdToFdi(int id)
{
    if (id < 0 || id > 31)
        throw AppError(QStringLiteral("Identifiant de dent invalide"));
    // Quadrants 1 and 3 count down as the id rises and 2 and 4 count up: id 2 gives 10 + 8 - 2 =
    // 16, and id 10 gives 20 + 10 - 7 = 23.
    if (id <= 7)
        return 10 + 8 - id;
    if (id <= 15)
        return 20 + id - 7;
    if (id <= 23)
        return 30 + 24 - id;
    return 40 + id - 23;
}

std::optional<int> fdiToToothId(int fdi)
{
    if (fdi < 0)
        return std::nullopt;
    const int quadrant = fdi / 10;
    const int tooth = fdi % 10;
    // A tooth digit of 0 or 9 would land on a neighbouring quadrant's tooth.
    if (tooth < 1 || tooth > 8)
        return std::nullopt;
    // Each case undoes its branch of toothIdToFdi: 36 gives 24 - 6 = 18, and 30 + 24 - 18 is 36
    // again.
    switch (quadrant) {
    case 1:
        return 8 - tooth;
    case 2:
        return tooth + 7;
    case 3:
        return 24 - tooth;
    case 4:
        return tooth + 23;
    default:
        return std::nullopt;
    }
}
