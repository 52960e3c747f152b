/*
 * Lets the pointer resize a sheet by its top strip. makeDraggable() installs an event filter owned
 * by the sheet: a press in the strip records the pointer and the share, moves turn the distance
 * into a new share, and the release ends the drag. The current share lives in a dynamic property
 * of the sheet, which shareOf() reads back.
 */
#include "frame/ui/display/SheetDrag.h"

#include "frame/shell/PageFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include <optional>

namespace {

const char *const shareProperty = "sheetShare";

class SheetDragger : public QObject
{
public:
    SheetDragger(QWidget *sheet, double minimum, double maximum)
        : QObject(sheet), m_sheet(sheet), m_minimum(minimum), m_maximum(maximum)
    {
    }

    // Clamps the share, then turns it into pixels: 0.5 of an 800 px window is 400. Outside a page
    // frame the sheet is kept against its parent's bottom edge, so in a 700 px parent its top
    // lands at 300.
    void setShare(double share)
    {
        share = qBound(m_minimum, share, m_maximum);
        m_sheet->setProperty(shareProperty, share);
        const int windowHeight = m_sheet->window() ? m_sheet->window()->height() : m_sheet->height();
        const int wanted = int(windowHeight * share);
        // The frame that holds the sheet places it by its minimum height.
        m_sheet->setMinimumHeight(wanted);
        if (PageFrame *frame = PageFrame::of(m_sheet->parentWidget()); frame && frame->bottomSheet() == m_sheet) {
            frame->placeBottomSheet();
        } else if (QWidget *parent = m_sheet->parentWidget()) {
            const int height = qMin(wanted, parent->height());
            m_sheet->setGeometry(m_sheet->x(), parent->height() - height, m_sheet->width(), height);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_sheet)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && mouse->position().y() <= sheetdrag::gripStrip) {
                m_from = mouse->globalPosition().y();
                m_fromShare = m_sheet->property(shareProperty).toDouble();
                return true;
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_from && (mouse->buttons() & Qt::LeftButton)) {
                const int windowHeight = m_sheet->window() ? m_sheet->window()->height() : m_sheet->height();
                // Measured in global coordinates, since the sheet moves under the pointer. Going
                // up makes the difference negative and the share larger: 200 px up in an 800 px
                // window takes 0.25 to 0.5, if the limits allow it.
                setShare(m_fromShare - (mouse->globalPosition().y() - *m_from) / qMax(1, windowHeight));
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            if (m_from) {
                m_from.reset();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_sheet;
    double m_minimum;
    double m_maximum;
    std::optional<double> m_from;
    double m_fromShare = 0;
};

} // namespace

namespace sheetdrag {

void makeDraggable(QWidget *sheet, double openingShare, double minimumShare, double maximumShare)
{
    auto *dragger = new SheetDragger(sheet, minimumShare, maximumShare);
    sheet->installEventFilter(dragger);
    // Only recorded, as the base of the first drag; the sheet's size is not touched here.
    sheet->setProperty(shareProperty, openingShare);
}

double shareOf(const QWidget *sheet)
{
    return sheet ? sheet->property(shareProperty).toDouble() : 0;
}

} // namespace sheetdrag
