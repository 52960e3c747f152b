#pragma once

#include <QCoro/QCoroTask>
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

    QWidget *m_panel = nullptr;
    QWidget *m_view = nullptr;
    bool m_fullWidth = false;
    bool m_closing = false;
};
