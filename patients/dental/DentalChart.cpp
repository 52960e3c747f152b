/*
 * Draws the teeth scaled to the widget and turns clicks, keys and screen reader actions into
 * selection changes. All three inputs end in toggle(), which flips the tooth, starts its colour
 * animation and reports the new selection. Painting and hit testing share drawingTransform(), so a
 * click lands on the tooth seen under it. Until loaded() has stored a drawing, the methods treat
 * the chart as having no teeth; toggle() alone relies on its callers for that.
 */
#include "patients/dental/DentalChart.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace {

const QColor selectedTooth(0x00, 0x69, 0x5C); // #00695C
constexpr int lookChangeMs = 750;

} // namespace

DentalChart::DentalChart(QList<int> selectedTeeth, std::function<void(const QList<int> &)> onSelectionChanged,
                         QWidget *parent)
    : QWidget(parent), m_initial(std::move(selectedTeeth)), m_onSelectionChanged(std::move(onSelectionChanged))
{
    setObjectName(QStringLiteral("dentalChart"));
    setMouseTracking(true);
    // Strong focus takes both Tab and clicks, so the arrow keys work after a tap too.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Read once the chart exists, as the event loop next turns: until then it
    // is empty and taps do nothing.
    QPointer<DentalChart> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loaded(loadToothShapes(self->m_initial));
    });
}

void DentalChart::loaded(std::optional<ToothDrawing> drawing)
{
    m_drawing = std::move(drawing);
    // Teeth selected from the start get their final look at once, without an animation. Without a
    // drawing the chart simply stays empty.
    if (m_drawing)
        for (const auto &[id, shape] : m_drawing->teeth)
            m_look[id] = shape.selected ? 1.0 : 0.0;
    // Sent after the drawing is stored, because the item count is taken from it and has just gone
    // up from 0.
    accessibility::paintedItemsChanged(this);
    update();
}

QList<int> DentalChart::selectedTeeth() const
{
    return m_drawing ? m_drawing->selectedFdi() : QList<int>();
}

QTransform DentalChart::drawingTransform() const
{
    if (!m_drawing)
        return {};
    const QSizeF size = m_drawing->size;
    // The smaller ratio keeps the proportions and the rest is split evenly on both sides. A 100 by
    // 200 drawing in a 520 by 640 widget gets min(5.2, 3.2) = 3.2, so dx = (520 - 320) / 2 = 100
    // and dy = 0.
    const qreal scale = std::min(width() / size.width(), height() / size.height());
    const qreal dx = (width() - size.width() * scale) / 2;
    const qreal dy = (height() - size.height() * scale) / 2;
    return QTransform::fromTranslate(dx, dy).scale(scale, scale);
}

QPainterPath DentalChart::toothOutline(int id) const
{
    if (!m_drawing)
        return {};
    const ToothShape *shape = m_drawing->tooth(id);
    if (!shape)
        return {};
    // The path starts at 0, 0, so it is moved back to its place in the drawing before it is
    // scaled.
    return drawingTransform().map(shape->path.translated(shape->bounds.topLeft()));
}

std::optional<int> DentalChart::toothAt(const QPointF &point) const
{
    if (!m_drawing)
        return std::nullopt;
    const QPointF at = drawingTransform().inverted().map(point);
    // The last drawn is on top.
    for (auto it = m_drawing->teeth.rbegin(); it != m_drawing->teeth.rend(); ++it) {
        const ToothShape &shape = it->second;
        // The rectangle is a cheap first test. The path is stored relative to the rectangle's
        // corner, so the point is shifted by the same amount.
        if (shape.bounds.contains(at) && shape.path.contains(at - shape.bounds.topLeft()))
            return it->first;
    }
    return std::nullopt;
}

void DentalChart::toggle(int id)
{
    // Neither the drawing nor the pointer is checked: callers must pass an id taken from the
    // loaded teeth.
    ToothShape *shape = m_drawing->tooth(id);
    shape->selected = !shape->selected;
    QVariantAnimation *&animation = m_animations[id];
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(lookChangeMs);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
            m_look[id] = value.toReal();
            update();
        });
    }
    animation->stop();
    // Starting from the present look lets a second tap turn the change round without a jump: a
    // tooth at 0.4 on its way to 1 goes from 0.4 back to 0. The animation is made once per tooth
    // and then reused.
    animation->setStartValue(m_look.value(id));
    animation->setEndValue(shape->selected ? 1.0 : 0.0);
    animation->start();
    update();
    if (m_onSelectionChanged)
        m_onSelectionChanged(m_drawing->selectedFdi());
}

std::optional<int> DentalChart::markedTooth() const
{
    if (!m_drawing || m_marked < 0 || m_marked >= int(m_drawing->teeth.size()))
        return std::nullopt;
    return toothIdToFdi(m_drawing->teeth[size_t(m_marked)].first);
}

int DentalChart::paintedItemCount() const
{
    return m_drawing ? int(m_drawing->teeth.size()) : 0;
}

accessibility::PaintedItem DentalChart::paintedItem(int index) const
{
    accessibility::PaintedItem item;
    // An index out of range, or one asked for before loading, gets a default item.
    if (index < 0 || index >= paintedItemCount())
        return item;
    const auto &[id, shape] = m_drawing->teeth[size_t(index)];
    item.name = QStringLiteral("Dent %1").arg(toothIdToFdi(id));
    item.role = QAccessible::CheckBox;
    item.rect = toothOutline(id).boundingRect().toAlignedRect();
    item.actions = {QAccessibleActionInterface::toggleAction()};
    item.selected = shape.selected;
    item.focused = hasFocus() && index == m_marked;
    return item;
}

void DentalChart::doPaintedItemAction(int index, const QString &)
{
    // The action's name is not looked at, as toggling is the one action an item offers.
    if (index >= 0 && index < paintedItemCount())
        toggle(m_drawing->teeth[size_t(index)].first);
}

void DentalChart::keyPressEvent(QKeyEvent *event)
{
    const int count = paintedItemCount();
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_marked = (m_marked + 1) % count;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The count is added because % keeps the sign in C++: from tooth 0 of 32, (0 - 1 + 32) %
        // 32 = 31 wraps to the last one.
        m_marked = (m_marked - 1 + count) % count;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_marked >= 0)
            doPaintedItemAction(m_marked, QAccessibleActionInterface::toggleAction());
        // Returning without the base class leaves the event accepted, so Enter does not travel on
        // to a parent such as a dialog.
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
    accessibility::paintedItemFocused(this, m_marked);
}

void DentalChart::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The first focus marks the first tooth; later ones return to the tooth marked before.
    if (m_marked < 0 && paintedItemCount() > 0)
        m_marked = 0;
    update();
}

void DentalChart::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void DentalChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> id = toothAt(event->position()))
        toggle(*id);
}

bool DentalChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const std::optional<int> id = toothAt(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Dent\n") + QString::number(toothIdToFdi(*id)), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void DentalChart::paintEvent(QPaintEvent *)
{
    if (!m_drawing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(drawingTransform());
    for (const auto &[id, shape] : m_drawing->teeth) {
        const ToothShapeBorder border(shape.path);
        const QPainterPath outline = border.outerPath(shape.bounds);
        const qreal look = m_look.value(id);
        if (look > 0) {
            // The shadow: 6 units down, its edge softened over 4 units.
            for (int ring = 4; ring >= 0; --ring) {
                QPainterPathStroker stroker;
                stroker.setWidth(ring * 2.0);
                stroker.setJoinStyle(Qt::RoundJoin);
                const QPainterPath soft = (outline + stroker.createStroke(outline)).translated(0, 6);
                painter.fillPath(soft, QColor(0, 0, 0, int(look * 18)));
            }
        }
        painter.save();
        painter.setClipPath(outline);
        QColor fill = Qt::white;
        // Each channel runs from white to the selected colour. For red, whose target is 0, a look
        // of 0.5 gives 1 + (0 - 1) * 0.5 = 0.5.
        fill.setRedF(1 + (selectedTooth.redF() - 1) * look);
        fill.setGreenF(1 + (selectedTooth.greenF() - 1) * look);
        fill.setBlueF(1 + (selectedTooth.blueF() - 1) * look);
        painter.fillPath(outline, fill);
        painter.restore();
        painter.strokePath(border.innerPath(shape.bounds), border.pen());
    }
    // The tooth the keyboard is on.
    if (hasFocus() && m_marked >= 0 && m_marked < paintedItemCount()) {
        const auto &[id, shape] = m_drawing->teeth[size_t(m_marked)];
        QPen ring(QColor(0x10, 0x7A, 0xCA), 3);
        // A cosmetic pen ignores the painter's scale, so the ring stays 3 pixels wide at every
        // widget size.
        ring.setCosmetic(true);
        painter.strokePath(shape.path.translated(shape.bounds.topLeft()), ring);
    }
}
