/*
 * Shows one patient's record: a column with the identity and the section menu beside the current
 * panel, with a barrier over both while the record loads. PatientRecordState drives it: the page
 * asks it to load the patient, the menu sets its current panel, and its change signal makes the
 * page choose between panels, not found and failure while the panel host builds, shows or drops
 * views by panel serial. On a window narrower than 600 px the same column moves into a drawer. The
 * functions in recordviews look up a panel's view among the live hosts to ask about unsaved typing
 * before it ends.
 */
#include "patients/record/PatientRecordPage.h"

#include "frame/shell/PageFrame.h"
#include "frame/state/RootStates.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/record/PatientRecordHeader.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordPanelRegistry.h"
#include "patients/record/RecordSectionMenu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Takes every click while the record loads, with a turning arc in its centre
// and what is on its way under it.
class LoadingBarrier : public QWidget
{
public:
    explicit LoadingBarrier(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("recordLoadingBarrier"));
        // A tick every 16 ms adds 6 degrees, so a full turn takes 60 ticks, a little under a
        // second.
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 6) % 360;
            update();
        });
    }

protected:
    // The timer runs while the barrier is visible; a hidden one costs no repaints.
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 204));
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x10, 0x7A, 0xCA), 4, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // A square of 44 px centred on the widget, from 22 px left of and above the middle.
        const QRectF arc(width() / 2.0 - 22, height() / 2.0 - 22, 44, 44);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise when positive. The negative
        // start makes the arc turn clockwise: at m_angle 90 it starts at -1440. Its length stays
        // 270 degrees, three quarters of a circle.
        painter.drawArc(arc, -m_angle * 16, 270 * 16);
        // The remote view gives its loading text as the accessible name.
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(16, arc.bottom() + 14, width() - 32, 40), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         accessibleName());
    }
    // The base class would ignore the event and let it go on to the parent; the empty overrides
    // leave it accepted, so clicks stop here.
    void mousePressEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

namespace {

// The hosts alive now, without ownership. Each adds itself in its constructor and removes itself
// in its destructor, so the raw pointers in the list stay valid.
QList<RecordPanelHost *> &liveHosts()
{
    static QList<RecordPanelHost *> hosts;
    return hosts;
}

// Asks whether the view of the panel with this serial may go. Serial 0, or a panel no host has a
// view for, has nothing to lose and gives true. Without a context the question is asked over the
// view itself.
QCoro::Task<bool> mayEndView(QWidget *context, quint64 serial)
{
    if (serial == 0)
        co_return true;
    for (RecordPanelHost *host : liveHosts())
        if (QWidget *view = host->viewOf(serial)) {
            QPointer<QWidget> guard(view);
            // Both answers return straight away, so the loop never goes on over a list of hosts
            // that changed during the wait.
            if (!co_await unsavedtyping::mayDrop(view, context ? context : view))
                co_return false;
            // Only one host shows a given panel.
            co_return true;
        }
    co_return true;
}

} // namespace

namespace recordviews {

QCoro::Task<bool> mayEndConsultation(QWidget *context)
{
    co_return co_await mayEndView(context, RootStates::get<PatientRecordState>().consultationPanel.serial);
}

QCoro::Task<bool> mayLeaveCurrent(QWidget *context)
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const quint64 current = state.currentPanel.serial;
    // The host keeps the views of the home and consultation panels when another panel is shown, so
    // leaving them loses no typing and needs no question.
    if (current == state.homePanel.serial || current == state.consultationPanel.serial)
        co_return true;
    co_return co_await mayEndView(context, current);
}

} // namespace recordviews

RecordPanelHost::~RecordPanelHost()
{
    liveHosts().removeOne(this);
}

RecordPanelHost::RecordPanelHost(QWidget *parent) : QWidget(parent)
{
    // Registered before refresh builds the first view, so every view of this host can be found
    // through the list.
    liveHosts().append(this);
    setObjectName(QStringLiteral("recordPanelHost"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &RecordPanelHost::refresh);
    refresh();
}

QWidget *RecordPanelHost::currentView() const
{
    return m_stack->currentWidget();
}

// Brings the stack in line with the state: makes the current panel's view if it has none, shows
// it, then drops the views of panels that are gone. With an empty current panel the clean-up still
// runs.
void RecordPanelHost::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const RecordPanel &current = state.currentPanel;
    if (!current.isEmpty()) {
        // Looking up a new serial inserts a null pointer. Null therefore means either never built
        // or deleted elsewhere, and both lead to a new view.
        QPointer<QWidget> &view = m_views[current.serial];
        if (!view) {
            // The consultation's view closes the consultation; any other
            // panel closes back to the history, leaving the consultation in place.
            const bool consultation = current.serial == state.consultationPanel.serial;
            // The callback captures one flag, settled when the view is built, and looks the state
            // up again on each call, so it does not depend on the host being alive.
            view = RecordPanelRegistry::build(current, {[consultation] {
                                                  auto &record = RootStates::get<PatientRecordState>();
                                                  if (consultation)
                                                      (void)record.closeConsultation();
                                                  else
                                                      (void)record.showHistory();
                                              }});
            // A panel that gave no view is not added; its null entry is erased below, so the next
            // refresh tries again.
            if (view)
                m_stack->addWidget(view);
        }
        if (view && m_stack->currentWidget() != view)
            m_stack->setCurrentWidget(view);
    }
    // A panel the holder no longer holds is gone for good: its view goes too.
    const QList<quint64> kept = {state.homePanel.serial, state.currentPanel.serial, state.consultationPanel.serial};
    // With home 1, consultation 4 and current 7, all three views stay. Back on the history,
    // current is 1 again: view 7 goes and view 4 keeps its contents.
    for (auto it = m_views.begin(); it != m_views.end();) {
        if (!kept.contains(it.key()) || !it.value()) {
            if (it.value()) {
                m_stack->removeWidget(it.value());
                // Deleted later and not at once, because the change may come from a click inside
                // this very view.
                it.value()->deleteLater();
            }
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch.
            it = m_views.erase(it);
        } else {
            ++it;
        }
    }
}

// The order matters. Loading starts first because the header and the panel host read the state as
// they are built. The task runs at once up to its first wait and goes on after its handle is
// dropped. The page connects its own refresh last, as that touches every widget made here.
PatientRecordPage::PatientRecordPage(int patientId, QWidget *parent) : QWidget(parent), m_patientId(patientId)
{
    setObjectName(QStringLiteral("patientRecordPage"));
    auto &state = RootStates::get<PatientRecordState>();
    // The holder is reset for this patient before anything is drawn, so the
    // first frame never shows the former patient.
    QCoro::Task<> opening = open(patientId);
    (void)opening;

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("recordBody"));
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // There is one column for both layouts: it starts in the body's row, and updateLayout moves it
    // into the drawer and back.
    m_column = new QScrollArea;
    m_column->setObjectName(QStringLiteral("recordColumn"));
    auto *scroll = static_cast<QScrollArea *>(m_column);
    scroll->setFixedWidth(250);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *columnContent = new QWidget;
    columnContent->setObjectName(QStringLiteral("recordColumnContent"));
    columnContent->setStyleSheet(QStringLiteral("#recordColumnContent { background: white; }"));
    auto *columnLayout = new QVBoxLayout(columnContent);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    m_header = new PatientRecordHeader(columnContent);
    columnLayout->addWidget(m_header);
    m_menu = new RecordSectionMenu(
        [this](RecordPanel panel) {
            RootStates::get<PatientRecordState>().setCurrentPanel(std::move(panel));
            // In the narrow layout the menu lies in the drawer, over the panel just chosen, so the
            // drawer closes. m_frame is created further down, hence the check.
            if (!m_wide && m_frame)
                m_frame->closeDrawer();
        },
        columnContent);
    columnLayout->addWidget(m_menu, 1);
    scroll->setWidget(columnContent);
    row->addWidget(m_column);

    // Holds one of three views at a time: the panels, the not-found picture or the load failure;
    // refresh chooses.
    auto *main = new QStackedWidget(m_body);
    m_panels = new RecordPanelHost(main);
    main->addWidget(m_panels);
    m_notFound = new QWidget(main);
    m_notFound->setObjectName(QStringLiteral("patientNotFound"));
    auto *notFound = new QVBoxLayout(m_notFound);
    notFound->addStretch(1);
    m_notFoundImage = new QLabel(m_notFound);
    m_notFoundImage->setAlignment(Qt::AlignCenter);
    notFound->addWidget(m_notFoundImage);
    auto *notFoundText = new QLabel(QStringLiteral("Aucun patient n'a été trouvé"), m_notFound);
    notFoundText->setAlignment(Qt::AlignCenter);
    notFoundText->setStyleSheet(QStringLiteral("font-size: 17px; color: #37474F;"));
    notFound->addWidget(notFoundText);
    notFound->addStretch(1);
    main->addWidget(m_notFound);
    // The details that could not be read: why, and "Réessayer", in place of
    // the record, as the record's other reads say theirs.
    m_failed = new RemoteView(nullptr,
                              {QStringLiteral("Chargement du dossier du patient…"),
                               QStringLiteral("Impossible d'ouvrir le dossier du patient")},
                              main);
    m_failed->setObjectName(QStringLiteral("recordLoadFailure"));
    m_error = m_failed->errorView();
    m_error->setObjectName(QStringLiteral("recordLoadError"));
    connect(m_failed, &RemoteView::retryRequested, this, &PatientRecordPage::retry);
    main->addWidget(m_failed);
    row->addWidget(main, 1);

    // Over the whole record while its details and lists are on their way:
    // the blank record under it is never taken for the patient's, and a
    // failure of the details has its own view in the main area.
    m_overlay = new RemoteView(nullptr,
                               {QStringLiteral("Chargement du dossier du patient…"),
                                QStringLiteral("Impossible d'ouvrir le dossier du patient")},
                               m_body);
    m_overlay->setObjectName(QStringLiteral("recordLoadingOverlay"));
    m_overlay->setPendingView(new LoadingBarrier(m_overlay));
    m_overlay->hide();
    // The overlay belongs to no layout, so the filter makes it follow the body's size.
    m_body->installEventFilter(this);

    m_drawer = new QWidget;
    m_drawer->setObjectName(QStringLiteral("recordDrawer"));
    m_drawer->setAttribute(Qt::WA_StyledBackground);
    m_drawer->setStyleSheet(QStringLiteral("#recordDrawer { background: white; }"));
    auto *drawerLayout = new QVBoxLayout(m_drawer);
    drawerLayout->setContentsMargins(0, 0, 0, 0);

    m_frame = new PageFrame(MessageCatalogue::detailPatient(), m_body, this);
    m_frame->setDrawer(m_drawer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(&state, &StateHolder::changed, this, &PatientRecordPage::refresh);
    refresh();
}

QCoro::Task<> PatientRecordPage::open(int patientId)
{
    // The page may be closed before the load ends; a late error is then dropped instead of being
    // shown on a deleted widget.
    QPointer<PatientRecordPage> self(this);
    std::exception_ptr error;
    try {
        co_await RootStates::get<PatientRecordState>().loadPatient(patientId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && self)
        showToast(self, NotificationVelmorType::error, QStringLiteral("Erreur lors de la récupération du patient"),
                  errorText(error));
}

// Loads the same patient again; what happens next reaches the page through the state's change
// signal.
void PatientRecordPage::retry()
{
    QCoro::Task<> opening = open(m_patientId);
    (void)opening;
}

void PatientRecordPage::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // A load on its way counts as found, so the panels stay under the overlay and the not-found
    // view does not flash up first.
    const bool found = state.patient.id != 0 || state.isLoading();
    // Not found only on the back-end's word; any other failure of the
    // details says what happened and offers to try again.
    const bool failed = !found && state.detailsFailure() == PatientRecordState::DetailsFailure::failed;
    // Adding the host to the stack made the stack its parent, which is what this cast relies on;
    // the host must stay a direct child of it.
    auto *main = static_cast<QStackedWidget *>(m_panels->parentWidget());
    if (failed)
        m_failed->showFailed(state.detailsFailureText());
    else
        m_failed->showLoaded();
    QWidget *shown = m_notFound;
    if (found)
        shown = m_panels;
    else if (failed)
        shown = m_failed;
    main->setCurrentWidget(shown);
    placeNotFoundPicture();
    // The not-found view stands alone; in the drawer the column is always there.
    m_column->setVisible(!m_wide || found);
    if (state.isLoading())
        m_overlay->showLoading();
    else
        m_overlay->showLoaded();
    m_overlay->setVisible(state.isLoading());
    // Each load places the overlay afresh above the other children and allows one new report of
    // missing parts.
    if (state.isLoading()) {
        m_overlay->setGeometry(m_body->rect());
        m_overlay->raise();
        m_reportedError = false;
    }
    // A record that opened only in part says what is missing.
    if (!state.isLoading() && state.patient.id != 0 && !state.errorMessage().isEmpty() && !m_reportedError) {
        // Set before the toast, so further change signals after the same load do not repeat it.
        m_reportedError = true;
        QStringList missing;
        // Lists that failed with the same text are named once: two with one message and a third
        // with another give two lines.
        for (RecordList list : {RecordList::antecedents, RecordList::currentTreatments, RecordList::trackingValues,
                                RecordList::todoTasks})
            if (const auto e = state.listError(list); e && !missing.contains(*e))
                missing << *e;
        showToast(this, NotificationVelmorType::warning, state.errorMessage(), missing.join(QLatin1Char('\n')));
    }
}

PatientRecordPage::~PatientRecordPage() = default;

// Returns the base class's answer, so the body still handles its own resize after the overlay has
// followed it.
bool PatientRecordPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize) {
        m_overlay->setGeometry(m_body->rect());
        m_overlay->raise();
    }
    return QWidget::eventFilter(watched, event);
}

// Before it is shown the page may not be in its final window, whose width decides the layout, so
// the choice is made again here.
void PatientRecordPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateLayout();
}

void PatientRecordPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

// Chooses the layout from the width of the whole window, not of the page: 600 is wide, 599 narrow.
void PatientRecordPage::updateLayout()
{
    const bool wide = window()->width() >= 600;
    // The parent is checked as well as the flag, so the column is moved even when m_wide already
    // has the right value but the column is in the wrong place.
    if (wide != m_wide || (m_column->parentWidget() != m_body && wide) || (m_column->parentWidget() != m_drawer && !wide)) {
        m_wide = wide;
        if (wide) {
            // The drawer is closed before its content is taken out; index 0 then puts the column
            // back to the left of the main area.
            m_frame->closeDrawer();
            static_cast<QHBoxLayout *>(m_body->layout())->insertWidget(0, m_column);
        } else {
            m_drawer->layout()->addWidget(m_column);
        }
        // Changing parent can hide a widget, so it is shown again; refresh follows and hides it
        // when a wide page has no patient to show.
        m_column->show();
        refresh();
    }
    if (m_overlay->isVisible()) {
        m_overlay->setGeometry(m_body->rect());
        m_overlay->raise();
    }
    placeNotFoundPicture();
}

void PatientRecordPage::placeNotFoundPicture()
{
    // The picture is drawn only for a record that is not found, at the height
    // it is shown at: decoded for every record opened, it would cost more
    // than the rest of the page, and the shared pixmap cache would keep it.
    auto *main = static_cast<QStackedWidget *>(m_panels->parentWidget());
    if (main->currentWidget() != m_notFound)
        return;
    // Six tenths of the body's height, but at least 60: a body of 800 gives 480, one of 90 would
    // give 54 and gets 60.
    const int imageHeight = qMax(60, m_body->height() * 6 / 10);
    // Already decoded at this height; resizing only the width costs nothing.
    if (imageHeight == m_notFoundImageHeight)
        return;
    QImageReader reader(QStringLiteral(":/assets/images/appointment.png"));
    const QSize full = reader.size();
    if (!full.isValid() || full.height() <= 0)
        return;
    // The width follows the picture's proportions: 1200 by 800 at height 480 becomes 720 wide.
    // Scaling in the reader avoids keeping a full-size image.
    reader.setScaledSize(QSize(qMax(1, full.width() * imageHeight / full.height()), imageHeight));
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    // Remembered only after a successful read, so a failed one is tried again at the next call.
    m_notFoundImageHeight = imageHeight;
    m_notFoundImage->setPixmap(QPixmap::fromImage(picture));
}
