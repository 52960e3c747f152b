/*
 * Shows and edits one appointment type on a working copy, m_working, which the field callbacks
 * keep in step with what is typed or picked. Choosing a suggested reason goes through
 * chooseReason(), which may also change the duration and refill its drop-down. save() checks the
 * name, awaits the section's action with the copy and closes the panel when that succeeds. The
 * create and edit forms differ in their title, their starting type and the suggested durations
 * they accept.
 */
#include "administration/appointmenttypes/AppointmentTypeForms.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/SidePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace appointmenttypes;

namespace {

// Runs as the name field's search. Each option carries the reason's index in the full list, which
// chooseReason() needs, so reasons are tested one at a time: if only the third and eighth match,
// the options hold 2 and 7. The parameters are taken by value, as the coroutine keeps them in its
// own frame.
QCoro::Task<AutocompleteAnswer> reasonOptions(QList<ConsultationReason> reasons, QString text)
{
    QList<AutocompleteOption> options;
    for (int i = 0; i < reasons.size(); ++i) {
        const ConsultationReason &reason = reasons[i];
        if (suggestReasons({reason}, text).isEmpty())
            continue;
        options.append({i, reason.name.value_or(QString())});
        if (options.size() == 10)
            break;
    }
    co_return AutocompleteAnswer::found(options);
}

// A 24 px rounded swatch of a colour text, drawn as the calendar reads it.
QIcon colorSwatch(const QString &value)
{
    // 48 pixels at a ratio of 2 make 24 logical ones; the rectangle runs from 1.5 to 22.5, which
    // leaves room for the outline.
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(appointmentTypeColor(value));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 5, 5);
    return QIcon(pixmap);
}


} // namespace

// Builds the panel and wires its fields to m_working. m_storedColor is read from m_working because
// start has been moved from by then; this relies on m_working being declared first.
AppointmentTypeForm::AppointmentTypeForm(Kind kind, const QString &title, AppointmentType start, SaveAction save,
                                         QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_working(std::move(start))
    , m_storedColor(m_working.color)
    , m_onSave(std::move(save))
    , m_reasons(loadConsultationReasons())
{
    setObjectName(QStringLiteral("appointmentTypeForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 20, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("formTitle"));
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: rgba(0,0,0,222);"));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closePanelButton"));
    m_close->setIcon(theme::icon(adminicons::close, QColor(0x61, 0x61, 0x61), 24));
    m_close->setIconSize(QSize(24, 24));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, [this] {
        // The form may be gone by the time the callback runs, so it holds a QPointer.
        unsavedtyping::closeWhenMayDrop(this, [self = QPointer<AppointmentTypeForm>(this)] {
            if (self)
                closePanel(self);
        });
    });
    header->addWidget(heading, 1);
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(16);

    AutocompleteFieldParams name;
    name.label = QStringLiteral("Motif de consultation");
    name.initialText = m_working.name;
    name.onTextChanged = [this](const AutocompleteOption &typed) {
        m_working.name = typed.label;
        m_nameMessage->hide();
    };
    // The option's value is the index reasonOptions() gave it; an option without one is left alone
    // here.
    name.onSelected = [this](const AutocompleteOption &chosen) {
        if (chosen.hasValue())
            chooseReason(chosen.value.toInt());
    };
    name.search = [this](QString text) { return reasonOptions(m_reasons, std::move(text)); };
    m_name = new AutocompleteField(std::move(name), this);
    m_name->setObjectName(QStringLiteral("typeNameField"));
    column->addWidget(m_name);
    m_nameMessage = new QLabel(QString::fromUtf8(nameRequired), this);
    m_nameMessage->setObjectName(QStringLiteral("nameMessage"));
    m_nameMessage->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px; padding-left: 12px;"));
    m_nameMessage->hide();
    column->addWidget(m_nameMessage);
    column->addSpacing(12);

    // An empty choice falls back to 30 minutes, the duration a new type starts with.
    m_duration = new AppDropdown(QStringLiteral("Durée"), {}, QVariant(), [this](const QVariant &value) {
        m_working.duration = value.isValid() ? value.toInt() : 30;
    }, this);
    m_duration->setObjectName(QStringLiteral("durationDropdown"));
    column->addWidget(m_duration);
    column->addSpacing(12);

    // An empty choice falls back to "#0077C2", as in blank(). With "#ff0000" stored, picking
    // "Rouge" gives "#FF0000", which differs only in case, so "#ff0000" is what the working copy
    // gets.
    m_color = new AppDropdown(QStringLiteral("Couleur"), {}, QVariant(), [this](const QVariant &value) {
        const QString chosen = value.isValid() ? value.toString() : QStringLiteral("#0077C2");
        // The colour read, chosen again, goes back as it was written.
        m_working.color = chosen.compare(m_storedColor, Qt::CaseInsensitive) == 0 ? m_storedColor : chosen;
    }, this);
    m_color->setObjectName(QStringLiteral("colorDropdown"));
    m_color->comboBox()->setIconSize(QSize(24, 24));
    column->addWidget(m_color);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new CancelEntryButton([this] { closePanel(this); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelEntryButton"));
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return this->save(); }, this);
    m_save->setObjectName(QStringLiteral("saveTypeButton"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    // The drop-downs were made empty; these calls give them their items and select the working
    // copy's values.
    refillDurations();
    refillColors();
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le type de rendez-vous");
    unsavedtyping::declare(this, std::move(typing));
}

void AppointmentTypeForm::refillDurations()
{
    QList<DropdownItem> items;
    for (const DurationChoice &choice : durationChoicesWith(m_working.duration))
        items.append({choice.minutes, choice.label});
    m_duration->setItems(items, m_working.duration);
}

void AppointmentTypeForm::refillColors()
{
    QList<DropdownItem> items;
    const QList<ColorChoice> choices = colorChoicesWith(m_working.color);
    for (const ColorChoice &choice : choices)
        items.append({choice.value, choice.label});
    // The selection must use the list's spelling: for a stored "#ff0000" the item's value is
    // "#FF0000".
    const std::optional<ColorChoice> offered = offeredColor(m_working.color);
    m_color->setItems(items, offered ? offered->value : m_working.color);
    // Relies on row i of the combo box showing choices[i], the order in which the items were
    // added.
    for (int i = 0; i < choices.size(); ++i)
        m_color->comboBox()->setItemIcon(i, colorSwatch(choices[i].value));
}

void AppointmentTypeForm::chooseReason(int index)
{
    if (index < 0 || index >= m_reasons.size())
        return;
    const ConsultationReason &reason = m_reasons[index];
    if (reason.name)
        m_working.name = *reason.name;
    // A reason without a name leaves the name as it was, in the field too.
    m_name->setText(m_working.name);
    m_nameMessage->hide();
    // A new type takes any duration, an edited one only those offered: a reason of 50 minutes sets
    // a new type to 50 and leaves an edited one as it was.
    if (reason.duration && (m_kind == Kind::create || isOfferedDuration(*reason.duration))) {
        m_working.duration = *reason.duration;
        // Rebuilt, not just reselected, as the new duration may have no entry yet.
        refillDurations();
    }
}

QCoro::Task<> AppointmentTypeForm::save()
{
    // Trimming serves the check alone: a name of blanks is refused, but one with a leading space
    // is sent with it.
    if (m_working.name.trimmed().isEmpty()) {
        m_nameMessage->show();
        co_return;
    }
    if (!m_onSave)
        co_return;
    // The form may be destroyed during the await; this tells afterwards whether its members may
    // still be touched.
    QPointer<AppointmentTypeForm> self(this);
    bool saved = false;
    try {
        // The copy lives in the coroutine frame, so the function and its captures outlast the form
        // while the action is suspended.
        auto action = m_onSave;
        saved = co_await action(m_working);
    } catch (...) {
        // An exception counts as a refusal and leaves the form open.
        saved = false;
    }
    // Refused, the form stays as typed; the section has told why.
    // Saved: what the form held is kept, and it goes.
    if (self && saved) {
        // Released before closing, so the typing just saved no longer counts as unsaved.
        unsavedtyping::release(this);
        closePanel(this);
    }
}

AppointmentTypeCreateForm::AppointmentTypeCreateForm(SaveAction save, QWidget *parent)
    : AppointmentTypeForm(Kind::create, QStringLiteral("Motif de consultation"), blank(), std::move(save), parent)
{
    setObjectName(QStringLiteral("appointmentTypeCreateForm"));
}

// The duration and colour are both offered ones, so the drop-downs open without an extra entry.
AppointmentType AppointmentTypeCreateForm::blank()
{
    return AppointmentType{1, QStringLiteral("Consultation"), 30, false, QStringLiteral("#0077C2")};
}

// Passes Kind::edit, which makes chooseReason() skip durations that are not offered, so a
// suggestion cannot bring in an unusual one.
AppointmentTypeEditForm::AppointmentTypeEditForm(const AppointmentType &type, SaveAction save, QWidget *parent)
    : AppointmentTypeForm(Kind::edit, QStringLiteral("Modifier le motif de consultation"),
                          type.copyWith(std::nullopt, std::nullopt, std::nullopt), std::move(save), parent)
{
    setObjectName(QStringLiteral("appointmentTypeEditForm"));
}
