#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// One tooth of the drawing: where it sits and its outline, moved so that its
// bounding rectangle starts at 0, 0.
struct ToothShape
{
    QRectF bounds;
    QPainterPath path;
    bool selected = false;
};

// The shape border of one tooth: its outline placed on a rectangle, stroked
// 2 units wide in black at 54 % opacity.
class ToothShapeBorder
{
public:
    explicit ToothShapeBorder(QPainterPath path) : m_path(std::move(path)) {}

    QPainterPath outerPath(const QRectF &rect) const { return placed(rect); }
    QPainterPath innerPath(const QRectF &rect) const { return placed(rect); }
    QPen pen() const;

private:
    QPainterPath placed(const QRectF &rect) const;
    QPainterPath m_path;
};

// The drawing as loaded: its size in drawing units and the teeth by
// identifier (0 to 31), in document order.
struct ToothDrawing
{
    QSizeF size;
    std::vector<std::pair<int, ToothShape>> teeth;

    const ToothShape *tooth(int id) const;
    ToothShape *tooth(int id);
    // The FDI numbers of the selected teeth, in the drawing's order.
    QList<int> selectedFdi() const;
};

inline const QString teethAsset = QStringLiteral(":/assets/svgs/teeth.svg");

// Reads the drawing and marks the teeth given by FDI number. Nothing when the
// document does not read, a path lacks a readable id or d, an id is outside
// 0 to 31 or appears twice.
std::optional<ToothDrawing> loadToothShapes(const QList<int> &selectedTeeth, const QString &resource = teethAsset);
std::optional<ToothDrawing> readToothShapes(const QByteArray &document, const QList<int> &selectedTeeth);

// FDI numbers (ISO 3950) of the drawing's identifiers: 0–7 are 18…11, 8–15
// 21…28, 16–23 38…31, 24–31 41…48. Raises AppError "Invalid tooth ID" outside 0–31.
int toothIdToFdi(int id);
// The identifier of an FDI number; nothing unless the quadrant is 1 to 4 and
// the tooth 1 to 8.
std::optional<int> fdiToToothId(int fdi);
