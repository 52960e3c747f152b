#include "administration/appointmenttypes/AppointmentTypeFilterButton.h"

#include "administration/AdminFilterParts.h"

#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/FloatingPlacement.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *typeFilterChip(const QString &text, QWidget *parent)
{
    auto *chip = new QPushButton(text, parent);
    chip->setObjectName(QStringLiteral("typeFilterChip"));
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #BDBDBD; border-radius: 16px; padding: 6px 12px; background: white;"
        " color: rgba(0,0,0,222); font-size: 13px; }"
        "QPushButton:hover { background: #F5F5F5; }"
        "QPushButton:checked { background: #E3F2FD; border-color: #2196F3; color: #1565C0; font-weight: 600; }"
        "QPushButton:focus { border-color: #107ACA; }"));
    chip->setMinimumWidth(chip->sizeHint().width());
    return chip;
}

QLabel *typeFilterCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedWidth(92);
    label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: rgba(0,0,0,222);"));
    return label;
}

} // namespace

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
    return {floatingPanelLeft(buttonInWindow.left(), windowWidth, panelWidth), buttonInWindow.bottom() + 1 + 8};
}

QWidget *AppointmentTypeFilterOverlay::buildPanel()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("appointmentTypeFilterPanel"));
    panel->setStyleSheet(QStringLiteral("#appointmentTypeFilterPanel { background: white; border-radius: 16px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 60));
    panel->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 18, 18, 16);
    column->setSpacing(16);

    m_close = adminfilter::addHeader(column, QStringLiteral("Filtrer les motifs de consultation"), panel);
    connect(m_close, &QToolButton::clicked, this, &AppointmentTypeFilterOverlay::dismiss);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    searchRow->addWidget(typeFilterCaption(QStringLiteral("Recherche : "), panel));
    m_search = adminfilter::searchField(QStringLiteral("Rechercher un motif..."),
                                        m_draft.searchQuery.value_or(QString()), panel);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_draft.searchQuery = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    });
    searchRow->addWidget(m_search, 1);
    column->addLayout(searchRow);

    auto *typeRow = new QHBoxLayout;
    typeRow->setSpacing(8);
    typeRow->addWidget(typeFilterCaption(QStringLiteral("Type : "), panel));
    m_chips.append({typeFilterChip(QStringLiteral("Tous"), panel), std::nullopt});
    for (const AppointmentType &type : defaultAppointmentTypes())
        m_chips.append({typeFilterChip(type.name, panel), type});
    for (const auto &[chip, type] : std::as_const(m_chips)) {
        typeRow->addWidget(chip);
        const std::optional<AppointmentType> choice = type;
        connect(chip, &QPushButton::clicked, this, [this, choice] {
            // Choosing the chosen type again unchooses it; "Tous" always clears.
            if (!choice || (m_draft.appointmentType && *m_draft.appointmentType == *choice))
                m_draft.appointmentType.reset();
            else
                m_draft.appointmentType = choice;
            refreshChips();
        });
    }
    typeRow->addStretch();
    column->addLayout(typeRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new CancelEntryButton([this] {
        m_search->clear();
        hand(AppointmentTypeFilter{});
    }, panel);
    cancel->setObjectName(QStringLiteral("filterCancelButton"));
    m_cancel = cancel;
    auto *apply = new LoadingButton(QStringLiteral("Appliquer"), [this]() -> QCoro::Task<> {
        hand(m_draft);
        co_return;
    }, panel);
    apply->setObjectName(QStringLiteral("filterApplyButton"));
    m_apply = apply;
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);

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
    for (const auto &[button, type] : std::as_const(m_chips))
        button->setChecked(type ? (m_draft.appointmentType && *m_draft.appointmentType == *type)
                                : !m_draft.appointmentType.has_value());
}

void AppointmentTypeFilterOverlay::hand(const AppointmentTypeFilter &filter)
{
    if (m_done)
        return;
    m_done = true;
    const AppointmentTypeFilter handed = filter;
    const auto onApply = m_onApply;
    hide();
    deleteLater();
    if (onApply)
        onApply(handed);
}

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
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 26));
}

void AppointmentTypeFilterOverlay::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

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

void AppointmentTypeFilterButton::setFilter(const AppointmentTypeFilter &filter)
{
    m_filter = filter;
    update();
}

void AppointmentTypeFilterButton::open()
{
    if (overlay() || !window())
        return;
    QPointer<AppointmentTypeFilterButton> self(this);
    m_overlay = new AppointmentTypeFilterOverlay(this, m_filter, [self](const AppointmentTypeFilter &filter) {
        if (!self)
            return;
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
    painter.drawEllipse(QRectF(width() - 13, 4, 9, 9));
}
