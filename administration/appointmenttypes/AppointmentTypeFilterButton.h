#pragma once

#include "administration/appointmenttypes/AppointmentTypesAdminState.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

// The floating panel of the types filter, over the whole window behind a
// dimmed barrier. It edits a copy of the section's filter: only "Appliquer"
// (or the confirmed cancel, with an empty filter) hands one over; the close
// button, the barrier and Escape drop what was changed.
class AppointmentTypeFilterOverlay : public QWidget
{
    Q_OBJECT

public:
    AppointmentTypeFilterOverlay(QWidget *button, AppointmentTypeFilter filter,
                                 std::function<void(const AppointmentTypeFilter &)> onApply);

    QWidget *panel() const { return m_panel; }
    QLineEdit *searchField() const { return m_search; }
    // "Tous", then the four built-in types by name.
    QPushButton *chip(const QString &text) const;
    QToolButton *closeButton() const { return m_close; }
    QWidget *cancelButton() const { return m_cancel; }
    QWidget *applyButton() const { return m_apply; }
    const AppointmentTypeFilter &draft() const { return m_draft; }
    // Applied, cancelled or dropped: it only waits to be deleted.
    bool isDone() const { return m_done; }

    static constexpr int panelWidth = 600;
    // The panel's place for a button at `buttonInWindow`: at its left edge,
    // kept inside the window, 8 px below it.
    static QPoint panelPosition(const QRect &buttonInWindow, int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPanel();
    void refreshChips();
    void hand(const AppointmentTypeFilter &filter);
    void dismiss();

    AppointmentTypeFilter m_draft;
    std::function<void(const AppointmentTypeFilter &)> m_onApply;
    QWidget *m_panel = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_cancel = nullptr;
    QWidget *m_apply = nullptr;
    QList<QPair<QPushButton *, std::optional<AppointmentType>>> m_chips;
    bool m_done = false;
};

// "Filtrer": the outlined button of the section's toolbar, with a dot badge
// while the applied filter is active.
class AppointmentTypeFilterButton : public QToolButton
{
    Q_OBJECT

public:
    AppointmentTypeFilterButton(AppointmentTypeFilter filter, std::function<void(const AppointmentTypeFilter &)> onApply,
                                QWidget *parent = nullptr);
    ~AppointmentTypeFilterButton() override;

    // The section's filter after it changed; the button shows it.
    void setFilter(const AppointmentTypeFilter &filter);
    const AppointmentTypeFilter &filter() const { return m_filter; }
    bool showsBadge() const { return m_filter.isActive(); }
    // The panel on screen, or nullptr.
    AppointmentTypeFilterOverlay *overlay() const { return m_overlay && !m_overlay->isDone() ? m_overlay.data() : nullptr; }
    void open();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppointmentTypeFilter m_filter;
    std::function<void(const AppointmentTypeFilter &)> m_onApply;
    QPointer<AppointmentTypeFilterOverlay> m_overlay;
};
