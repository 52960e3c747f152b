/*
 * Shows the open record's pregnancy and keeps two things current by separate routes. The
 * constructor builds the widgets once, and refresh() fills them from the shared PatientRecordState
 * whenever that state signals a change. The edit button also depends on the width of the enclosing
 * window, which the record knows nothing about, so showEvent() puts an event filter on that window
 * and placeEditButton() runs again on its resizes. An accepted edit is written to the shared
 * state, not to the card's labels.
 */
#include "patients/pregnancy/PregnancyCard.h"

#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/Formats.h"
#include "frame/theme/Theme.h"
#include "patients/pregnancy/PregnancyDialog.h"
#include "patients/pregnancy/PregnancyForm.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps Qt from reading markup into what is shown, which includes the error text taken
// from the record.
QLabel *pregnancyCardLabel(int pixelSize, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return label;
}

} // namespace

PregnancyCard::PregnancyCard(int spacing, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pregnancyCard"));
    // The id selector keeps the border and white background on the card itself; a bare rule would
    // cascade to its child widgets.
    setStyleSheet(QStringLiteral("#pregnancyCard { background: white; border: 1px solid #DCE8F2; border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    QLabel *title = pregnancyCardLabel(20, QFont::Bold, this);
    title->setText(QStringLiteral("Suivi de Grossesse"));
    header->addWidget(title, 1);
    m_edit = new QToolButton(this);
    m_edit->setObjectName(QStringLiteral("editPregnancyButton"));
    m_edit->setToolTip(QStringLiteral("Modifier le suivi de grossesse"));
    m_edit->setIcon(recordicons::icon(0xE3C9, QColor(0x10, 0x7A, 0xCA), 20));
    m_edit->setIconSize(QSize(20, 20));
    m_edit->setAutoRaise(true);
    m_edit->setCursor(Qt::PointingHandCursor);
    connect(m_edit, &QToolButton::clicked, this, &PregnancyCard::openEditor);
    // The back-end lets carers alone change a follow-up: a secretary reads it.
    m_readOnly = signedInAsSecretary();
    header->addWidget(m_edit);
    layout->addLayout(header);
    layout->addSpacing(16);

    auto *periodRow = new QHBoxLayout;
    periodRow->setSpacing(6);
    m_lastPeriod = pregnancyCardLabel(16, QFont::Medium, this);
    m_lastPeriod->setObjectName(QStringLiteral("pregnancyLastPeriod"));
    periodRow->addWidget(m_lastPeriod);
    m_weeks = pregnancyCardLabel(16, QFont::Normal, this);
    m_weeks->setObjectName(QStringLiteral("pregnancyWeeks"));
    periodRow->addWidget(m_weeks);
    periodRow->addStretch(1);
    layout->addLayout(periodRow);
    layout->addSpacing(16);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pregnancyProgress"));
    // A thousand steps let the bar show tenths of a percent; refresh() scales a 0 to 1 fraction to
    // this range.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: #757575; border: none; border-radius: 4px; }"
                                             "QProgressBar::chunk { background: #2196F3; border-radius: 4px; }"));
    layout->addWidget(m_progress);
    layout->addSpacing(8);

    // The dates wrap in a narrow column rather than scroll sideways: the
    // term is read whole at any width.
    m_dates = pregnancyCardLabel(14, QFont::Normal, this);
    m_dates->setObjectName(QStringLiteral("pregnancyDates"));
    m_dates->setWordWrap(true);
    // This replaces the whole sheet set by pregnancyCardLabel, so the transparent background and
    // missing border have to be repeated beside the colour.
    m_dates->setStyleSheet(QStringLiteral("color: #37474F; background: transparent; border: none;"));
    layout->addWidget(m_dates);
    m_datesRow = m_dates;

    m_unreadable = pregnancyCardLabel(14, QFont::Normal, this);
    m_unreadable->setObjectName(QStringLiteral("pregnancyUnreadable"));
    m_unreadable->setWordWrap(true);
    m_unreadable->setStyleSheet(QStringLiteral("color: #C62828; background: transparent; border: none;"));
    layout->addWidget(m_unreadable);

    // The signal only tells of later changes, so the direct call below is what fills the card with
    // the record as it stands now. It has to stay last, since refresh() uses every widget built
    // above.
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &PregnancyCard::refresh);
    refresh();
}

// A pregnancy in hand wins over an error left in the state; the error text shows only when there
// is no pregnancy. The early return for a hidden card comes before the optional is dereferenced,
// and leaves the old texts in place until the next visible refresh.
void PregnancyCard::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const bool unreadable = !state.pregnancy && state.pregnancyError.has_value();
    const bool shown = state.patient.isPregnant && (state.pregnancy.has_value() || unreadable);
    setVisible(shown);
    if (!shown)
        return;
    // A follow-up that could not be read: the card says so, and offers no
    // edit of what it does not know.
    for (QWidget *part : std::initializer_list<QWidget *>{m_lastPeriod, m_progress, m_datesRow})
        part->setVisible(!unreadable);
    m_unreadable->setVisible(unreadable);
    // m_weeks is not in the loop above because its visibility also depends on whether a number of
    // weeks can be computed. Returning here keeps the code below from dereferencing an empty
    // pregnancy.
    if (unreadable) {
        m_weeks->setVisible(false);
        m_unreadable->setText(*state.pregnancyError);
        placeEditButton();
        return;
    }
    const PregnancyForm form = PregnancyForm::from(*state.pregnancy);
    const QDate today = appClock().today();
    m_lastPeriod->setText(QStringLiteral("Dernières règles\u00a0: ")
                          + (form.lastPeriodDate ? formatDate(*form.lastPeriodDate) : QStringLiteral("Non renseignée")));
    const std::optional<int> weeks = form.amenorrheaWeeks(today);
    m_weeks->setVisible(weeks.has_value());
    if (weeks)
        m_weeks->setText(QStringLiteral("(%1 SA)").arg(*weeks));
    // QProgressBar ignores a value outside its range and would keep the previous one, hence the
    // clamp: 1.08 becomes 1000 and a negative fraction 0. The cast truncates, so 0.4256 gives 425.
    m_progress->setValue(int(qBound(0.0, form.pregnancyProgress(today), 1.0) * 1000));
    m_dates->setText(QStringLiteral("Début de grossesse\u00a0: ")
                     + (form.startDatePregnancy ? formatDate(*form.startDatePregnancy) : QStringLiteral("Non renseignée"))
                     + QStringLiteral(" Estimation du terme\u00a0: ") + formatDate(form.estimatedDeliveryDate));
    placeEditButton();
}

// The card may be placed in another window after it was built, so the window to watch is looked up
// at each show. The filter is moved from the old window to the new one, otherwise resizes of the
// former would still arrive here.
void PregnancyCard::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top && top != this)
            top->installEventFilter(this);
    }
    placeEditButton();
}

bool PregnancyCard::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already applied the new geometry when it sends Resize, so placeEditButton() reads the
    // new width. The event is only observed: it goes on to the base class and is not consumed.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        placeEditButton();
    return QFrame::eventFilter(watched, event);
}

// The button needs a readable pregnancy, a user who may edit (settled once, at construction) and
// an enclosing window strictly wider than the limit; at exactly that width it is hidden. A card
// that is its own window never shows it.
void PregnancyCard::placeEditButton()
{
    QWidget *top = window();
    const bool known = RootStates::get<PatientRecordState>().pregnancy.has_value();
    m_edit->setVisible(!m_readOnly && known && top && top != this && top->width() > theme::wideLayoutWidth);
}

void PregnancyCard::openEditor()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // Callers other than the button can reach this method, so it checks again that there is a
    // pregnancy to copy.
    if (!state.pregnancy)
        return;
    // A fresh copy: cancelling changes nothing.
    PregnancyDialog::openEdit(this, PregnancyForm::from(*state.pregnancy), [](const Pregnancy &saved) {
        // The lambda captures nothing and fetches the state when it runs, so it does not depend on
        // the card still existing when the save ends.
        RootStates::get<PatientRecordState>().setPregnancy(saved);
    });
}
