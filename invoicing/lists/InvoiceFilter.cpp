/*
 * Lets the user narrow the invoices by date range and payment status, through an icon button and
 * the floating panel it opens. The button owns the filter in force and gives the panel a copy,
 * which the date fields and status chips edit directly. Applying validates the dates, then hands
 * the copy back through a callback; the button stores it, repaints its dot, tells its own listener
 * and closes the panel. Cancelling goes the same way but with an empty filter, while the close
 * button leaves the filter in force as it was. The panel is a child of the window, not of the
 * button, so the button has to dispose of it.
 */
#include "invoicing/lists/InvoiceFilter.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/FloatingPlacement.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char16_t filterGlyph = 0xEF4F; // filter_alt

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 14px; color: #424242;"));
    return label;
}

// An absent date shows as an empty field, and the field is not required.
LabeledTextField *dateField(const QString &label, const std::optional<QString> &value,
                            std::function<void(const QString &)> onChanged, QWidget *parent)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.initialValue = value.value_or(QString());
    params.keyboardType = FieldKind::Date;
    params.required = false;
    // The same callback receives typed and picked dates. It is copied here and moved on the next
    // line; the other way round, this one would be left empty.
    params.onChanged = onChanged;
    params.onPicked = std::move(onChanged);
    return new LabeledTextField(params, parent);
}

// An emptied date filters nothing.
std::optional<QString> dateOrAbsent(const QString &text)
{
    // Spaces alone count as empty, so "  " gives no date. Any other text is returned as typed,
    // without trimming or checking; apply() does the validation.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Static, so the position can be worked out without a panel. It relies on the fixed width of 600
// that the constructor sets.
int InvoiceFilterPanel::leftEdge(int buttonLeft, int overlayWidth)
{
    return floatingPanelLeft(buttonLeft, overlayWidth, panelWidth);
}

// Builds the controls from m_filter and connects them back to it. The chips get their checked
// state at the very end, once they are all in m_chips.
InvoiceFilterPanel::InvoiceFilterPanel(InvoiceFilter filter, std::function<void(const InvoiceFilter &)> onApply,
                                       std::function<void()> onCancelled, QWidget *parent)
    : QWidget(parent)
    , m_filter(std::move(filter))
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("invoiceFilterPanel"));
    setFixedWidth(panelWidth);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 14, 14);
    column->setSpacing(8);

    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Filtrer les factures"), this);
    title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    heading->addWidget(title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("filterClose"));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setIcon(theme::icon(theme::glyph::close, QColor(0x42, 0x42, 0x42), 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                          "QToolButton:hover { background: #EEEEEE; }"));
    heading->addWidget(m_close);
    column->addLayout(heading);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(10);
    dates->addWidget(caption(QStringLiteral("Du\u00a0: "), this));
    m_start = dateField(QStringLiteral("Date de début"), m_filter.startDate,
                        [this](const QString &text) { m_filter.startDate = dateOrAbsent(text); }, this);
    m_start->setObjectName(QStringLiteral("startDateField"));
    dates->addWidget(m_start, 1);
    dates->addWidget(caption(QStringLiteral(" au\u00a0: "), this));
    m_end = dateField(QStringLiteral("Date de fin"), m_filter.endDate,
                      [this](const QString &text) { m_filter.endDate = dateOrAbsent(text); }, this);
    m_end->setObjectName(QStringLiteral("endDateField"));
    dates->addWidget(m_end, 1);
    column->addLayout(dates);

    auto *statuses = new QHBoxLayout;
    statuses->setSpacing(8);
    statuses->addWidget(caption(QStringLiteral("Statut\u00a0: "), this));
    // The entry without a status stands for no restriction, and is stored as an empty list of
    // statuses.
    const QList<QPair<QString, std::optional<PaymentStatus>>> choices = {
        {QStringLiteral("Tous"), std::nullopt},
        {MessageCatalogue::paid(), PaymentStatus::Paid},
        {MessageCatalogue::partiallyPaid(), PaymentStatus::PartiallyPaid},
        {MessageCatalogue::unpaid(), PaymentStatus::NotPaid},
    };
    for (const auto &[text, status] : choices) {
        auto *chip = new QPushButton(text, this);
        chip->setObjectName(QStringLiteral("statusChip"));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid #BDBDBD; border-radius: 15px; padding: 5px 14px; background: white;"
            " font-size: 13px; color: #424242; }"
            "QPushButton:checked { background: %1; border-color: %2; color: %2; font-weight: 600; }"
            "QPushButton:hover { border-color: %2; }")
                                .arg(theme::primaryLight.name(), theme::primary.name()));
        // A copy for the lambda to own, since `status` refers into the local list.
        const std::optional<PaymentStatus> value = status;
        // Uses clicked and not toggled: refreshChips() calls setChecked, which emits toggled, and
        // would otherwise run this handler again.
        connect(chip, &QPushButton::clicked, this, [this, value](bool checked) {
            if (!value)
                m_filter.paymentStatuses.clear();
            else
                toggle(*value, checked);
            // The click has already flipped the chip, so all are set again from the filter.
            // Clicking "Tous" while it is checked unchecks it, the list stays empty, and this
            // checks it again.
            refreshChips();
        });
        statuses->addWidget(chip);
        m_chips.append({chip, status});
    }
    statuses->addStretch();
    column->addLayout(statuses);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The panel keeps no member for this callback; it lives in the button's lambda. The panel does
    // not close itself here but leaves that to the callback.
    auto *cancel = new CancelEntryButton([this, onCancelled = std::move(onCancelled)] {
        if (onCancelled)
            onCancelled();
    }, this);
    m_cancel = cancel;
    buttons->addWidget(cancel);
    auto *apply = new LoadingButton(QStringLiteral("Appliquer"), [this]() -> QCoro::Task<> {
        // `this->` is needed because the local variable `apply` hides the method. The result is
        // dropped: when validation fails the callback is not run, so the panel stays open.
        this->apply();
        co_return;
    }, this);
    apply->setObjectName(QStringLiteral("applyFilterButton"));
    m_apply = apply;
    buttons->addWidget(apply);
    column->addLayout(buttons);
    refreshChips();
}

// Looks a chip up by its exact visible text; null when none has it.
QPushButton *InvoiceFilterPanel::chip(const QString &text) const
{
    for (const auto &[button, status] : m_chips)
        if (button->text() == text)
            return button;
    return nullptr;
}

// Removing first keeps a status from being listed twice: with Paid already in the list, switching
// it on again still leaves one Paid. Switching it off only removes it.
void InvoiceFilterPanel::toggle(PaymentStatus status, bool on)
{
    m_filter.paymentStatuses.removeAll(status);
    if (on)
        m_filter.paymentStatuses.append(status);
}

// The filter decides what is checked, never the buttons. "Tous" is checked exactly when no status
// is listed, so unchecking the last status checks it, while selecting all three does not.
void InvoiceFilterPanel::refreshChips()
{
    for (const auto &[button, status] : m_chips)
        button->setChecked(status ? m_filter.paymentStatuses.contains(*status) : m_filter.paymentStatuses.isEmpty());
}

bool InvoiceFilterPanel::apply()
{
    // Both fields show their message; a date that does not exist applies nothing.
    const bool startOk = m_start->validate();
    // Validated in a statement of its own, as joining both calls with && would skip this field
    // when the first one fails.
    const bool endOk = m_end->validate();
    if (!startOk || !endOk)
        return false;
    // The button's callback closes the panel from within this call. That works because closing
    // only schedules the deletion, so `this` still exists on return.
    if (m_onApply)
        m_onApply(m_filter);
    return true;
}

void InvoiceFilterPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the 1 px outline on whole pixels: at a width of 600 the path runs
    // from 0.5 to 599.5 and the stroke covers 0 to 600.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

InvoiceFilterButton::InvoiceFilterButton(std::function<void(const InvoiceFilter &)> onApply, QWidget *parent)
    : QToolButton(parent)
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("invoiceFilterButton"));
    setToolTip(QStringLiteral("Filtrer les factures"));
    // The button shows only an icon, so the tooltip, which must be set first, also names it for
    // assistive tools.
    setAccessibleName(toolTip());
    setIcon(theme::icon(filterGlyph, theme::primary, 22));
    setIconSize(QSize(22, 22));
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 10px; background: white; }"
                                 "QToolButton:hover { background: %2; }")
                      .arg(theme::primary.name(), theme::primaryLight.name()));
    connect(this, &QToolButton::clicked, this, &InvoiceFilterButton::openPanel);
}

// The panel's parent is the window, so it would outlive the button. m_panel is a QPointer and
// reads null if the window has already deleted the panel.
InvoiceFilterButton::~InvoiceFilterButton()
{
    if (m_panel)
        m_panel->deleteLater();
}

void InvoiceFilterButton::openPanel()
{
    QWidget *overlay = window();
    if (!overlay)
        return;
    // A click while the panel is open only brings it to the front, keeping the edits made in it.
    if (m_panel) {
        m_panel->raise();
        return;
    }
    // The callbacks live in the panel, which can last a little longer than the button, so they
    // check this pointer before using it.
    QPointer<InvoiceFilterButton> self(this);
    m_panel = new InvoiceFilterPanel(
        m_filter,
        [self](const InvoiceFilter &filter) {
            if (!self)
                return;
            self->m_filter = filter;
            self->update();
            if (self->m_onApply)
                self->m_onApply(self->m_filter);
            self->closePanel();
        },
        [self] {
            if (!self)
                return;
            // Cancelling removes the filter in force and reports that to the listener; it does not
            // merely dismiss the panel.
            self->m_filter = InvoiceFilter{};
            self->update();
            if (self->m_onApply)
                self->m_onApply(self->m_filter);
            self->closePanel();
        },
        overlay);
    // The close button drops what was changed in the panel.
    connect(m_panel->closeButton(), &QToolButton::clicked, this, &InvoiceFilterButton::closePanel);
    // The button's bottom left corner in the window's coordinates. No layout holds the panel, so
    // it is sized and placed by hand, once per opening.
    const QPoint below = mapTo(overlay, QPoint(0, height()));
    m_panel->adjustSize();
    m_panel->move(InvoiceFilterPanel::leftEdge(below.x(), overlay->width()), below.y());
    m_panel->show();
    m_panel->raise();
}

// Reached from the panel's own buttons while their click is still being handled, so the panel is
// hidden now and deleted later from the event loop. Clearing m_panel at once makes the next click
// build a new panel rather than raise the one about to go.
void InvoiceFilterButton::closePanel()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
}

// The dot is painted after the base class so that it lies on top. On the 40 px button its centre
// is at (32, 8). Code that changes m_filter must call update() for it to appear or go.
void InvoiceFilterButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_filter.isSet())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    painter.drawEllipse(QPointF(width() - 8, 8), 4.5, 4.5);
}
