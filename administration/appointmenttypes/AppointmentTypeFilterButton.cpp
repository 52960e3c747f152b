/*
 * Lets the user narrow the appointment types through a button and the panel it opens over the
 * window. open() gives the overlay a copy of the button's filter, which serves as a draft while
 * the panel is up. The overlay ends once, through hand() or dismiss(): either sets m_done, hides
 * it and leaves its deletion to the event loop, but only hand() calls back. The button's callback
 * then stores the filter, repaints the badge and tells the section through m_onApply.
 */
#include "administration/appointmenttypes/AppointmentTypeFilterButton.h"

#include "administration/AdminFilterParts.h"

#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One width for the captions lines the rows up.
constexpr int typeFilterCaptionWidth = 92;
constexpr int typeFilterChipPadding = 12;

QPushButton *typeFilterChip(const QString &text, QWidget *parent)
{
    return adminfilter::filterChip(text, QStringLiteral("typeFilterChip"), typeFilterChipPadding, parent);
}

} // namespace

// Builds and shows itself, so the caller only has to create it. As a child of the button's window
// it can cover everything there, and its top left corner is the window's, so window coordinates
// also place the panel.
AppointmentTypeFilterOverlay::AppointmentTypeFilterOverlay(QWidget *button, AppointmentTypeFilter filter,
                                                           std::function<void(const AppointmentTypeFilter &)> onApply)
    : QWidget(button->window())
    , m_draft(std::move(filter))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("appointmentTypeFilterOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(parentWidget()->rect());
    setFocusPolicy(Qt::StrongFocus);
    m_panel = buildPanel();
    // The width is fixed first so that adjustSize() works out the height for that width.
    m_panel->setFixedWidth(panelWidth);
    m_panel->adjustSize();
    const QRect buttonRect(button->mapTo(parentWidget(), QPoint(0, 0)), button->size());
    m_panel->move(panelPosition(buttonRect, parentWidget()->width()));
    parentWidget()->installEventFilter(this);
    show();
    raise();
    m_search->setFocus();
}

QPoint AppointmentTypeFilterOverlay::panelPosition(const QRect &buttonInWindow, int windowWidth)
{
    return adminfilter::panelPosition(buttonInWindow, windowWidth, panelWidth);
}

QWidget *AppointmentTypeFilterOverlay::buildPanel()
{
    QVBoxLayout *column = nullptr;
    QFrame *panel = adminfilter::floatingPanel(QStringLiteral("appointmentTypeFilterPanel"), this, column);

    m_close = adminfilter::addHeader(column, QStringLiteral("Filtrer les motifs de consultation"), panel);
    connect(m_close, &QToolButton::clicked, this, &AppointmentTypeFilterOverlay::dismiss);

    m_search = adminfilter::addSearchRow(column, typeFilterCaptionWidth, QStringLiteral("Rechercher un motif…"),
                                         m_draft.searchQuery, panel);

    QLabel *typeCaption = adminfilter::rowCaption(QStringLiteral("Type\u00a0: "), typeFilterCaptionWidth, panel);
    // An entry without a type stands for "Tous"; refreshChips() and the click handler both rely on
    // that.
    m_chips.append({typeFilterChip(QStringLiteral("Tous"), panel), std::nullopt});
    for (const AppointmentType &type : defaultAppointmentTypes())
        m_chips.append({typeFilterChip(type.name, panel), type});
    QList<QPushButton *> chips;
    for (const auto &[chip, type] : std::as_const(m_chips)) {
        chips.append(chip);
        // A plain copy for the lambda to capture: the lambda outlives this loop, and C++17 does
        // not allow capturing a structured binding.
        const std::optional<AppointmentType> choice = type;
        connect(chip, &QPushButton::clicked, this, [this, choice] {
            // Choosing the chosen type again unchooses it; "Tous" always clears.
            if (!choice || (m_draft.appointmentType && *m_draft.appointmentType == *choice))
                m_draft.appointmentType.reset();
            else
                m_draft.appointmentType = choice;
            // Sets all chips again from the draft, so the one chosen before loses its mark.
            refreshChips();
        });
    }
    adminfilter::addChipRow(column, typeCaption, chips);

    const adminfilter::FilterButtons buttons = adminfilter::addButtons(
        column,
        [this] {
            // Hands over a fresh filter, not the draft, so a chosen type goes along with the
            // search text.
            m_search->clear();
            hand(AppointmentTypeFilter{});
        },
        [this] { hand(m_draft); }, panel);
    buttons.cancel->setObjectName(QStringLiteral("filterCancelButton"));
    m_cancel = buttons.cancel;
    m_apply = buttons.apply;

    refreshChips();
    return panel;
}

QPushButton *AppointmentTypeFilterOverlay::chip(const QString &text) const
{
    for (const auto &[button, type] : m_chips)
        if (button->text() == text)
            return button;
    return nullptr;
}

void AppointmentTypeFilterOverlay::refreshChips()
{
    // With no type in the draft only "Tous" is checked; with one, the chip of an equal type, or
    // none when the type is not among the defaults.
    for (const auto &[button, type] : std::as_const(m_chips))
        button->setChecked(type ? (m_draft.appointmentType && *m_draft.appointmentType == *type)
                                : !m_draft.appointmentType.has_value());
}

// Ends the overlay and passes the filter on. m_done lets only the first call through, so a second
// click cannot apply twice, and it is set before the callback, so the button's overlay() already
// gives nullptr there.
void AppointmentTypeFilterOverlay::hand(const AppointmentTypeFilter &filter)
{
    if (m_done)
        return;
    m_done = true;
    // Both copies live on the stack: the filter may be m_draft itself, and the callback may lead
    // to this overlay being deleted while it runs.
    const AppointmentTypeFilter handed = filter;
    const auto onApply = m_onApply;
    hide();
    deleteLater();
    if (onApply)
        onApply(handed);
}

// Same ending as hand() without the callback, so the draft is lost and the section's filter stays.
void AppointmentTypeFilterOverlay::dismiss()
{
    if (m_done)
        return;
    m_done = true;
    hide();
    deleteLater();
}

void AppointmentTypeFilterOverlay::paintEvent(QPaintEvent *)
{
    adminfilter::paintBarrier(this);
}

void AppointmentTypeFilterOverlay::mousePressEvent(QMouseEvent *event)
{
    // A press on the panel that no child takes climbs up to here, so the position has to decide.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

// Keys that the focused child ignores arrive here as well, so Escape also works from the search
// field.
void AppointmentTypeFilterOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AppointmentTypeFilterOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // The barrier covers the window whatever its size.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

AppointmentTypeFilterButton::AppointmentTypeFilterButton(AppointmentTypeFilter filter,
                                                         std::function<void(const AppointmentTypeFilter &)> onApply,
                                                         QWidget *parent)
    : QToolButton(parent)
    , m_filter(std::move(filter))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("appointmentTypeFilterButton"));
    setText(QStringLiteral("Filtrer"));
    setToolTip(QStringLiteral("Filtrer les motifs de consultation"));
    setAccessibleName(toolTip());
    setIcon(theme::icon(adminicons::filter, theme::primary, 20));
    setIconSize(QSize(20, 20));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: white;"
                                 " color: %1; font-size: 14px; font-weight: 500; padding: 0 16px 0 10px; }"
                                 "QToolButton:hover { background: %2; }"
                                 "QToolButton:focus { border-width: 2px; }")
                      .arg(theme::primary.name(), theme::primaryLight.name()));
    connect(this, &QToolButton::clicked, this, &AppointmentTypeFilterButton::open);
}

AppointmentTypeFilterButton::~AppointmentTypeFilterButton()
{
    // The panel lives in the window, not among our children: it goes with the section.
    if (m_overlay)
        m_overlay->deleteLater();
}

// Does not call m_onApply, so the section can push its own change in without hearing it back.
void AppointmentTypeFilterButton::setFilter(const AppointmentTypeFilter &filter)
{
    m_filter = filter;
    update();
}

void AppointmentTypeFilterButton::open()
{
    // overlay() skips one that is done but not yet deleted, so the panel can be opened again at
    // once.
    if (overlay() || !window())
        return;
    // The overlay belongs to the window and may outlive the button, hence the guard in the
    // callback.
    QPointer<AppointmentTypeFilterButton> self(this);
    m_overlay = new AppointmentTypeFilterOverlay(this, m_filter, [self](const AppointmentTypeFilter &filter) {
        if (!self)
            return;
        // Stored first, so m_onApply finds filter() already up to date.
        self->setFilter(filter);
        if (self->m_onApply)
            self->m_onApply(filter);
    });
}

void AppointmentTypeFilterButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!showsBadge())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0xF4, 0x43, 0x36));
    // At a width of 100 the dot spans 87 to 96, 4 px from the right edge and from the top.
    painter.drawEllipse(QRectF(width() - 13, 4, 9, 9));
}
