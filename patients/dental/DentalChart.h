#pragma once

#include "frame/ui/Accessibility.h"
#include "patients/dental/ToothShapes.h"

#include <QHash>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

// The odontogram: the 32 permanent teeth, chosen by a tap and reported by
// their FDI numbers after every tap. The keyboard reaches it by Tab: the
// arrows go from tooth to tooth in the drawing's order and Space or Enter
// chooses the one marked; each tooth is an item a screen reader reads. It stores nothing itself; the drawing is
// read from the assets once the chart is created.
class DentalChart : public QWidget, public accessibility::PaintedItems
{
    Q_OBJECT

public:
    DentalChart(QList<int> selectedTeeth, std::function<void(const QList<int> &)> onSelectionChanged,
                QWidget *parent = nullptr);

    bool isLoaded() const { return m_drawing.has_value(); }
    const std::optional<ToothDrawing> &drawing() const { return m_drawing; }
    QList<int> selectedTeeth() const;
    // Where a tooth's outline sits in widget coordinates (tests tap inside it).
    QPainterPath toothOutline(int id) const;
    // The topmost tooth whose outline holds the point, or nothing.
    std::optional<int> toothAt(const QPointF &point) const;

    // The tooth the keyboard marks (its FDI number), or nothing.
    std::optional<int> markedTooth() const;

    int paintedItemCount() const override;
    accessibility::PaintedItem paintedItem(int index) const override;
    void doPaintedItemAction(int index, const QString &action) override;

    QSize sizeHint() const override { return {520, 640}; }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    void loaded(std::optional<ToothDrawing> drawing);
    QTransform drawingTransform() const;
    void toggle(int id);

    QList<int> m_initial;
    std::function<void(const QList<int> &)> m_onSelectionChanged;
    std::optional<ToothDrawing> m_drawing;
    QHash<int, qreal> m_look; // 0 white … 1 teal, animated
    QHash<int, QVariantAnimation *> m_animations;
    int m_marked = -1; // an index into the drawing's teeth
};
