/*
 * Lays a page out as a top bar over a body, and floats three optional layers above them without a
 * layout: a drawer with its dim barrier, a bottom sheet and a floating action. updateLayout() ties
 * them together on show, on resize and when a drawer or an action is set. It places the sheet
 * before the action, whose position is taken from the sheet's top edge.
 */
#include "frame/shell/PageFrame.h"

#include <algorithm>

#include "frame/shell/TopBar.h"
#include "frame/theme/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The dim layer behind the drawer; a click on it closes the drawer.
class DrawerBarrier : public QWidget
{
public:
    DrawerBarrier(PageFrame *frame)
        : QWidget(frame)
        , m_frame(frame)
    {
        setObjectName(QStringLiteral("drawerBarrier"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 90));
    }
    void mousePressEvent(QMouseEvent *) override { m_frame->closeDrawer(); }

private:
    PageFrame *m_frame;
};

} // namespace

PageFrame::PageFrame(const QString &title, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_body(body)
{
    setObjectName(QStringLiteral("pageFrame"));
    // The page's ground through the palette: a style sheet of its own would
    // be parsed and polished again for every page opened.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, theme::pageBackground);
    setPalette(ground);
    // A child widget doesn't paint its own ground by default; without this the palette colour set
    // above would not show.
    setAutoFillBackground(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_topBar = new TopBar(title, this);
    m_layout->addWidget(m_topBar);
    if (!m_body)
        m_body = new QWidget(this);
    m_body->setParent(this);
    m_layout->addWidget(m_body, 1);
    m_drawerBarrier = new DrawerBarrier(this);
    connect(m_topBar, &TopBar::menuRequested, this, &PageFrame::openDrawer);
}

PageFrame *PageFrame::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<PageFrame *>(w))
            return frame;
    }
    return nullptr;
}

void PageFrame::setFloatingAction(QWidget *action)
{
    if (m_floating)
        m_floating->deleteLater();
    m_floating = action;
    if (action) {
        action->setParent(this);
        action->show();
        action->raise();
    }
    updateLayout();
}

void PageFrame::setDrawer(QWidget *drawer)
{
    if (m_drawer)
        m_drawer->deleteLater();
    m_drawer = drawer;
    if (drawer) {
        drawer->setParent(this);
        drawer->hide();
        auto *shadow = new QGraphicsDropShadowEffect(drawer);
        shadow->setBlurRadius(24);
        shadow->setOffset(4, 0);
        shadow->setColor(QColor(0, 0, 0, 70));
        drawer->setGraphicsEffect(shadow);
    }
    updateLayout();
}

void PageFrame::openDrawer()
{
    if (!m_drawer)
        return;
    // The barrier is raised before the drawer is, so the drawer ends up on top and the strip
    // beside it takes the closing click.
    m_drawerBarrier->setGeometry(rect());
    m_drawerBarrier->show();
    m_drawerBarrier->raise();
    // At least 56 px of barrier stay free for the click that closes: a 320 px frame gets a 264 px
    // drawer, a 400 px one the full 304.
    const int drawerWidth = qMin(304, width() - 56);
    m_drawer->setGeometry(-drawerWidth, 0, drawerWidth, height());
    m_drawer->show();
    m_drawer->raise();
    auto *slide = new QPropertyAnimation(m_drawer, "pos", m_drawer);
    slide->setDuration(200);
    slide->setStartValue(QPoint(-drawerWidth, 0));
    slide->setEndValue(QPoint(0, 0));
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void PageFrame::closeDrawer()
{
    m_drawerBarrier->hide();
    if (m_drawer)
        m_drawer->hide();
}

bool PageFrame::isDrawerOpen() const
{
    return m_drawer && m_drawer->isVisible();
}

void PageFrame::showBottomSheet(QWidget *sheet, bool fullPage)
{
    closeBottomSheet();
    m_sheet = sheet;
    m_sheetFullPage = fullPage;
    if (!sheet)
        return;
    sheet->setParent(this);
    sheet->setAutoFillBackground(true);
    placeBottomSheet();
    sheet->show();
    sheet->raise();
}

void PageFrame::placeBottomSheet()
{
    if (!m_sheet)
        return;
    // Laid over the body rather than beside it: the body's own minimum height
    // would otherwise squeeze a sheet asked to fill most of the page.
    const int top = m_topBar->isVisible() ? m_topBar->geometry().bottom() + 1 : 0;
    const int available = std::max(0, height() - top);
    // In an 800 px frame whose top bar is 64 px high, 736 px are available; a sheet with a minimum
    // of 900 gets 736 and starts at y 64.
    const int wanted = m_sheetFullPage ? available : std::max(m_sheet->minimumHeight(), m_sheet->sizeHint().height());
    const int sheetHeight = std::min(available, wanted);
    // A sheet asked taller than the room would keep its minimum and run
    // past the bottom of the page: it gets the room there is.
    if (m_sheet->minimumHeight() > sheetHeight)
        m_sheet->setMinimumHeight(sheetHeight);
    m_sheet->setGeometry(0, height() - sheetHeight, width(), sheetHeight);
}

void PageFrame::closeBottomSheet()
{
    if (!m_sheet)
        return;
    // deleteLater() waits for the event loop, so hiding takes the sheet off the page at once, and
    // a button inside it may close it.
    m_sheet->hide();
    m_sheet->deleteLater();
    m_sheet = nullptr;
}

void PageFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

void PageFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Until the frame is shown the top bar counts as not visible and a sheet is measured from y 0,
    // so it is placed again now.
    updateLayout();
}

void PageFrame::updateLayout()
{
    // The window's width decides, not the frame's. A wide window has no menu button, so a drawer
    // left open from a narrow one is closed.
    const int windowWidth = window()->width();
    const bool narrow = windowWidth < theme::wideLayoutWidth;
    m_topBar->setShowsMenu(narrow && m_drawer);
    if (!narrow || !m_drawer)
        closeDrawer();
    placeBottomSheet();
    if (m_floating) {
        const QSize size = m_floating->sizeHint();
        // With the sheet's top at 500, an action 56 px high lands at y 420, clear of the sheet by
        // 24 px; without a sheet the bottom edge counts.
        const int bottom = m_sheet ? m_sheet->geometry().top() : height();
        m_floating->setGeometry(width() - size.width() - 24, bottom - size.height() - 24, size.width(),
                                size.height());
        m_floating->raise();
    }
    if (m_drawerBarrier->isVisible()) {
        m_drawerBarrier->setGeometry(rect());
        if (m_drawer)
            m_drawer->resize(m_drawer->width(), height());
    }
}
