#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

// A view in a panel 600 px wide that slides in from the right edge of the
// window, over the shell and any page. Completes with the value the panel
// is closed with (closePanel), or "" when the user clicks beside it.
QCoro::Task<QVariant> openSidePanel(QWidget *view, QWidget *context);

// A view as the bottom sheet of the page that encloses `context` (narrow
// windows). Returns at once. Outside a page it covers the window instead.
void openFullPage(std::function<QWidget *()> builder, QWidget *context);

// Closes the side panel or bottom sheet that holds `from`, with a value.
void closePanel(QWidget *from, const QVariant &value = QString());

// The side panel on screen, or nullptr (tests read it).
QWidget *currentSidePanel();

// What an open side panel was closed with, kept by the caller that awaits it:
// the overlay goes away as soon as it closes, and an answer bound to it could
// be dropped with it before the caller has heard it.
class SidePanelOutcome : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    void settle(const QVariant &value);

Q_SIGNALS:
    void settled(const QVariant &value);

private:
    bool m_settled = false;
};

// The overlay of one side panel: the barrier and the panel.
class SidePanelOverlay : public QWidget
{
    Q_OBJECT

public:
    SidePanelOverlay(QWidget *view, QWidget *window, bool fullWidth);

    QWidget *panel() const { return m_panel; }
    QWidget *view() const { return m_view; }
    void close(const QVariant &value);

Q_SIGNALS:
    void closed(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect panelGeometry() const;
    void takeFocus();
    static QCoro::Task<> closeFromBarrier(QPointer<SidePanelOverlay> overlay);

    QWidget *m_panel = nullptr;
    QWidget *m_view = nullptr;
    bool m_fullWidth = false;
    bool m_closing = false;
    QPointer<QWidget> m_returnFocus;
};
