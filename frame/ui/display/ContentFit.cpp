#include "frame/ui/display/ContentFit.h"

#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>

namespace contentfit {

namespace {

// Watches the dialog's layout requests: the layout has answered them by the
// time the filter runs, so the size it asks for is the new one.
class ContentFollower : public QObject
{
public:
    ContentFollower(QDialog *dialog, QWidget *window, double minimumShare, int minimumHeight)
        : QObject(dialog), m_watched(dialog), m_dialog(dialog), m_window(window), m_minimumShare(minimumShare),
          m_minimumHeight(minimumHeight)
    {
        dialog->installEventFilter(this);
    }

    void fit()
    {
        QLayout *layout = m_dialog ? m_dialog->layout() : nullptr;
        if (!layout)
            return;
        layout->activate();
        const int width = m_dialog->width();
        const int asked = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                      : layout->totalSizeHint().height();
        const int least = qMax(asked, layout->totalMinimumSize().height());
        const int windowHeight = m_window ? m_window->height() : least;
        const int floor = qMax(m_minimumHeight, int(windowHeight * m_minimumShare));
        const int height = qMin(qMax(least, floor), qMax(windowHeight, 1));
        // The dialog may not be made smaller than what it shows, but never
        // asks for more than the window: the body then scrolls.
        m_dialog->setMinimumHeight(height);
        m_dialog->setMaximumHeight(height);
        if (m_window) {
            const QRect area = m_window->rect();
            const QPoint centre = m_window->mapToGlobal(area.center());
            m_dialog->move(centre - QPoint(m_dialog->width() / 2, height / 2));
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The dialog's own destructor still sends layout requests, when it is
        // no longer a QDialog: nothing is fitted then.
        if (watched == m_watched && event->type() == QEvent::LayoutRequest && qobject_cast<QDialog *>(watched))
            fit();
        return false;
    }

private:
    QObject *m_watched;
    QPointer<QDialog> m_dialog;
    QPointer<QWidget> m_window;
    double m_minimumShare;
    int m_minimumHeight;
};

class CornerCutter : public QObject
{
public:
    CornerCutter(QWidget *window, qreal radius) : QObject(window), m_window(window), m_radius(radius)
    {
        window->installEventFilter(this);
        cut();
    }

    void cut()
    {
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_window->size())), m_radius, m_radius);
        m_window->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            cut();
        return false;
    }

private:
    QWidget *m_window;
    qreal m_radius;
};

} // namespace

void roundCorners(QWidget *window, qreal radius)
{
    new CornerCutter(window, radius);
}

void growWithContent(QDialog *dialog, QWidget *window, double minimumShare, int minimumHeight)
{
    auto *follower = new ContentFollower(dialog, window, minimumShare, minimumHeight);
    follower->fit();
}

ContentScrollArea::ContentScrollArea(QWidget *parent, int leastHeight) : QScrollArea(parent), m_leastHeight(leastHeight)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int ContentScrollArea::contentHeight() const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    const int width = qMax(1, this->width() - 2 * frameWidth());
    m_widthAsked = this->width();
    if (content->hasHeightForWidth())
        return content->heightForWidth(width);
    return content->sizeHint().height();
}

QSize ContentScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    const int width = content ? content->sizeHint().width() : 0;
    return {width + 2 * frameWidth(), contentHeight() + 2 * frameWidth()};
}

void ContentScrollArea::setLeastWidth(int width)
{
    m_leastWidth = width;
    updateGeometry();
}

QSize ContentScrollArea::minimumSizeHint() const
{
    // Short content stays whole; long content may scroll within a window.
    const int height = qMin(contentHeight(), m_leastHeight) + 2 * frameWidth();
    int width = qMax(m_leastWidth, QScrollArea::minimumSizeHint().width());
    // What cannot scroll sideways must not be cut at its right edge.
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && widget()) {
        const int bar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
        width = qMax(width, widget()->minimumSizeHint().width() + 2 * frameWidth() + bar);
    }
    return {width, height};
}

bool ContentScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content grew or shrank: what this area asks for changed with it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void ContentScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Wrapped text needs another height at another width.
    if (m_widthAsked != event->size().width())
        updateGeometry();
}

} // namespace contentfit
