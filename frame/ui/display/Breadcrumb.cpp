/*
 * Builds three small display widgets: a wrapping breadcrumb, the logo and a loading placeholder.
 * The breadcrumb adds its labels and chevrons to a private flow layout, whose arrange method
 * serves both to measure the height for a width and to place the items. The logo is decoded at the
 * size it is shown, and the placeholder paints itself without a layout.
 */
#include "frame/ui/display/Breadcrumb.h"

#include "frame/ui/display/Pictures.h"

#include "frame/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Lays its items out left to right and continues on a new line when the width runs out.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *parent, int spacing)
        : QLayout(parent)
        , m_spacing(spacing)
    {
        // arrange works on the whole rectangle and does not subtract margins, so they have to stay
        // 0.
        setContentsMargins(0, 0, 0, 0);
    }
    ~FlowLayout() override
    {
        // takeAt returns nullptr once the list is empty, which ends the loop. Deleting an item
        // does not delete its widget, which belongs to the parent widget.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() gives nullptr for an index out of range, which is how callers walking a QLayout find
    // its end.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run: the same line breaking as in setGeometry, without moving an item.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // The preferred size is everything on one line: three items 50 wide with spacing 4 give 3 * 54
    // - 4 = 158. Without items the sum is -4, hence the clamp to 0.
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (QLayoutItem *item : m_items) {
            width += item->sizeHint().width() + m_spacing;
            height = qMax(height, item->sizeHint().height());
        }
        return {qMax(0, width - m_spacing), height};
    }
    // The widest and the tallest single item set the minimum, so the widget may shrink until each
    // line holds one item.
    QSize minimumSize() const override
    {
        QSize size;
        for (QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }

private:
    // Walks the items once, breaking lines as needed, and returns the height used. With width 100,
    // spacing 4 and items 60, 30 and 40 wide, all 20 high, the first two end at 94, the third
    // would end at 138 and moves to y = 24, and the result is 44.
    int arrange(const QRect &rect, bool apply) const
    {
        int x = rect.x();
        int y = rect.y();
        int lineHeight = 0;
        for (QLayoutItem *item : m_items) {
            const QSize size = item->sizeHint();
            // QRect::right() is x + width - 1, hence the + 1. A line height of 0 means the line is
            // still empty: an item wider than the whole line stays there, since a new line would
            // give it no more room.
            if (x + size.width() > rect.right() + 1 && lineHeight > 0) {
                x = rect.x();
                y += lineHeight + m_spacing;
                lineHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + m_spacing;
            lineHeight = qMax(lineHeight, size.height());
        }
        return y + lineHeight - rect.y();
    }

    // Owned by the layout and freed in its destructor.
    QList<QLayoutItem *> m_items;
    int m_spacing;
};

// The lighter band across a grey box.
class SkeletonBox : public QWidget
{
public:
    SkeletonBox(double width, double height, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("skeletonBox"));
        setFixedSize(qRound(width), qRound(height));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, QColor(0xE0, 0xE0, 0xE0));
        // The band scales with the box: at a width of 200 it brightens from 80, peaks at 100 and
        // is grey again at 120.
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0.0, QColor(0xE0, 0xE0, 0xE0));
        band.setColorAt(0.4, QColor(0xE0, 0xE0, 0xE0));
        band.setColorAt(0.5, QColor(0xF5, 0xF5, 0xF5));
        band.setColorAt(0.6, QColor(0xE0, 0xE0, 0xE0));
        band.setColorAt(1.0, QColor(0xE0, 0xE0, 0xE0));
        painter.fillPath(path, band);
    }
};

} // namespace

Breadcrumb::Breadcrumb(const QStringList &items, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("breadcrumb"));
    auto *layout = new FlowLayout(this, 4);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool last = i == items.size() - 1;
        auto *label = new QLabel(items[i], this);
        label->setObjectName(QStringLiteral("breadcrumbItem%1").arg(i));
        // Markup characters in a title are shown as they are, not interpreted.
        label->setTextFormat(Qt::PlainText);
        QFont font = label->font();
        font.setPixelSize(15);
        font.setWeight(last ? QFont::Bold : QFont::Normal);
        label->setFont(font);
        label->setStyleSheet(last ? QStringLiteral("color: rgba(0,0,0,222);") : QStringLiteral("color: #616161;"));
        layout->addWidget(label);
        m_items.append(label);
        if (!last) {
            auto *chevron = new QLabel(this);
            chevron->setObjectName(QStringLiteral("breadcrumbChevron"));
            const char16_t glyph = layoutDirection() == Qt::RightToLeft ? theme::glyph::chevronLeft
                                                                        : theme::glyph::chevronRight;
            chevron->setPixmap(theme::icon(glyph, theme::textSecondary, 18).pixmap(18, 18));
            // Given the label's height so that the centred glyph lines up with the text; the
            // label's font must be set before its size hint is read.
            chevron->setFixedSize(18, label->sizeHint().height());
            chevron->setAlignment(Qt::AlignCenter);
            layout->addWidget(chevron);
            // Ends one below the number of items: three items give two chevrons, and one item or
            // none gives 0.
            ++m_chevrons;
        }
    }
}

AppLogo::AppLogo(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("appLogo"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("appLogoImage"));
    // Read at the size shown (80 px, twice that on dense screens) rather than
    // the whole 512 px logo at every page that shows it.
    const QString path = QStringLiteral(":/assets/images/logo_without_background.png");
    const QSize full = pictures::sizeOf(path);
    // An empty size falls back to a square, which avoids dividing by a height of 0.
    const qreal ratio = full.isEmpty() ? 1.0 : qreal(full.width()) / qreal(full.height());
    // A picture of 512 by 256 has ratio 2 and is shown at 160 by 80; on a screen of density 2 it
    // is read at 320 by 160.
    const QSize shown(qRound(80 * ratio), 80);
    const qreal density = qApp->devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(pictures::read(path, (QSizeF(shown) * density).toSize()));
    // Tells Qt that the extra pixels are density, so the pixmap's logical size matches the label.
    pixmap.setDevicePixelRatio(density);
    image->setFixedSize(shown);
    image->setPixmap(pixmap);
    image->setScaledContents(true);
    layout->addWidget(image, 0, Qt::AlignLeft);
}

QWidget *skeletonBox(double width, double height, QWidget *parent)
{
    return new SkeletonBox(width, height, parent);
}
