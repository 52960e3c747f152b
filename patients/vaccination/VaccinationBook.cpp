/*
 * Shows a patient's vaccine injections as a vertical timeline and lets users other than
 * secretaries add, edit or delete them. The first time the widget is shown it loads the list; load
 * fetches it and showInjections rebuilds all the rows through entryFor. A change made in the form
 * or by remove does not touch the rows but loads the list again. The generation counter and the
 * patient id let load drop an answer that was overtaken. The book can be destroyed during a wait,
 * so code that resumes afterwards checks a QPointer before using it.
 */
#include "patients/vaccination/VaccinationBook.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/LottieView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordState.h"
#include "patients/vaccination/VaccinationAge.h"
#include "patients/vaccination/VaccinationUseCases.h"
#include "patients/vaccination/VaccineInjectionForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both lie in Unicode's private use area, so they mean something only in the icon font that
// theme::icon draws with.
constexpr char16_t editGlyph = 0xE3C9;
constexpr char16_t deleteGlyph = 0xE872;
// The add button's style sheet and the edit icon spell out this same colour: change them together.
const QColor timelineColour(0x10, 0x7A, 0xCA);

// One row of the timeline: the day and age left of the line, the dot on it,
// the card to its right. The line runs at 15 % of the width; it starts at the
// first entry's dot and ends at the last one's.
class TimelineEntry : public QWidget
{
public:
    // The two flags only decide where the painted line begins and ends. A lone entry is both first
    // and last.
    TimelineEntry(bool first, bool last, QWidget *parent) : QWidget(parent), m_first(first), m_last(last)
    {
        setObjectName(QStringLiteral("vaccinationEntry"));
    }

    // Children of the entry, set by entryFor once they are built. Until then they are null, which
    // the geometry and size methods allow for.
    QWidget *left = nullptr;
    QWidget *card = nullptr;

    // At 15 % of the width, but never so near the left edge that the day
    // left of it is cut: a narrow window moves the line, not the date.
    int lineX() const { return std::max(int(width() * 0.15), left ? left->minimumSizeHint().width() + 18 : 0); }
    // Level with the top of the card, not its middle, so that the dot stays beside the title
    // however tall the card is. With the card at y 8 the dot is at 36.
    int dotY() const { return card ? card->y() + 28 : height() / 2; }

    QSize sizeHint() const override
    {
        // The taller column plus 16: the 8 pixels above and below that resizeEvent takes off
        // again.
        const int h = std::max(card ? card->sizeHint().height() : 60, left ? left->sizeHint().height() : 40) + 16;
        return {400, h};
    }
    // The minimum height equals the preferred one, so a layout short of room does not squash the
    // texts.
    QSize minimumSizeHint() const override { return {200, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // At a width of 800 with a short date the line is at 120: the left column spans 0 to 102
        // and the card starts at 142. A line moved by lineX shifts both columns with it.
        const int x = lineX();
        const int h = height() - 16;
        if (left)
            left->setGeometry(0, 8, std::max(0, x - 18), h);
        if (card)
            card->setGeometry(x + 22, 8, std::max(0, width() - x - 22), h);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int x = lineX();
        const int y = dotY();
        painter.setPen(QPen(QColor(0xB3, 0xD4, 0xEE), 2));
        // The line reaches the edges of the row, and the timeline's layout has no spacing, so the
        // pieces of neighbouring rows join into one. For a lone entry it has no length and hides
        // under the dot.
        painter.drawLine(QPointF(x, m_first ? y : 0), QPointF(x, m_last ? y : height()));
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(timelineColour);
        // Drawn after the line so as to cover it; the white pen leaves a ring between the two.
        painter.drawEllipse(QPointF(x, y), 7, 7);
    }

private:
    bool m_first;
    bool m_last;
};

// Three grey entries under a moving sheen, while the list is on its way.
class TimelineShimmer : public QWidget
{
public:
    explicit TimelineShimmer(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vaccinationShimmer"));
        // Room for the three rows of 86 pixels that paintEvent draws.
        setMinimumHeight(3 * 86);
        m_timer.setInterval(40);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            // A step of 3 out of 200 every 40 ms makes one sweep last about 2.7 seconds.
            m_phase = (m_phase + 3) % 200;
            update();
        });
    }

protected:
    // The timer runs only while the placeholder is visible, so a loaded book causes no repaints
    // for it.
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The same 15 % as TimelineEntry, and the same 22 pixels before the card below, so the
        // real rows appear about where the placeholders were.
        const int x = int(width() * 0.15);
        const QColor base(0xEC, 0xEF, 0xF1);
        painter.setPen(QPen(base, 2));
        // From the first dot at 28 to the third at 200.
        painter.drawLine(x, 28, x, 2 * 86 + 28);
        for (int i = 0; i < 3; ++i) {
            const int top = i * 86;
            painter.setPen(Qt::NoPen);
            painter.setBrush(base);
            painter.drawRoundedRect(QRectF(std::max(0, x - 110), top + 14, std::min(90, x - 18), 12), 6, 6);
            painter.drawRoundedRect(QRectF(std::max(0, x - 80), top + 34, std::min(60, x - 18), 10), 5, 5);
            painter.drawEllipse(QPointF(x, top + 28), 7, 7);
            painter.drawRoundedRect(QRectF(x + 22, top + 6, width() - x - 22, 70), 12, 12);
        }
        // The sheen crosses the whole placeholder from left to right.
        const qreal centre = width() * (m_phase / 100.0 - 0.5);
        QLinearGradient sheen(centre - 120, 0, centre + 120, 0);
        sheen.setColorAt(0, QColor(255, 255, 255, 0));
        sheen.setColorAt(0.5, QColor(255, 255, 255, 150));
        sheen.setColorAt(1, QColor(255, 255, 255, 0));
        // Beyond its two ends the gradient goes on with the transparent end colours, so filling
        // the whole rectangle brightens only the 240 pixel band.
        painter.fillRect(rect(), sheen);
    }

private:
    QTimer m_timer;
    int m_phase = 0;
};

QLabel *bookText(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Vaccine names come from the back-end: as plain text, a "<" in one is shown and not taken for
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QToolButton *bookIconButton(char16_t glyph, const QString &tip, const QString &name, const QColor &colour,
                            QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(theme::icon(glyph, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

VaccinationBook::VaccinationBook(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vaccinationBook"));
    // Read once. The buttons left out here and in entryFor depend on it, so a role that changes
    // later shows only in a new book.
    m_isSecretary = isSecretaryRole(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role")));

    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(body);
    card->setObjectName(QStringLiteral("vaccinationCard"));
    card->setStyleSheet(QStringLiteral("#vaccinationCard { background: white; border: 1px solid #E0E8F0; border-radius: 14px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 18, 24, 24);
    cardLayout->setSpacing(14);
    auto *header = new QHBoxLayout;
    auto *title = bookText(QStringLiteral("Carnet de vaccination"),
                           QStringLiteral("color: #0B5E9E; font-size: 19px; font-weight: 600;"), card);
    title->setObjectName(QStringLiteral("vaccinationTitle"));
    header->addWidget(title, 1);
    // For a secretary m_add is not created, so code that uses it has to allow for that.
    if (!m_isSecretary) {
        m_add = bookIconButton(theme::glyph::add, QStringLiteral("Ajouter une injection"),
                               QStringLiteral("addInjectionButton"), Qt::white, card);
        m_add->setAutoRaise(false);
        m_add->setFixedSize(38, 38);
        m_add->setStyleSheet(QStringLiteral("QToolButton { background: #107ACA; border: none; border-radius: 19px; }"
                                            " QToolButton:hover { background: #0B5E9E; }"));
        // The form also serves for editing; adding starts it from a default injection.
        connect(m_add, &QToolButton::clicked, this, [this] { openForm(VaccineInjection()); });
        header->addWidget(m_add);
    }
    cardLayout->addLayout(header);
    auto *rule = new QFrame(card);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E3EAF2;"));
    cardLayout->addWidget(rule);

    // Once read, the timeline or the empty book; until then the timeline's
    // placeholder, and a failure with the server's reason in its place: a
    // list still on its way or unread never passes for a book without
    // injections.
    m_stack = new QStackedWidget;
    m_remote = new RemoteView(m_stack,
                              {QStringLiteral("Chargement du carnet de vaccination…"),
                               QStringLiteral("Erreur lors du chargement des données")},
                              card);
    m_remote->setObjectName(QStringLiteral("vaccinationRemote"));
    m_remote->setPendingView(new TimelineShimmer(m_remote));
    connect(m_remote, &RemoteView::retryRequested, this, &VaccinationBook::reload);

    auto *empty = new QWidget(m_stack);
    // Kept because showing() tells the empty book from the timeline by comparing this pointer with
    // the current page.
    m_empty = empty;
    empty->setObjectName(QStringLiteral("vaccinationEmpty"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setSpacing(8);
    auto *emptyTitle = bookText(QStringLiteral("Aucun vaccin enregistré pour ce patient"),
                                QStringLiteral("color: #263238; font-size: 17px; font-weight: 600;"), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    auto *animation = new LottieView(QStringLiteral(":/assets/lotties/vaccine.json"), empty);
    animation->setObjectName(QStringLiteral("vaccinationAnimation"));
    animation->setFixedSize(200, 200);
    emptyLayout->addWidget(animation, 0, Qt::AlignHCenter);
    auto *emptyText = bookText(QStringLiteral("Aucune injection n'a été enregistrée pour le moment."),
                               QStringLiteral("color: #607D8B; font-size: 14px;"), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch(1);
    m_stack->addWidget(empty);

    m_timeline = new QWidget(m_stack);
    m_timeline->setObjectName(QStringLiteral("vaccinationTimeline"));
    // Holds nothing but entries, without a stretch: showInjections empties it whole and entries()
    // reads the rows from it.
    m_timelineLayout = new QVBoxLayout(m_timeline);
    m_timelineLayout->setContentsMargins(0, 4, 0, 4);
    // Any spacing would cut the line between two rows.
    m_timelineLayout->setSpacing(0);
    m_stack->addWidget(m_timeline);
    cardLayout->addWidget(m_remote, 1);
    bodyLayout->addWidget(card);
    bodyLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PatientRecordFrame::Params params;
    params.breadcrumb = {QStringLiteral("Patient"), QStringLiteral("Carnet de vaccination")};
    params.body = body;
    // The close button asks first, then leads to the patients list.
    params.onCloseConfirmed = [] {};
    m_frame = new PatientRecordFrame(params, this);
    layout->addWidget(m_frame);
}

// The remote state is asked first, because while a reload is running or has failed the stack still
// has the page of the former list.
VaccinationBook::Showing VaccinationBook::showing() const
{
    switch (m_remote->state()) {
    case RemoteState::loading:
        return Showing::Loading;
    case RemoteState::failed:
        return Showing::Error;
    case RemoteState::loaded:
        break;
    }
    return m_stack->currentWidget() == m_empty ? Showing::Empty : Showing::Timeline;
}

// The rows in the order shown, which is the order of the list given to showInjections.
QList<QWidget *> VaccinationBook::entries() const
{
    QList<QWidget *> out;
    for (int i = 0; i < m_timelineLayout->count(); ++i)
        if (QWidget *w = m_timelineLayout->itemAt(i)->widget())
            out << w;
    return out;
}

void VaccinationBook::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears; only the first one loads, and coming
    // back to the book keeps the list as it was.
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        reload();
    }
}

// The returned task is dropped: QCoro starts a coroutine at once and lets it run on without its
// Task object. Calling this during a load is fine, as the newer call makes the older one stale.
void VaccinationBook::reload()
{
    load();
}

QCoro::Task<> VaccinationBook::load()
{
    QPointer<VaccinationBook> self(this);
    // Suppose two reloads follow each other as generations 4 and 5. Whichever answer comes first,
    // the one for 4 finds the counter at 5 and stops, so it can neither show its list nor its
    // failure.
    const quint64 generation = ++m_generation;
    // Copied before the wait, since the shared record state may hold another patient by the time
    // the answer comes.
    const int patientId = RootStates::get<PatientRecordState>().patient.id;
    m_remote->showLoading();
    GetPatientVaccineInjectionsParams params{patientId};
    const ApiResult<QList<VaccineInjection>> result =
        co_await serviceLocator().get<GetPatientVaccineInjectionsUseCase>().call(params);
    // Only the answer to the newest request, for the patient still on screen.
    if (!self || generation != m_generation || RootStates::get<PatientRecordState>().patient.id != patientId)
        co_return;
    if (!result.succeeded) {
        m_remote->showFailed(result.joinedMessages());
        co_return;
    }
    // A success without data counts as an empty list and shows the empty book.
    showInjections(result.data.value_or(QList<VaccineInjection>()));
}

void VaccinationBook::showInjections(const QList<VaccineInjection> &injections)
{
    // takeAt only detaches the item. A layout item does not own its widget, so both have to be
    // deleted, or the old rows would stay as children of the timeline.
    while (QLayoutItem *item = m_timelineLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (injections.isEmpty()) {
        // The page is chosen before showLoaded reveals the stack, so the page of the former list
        // is not uncovered. The timeline below keeps the same order.
        m_stack->setCurrentWidget(m_empty);
        m_remote->showLoaded();
        return;
    }
    // No sorting here: the rows follow the order received, and their position alone sets the first
    // and last flags.
    for (qsizetype i = 0; i < injections.size(); ++i)
        m_timelineLayout->addWidget(entryFor(injections.at(i), i == 0, i == injections.size() - 1));
    m_stack->setCurrentWidget(m_timeline);
    m_remote->showLoaded();
}

QWidget *VaccinationBook::entryFor(const VaccineInjection &injection, bool first, bool last)
{
    auto *entry = new TimelineEntry(first, last, m_timeline);
    const Patient &patient = RootStates::get<PatientRecordState>().patient;
    // This text is shown and is also parsed again by patientAgeAtDateText, so it has to stay
    // day/month/year. If it or the birthday does not read, the age is empty and the label shows
    // "()".
    const QString day = localDateText(injection.date);

    auto *left = new QWidget(entry);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 10, 0, 0);
    leftLayout->setSpacing(2);
    auto *dateLabel = bookText(QStringLiteral("Le ") + day, QStringLiteral("color: #263238; font-size: 13px; font-weight: 600;"), left);
    dateLabel->setObjectName(QStringLiteral("entryDate"));
    dateLabel->setAlignment(Qt::AlignRight);
    leftLayout->addWidget(dateLabel);
    auto *ageLabel = bookText(QStringLiteral("(") + patientAgeAtDateText(patient, day) + QStringLiteral(")"),
                              QStringLiteral("color: #78909C; font-size: 12px;"), left);
    ageLabel->setObjectName(QStringLiteral("entryAge"));
    ageLabel->setAlignment(Qt::AlignRight);
    leftLayout->addWidget(ageLabel);
    leftLayout->addStretch(1);
    entry->left = left;

    auto *card = new QFrame(entry);
    card->setObjectName(QStringLiteral("entryCard"));
    card->setStyleSheet(QStringLiteral("#entryCard { background: #F5F9FD; border: 1px solid #DCE8F3; border-radius: 12px; }"));
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(16, 10, 8, 10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *name = bookText(injection.vaccine.commercialName, QStringLiteral("color: #0B5E9E; font-size: 15px; font-weight: 600;"), card);
    name->setObjectName(QStringLiteral("entryTitle"));
    // bookText turned wrapping on; the name stays on one line, and the valences below use an
    // elided label.
    name->setWordWrap(false);
    texts->addWidget(name);
    auto *valences = new ElidedLabel(injection.vaccine.valencesText(), card);
    valences->setObjectName(QStringLiteral("entrySubtitle"));
    valences->setStyleSheet(QStringLiteral("color: #546E7A; font-size: 13px;"));
    texts->addWidget(valences);
    cardLayout->addLayout(texts, 1);
    if (!m_isSecretary) {
        QToolButton *edit = bookIconButton(editGlyph, QStringLiteral("Modifier l'injection"),
                                           QStringLiteral("editInjectionButton"), QColor(0x10, 0x7A, 0xCA), card);
        // The injection is captured by copy, because the list it refers to is gone by the time the
        // button is clicked. The same goes for the delete button.
        connect(edit, &QToolButton::clicked, this, [this, injection] { openForm(injection); });
        cardLayout->addWidget(edit);
        QToolButton *bin = bookIconButton(deleteGlyph, QStringLiteral("Supprimer l'injection"),
                                          QStringLiteral("deleteInjectionButton"), QColor(0xE5, 0x39, 0x35), card);
        connect(bin, &QToolButton::clicked, this, [this, injection] { remove(injection); });
        cardLayout->addWidget(bin);
    }
    entry->card = card;
    entry->setProperty("injectionId", injection.id);
    // Has to come after left and card are set, since sizeHint measures them; earlier it would give
    // the fallback of 60 + 16 = 76.
    entry->setMinimumHeight(entry->sizeHint().height());
    return entry;
}

void VaccinationBook::openForm(const VaccineInjection &injection)
{
    QPointer<VaccinationBook> self(this);
    // The callback may run after the book is gone, hence the QPointer and not a bare this. A form
    // closed with nothing saved leaves the list alone and sends no request.
    openVaccineInjectionForm(this, injection, [self](std::optional<VaccineInjection> saved, bool savedAnother) {
        // Injections saved with "ajouter une autre" show once the form closes.
        if (self && (saved || savedAnother))
            self->reload();
    });
}

// The injection is taken by value so that it outlives both waits: a reload in the meantime deletes
// the row, and with it the copy held by its button.
QCoro::Task<> VaccinationBook::remove(VaccineInjection injection)
{
    QPointer<VaccinationBook> self(this);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Carnet de vaccination");
    texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer l'injection\u00a0? Cette action est irréversible");
    const bool confirmed = co_await askConfirmation(this, texts);
    // The book may have closed while the question was open, so it is tested before anything is
    // sent; a refusal ends here without a message.
    if (!self || !confirmed)
        co_return;
    DeleteVaccineInjectionParams params{injection.id};
    const ApiResult<bool> result = co_await serviceLocator().get<DeleteVaccineInjectionUseCase>().call(params);
    // Tested again, because the second wait can outlast the book as well. The deletion itself has
    // been sent by then.
    if (!self)
        co_return;
    if (result.succeeded) {
        // Loading again also sets the first and last flags anew: after the last row is deleted,
        // the line has to end at the row before it.
        reload();
        co_return;
    }
    // On a failure the rows stay as they are, and the toast gives the server's messages one per
    // line.
    showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la suppression de l'injection"),
              result.messages.join(QLatin1Char('\n')));
}
