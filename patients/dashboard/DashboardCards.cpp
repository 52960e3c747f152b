/*
 * Builds the dashboard's four white cards from data that is already loaded. Each card fills its
 * layout once, in its constructor, so other data means new cards. Texts come from one helper that
 * makes wrapped labels with remembered heights, and the base class paints the rounded background
 * beneath them. Control comes back through the schedule: a click brings an entry index, which the
 * appointments card looks up in its own list to find the patient to open.
 */
#include "patients/dashboard/DashboardCards.h"

#include "frame/core/Clock.h"
#include "frame/routing/Router.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/ScheduleView.h"
#include "frame/ui/display/InfoMessage.h"
#include "frame/ui/display/LottieView.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A wrapped text whose height at a width is laid out once: while the
// dashboard first settles its layouts ask each text the same question many
// times, and each answer lays the whole text out again. The dashboard sets
// its texts once, when it builds them; what else changes a text's height
// (font, style, margins) forgets the answers.
class DashboardText : public QLabel
{
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        for (const auto &[known, height] : m_heights)
            if (known == width)
                return height;
        const int height = QLabel::heightForWidth(width);
        // At most four widths are kept, the oldest leaving first: with 200, 210, 220 and 230 held,
        // a question about 240 drops 200 and puts 240 at the end.
        if (m_heights.size() == 4)
            m_heights.removeFirst();
        m_heights.append({width, height});
        return height;
    }

protected:
    bool event(QEvent *event) override
    {
        // The answers are forgotten before QLabel handles the event, so a height asked for during
        // that handling is not taken from the old list.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
            m_heights.clear();
            break;
        default:
            break;
        }
        return QLabel::event(event);
    }

private:
    // Pairs of width and height, oldest first. They are mutable because layouts ask through the
    // const heightForWidth(). The text is not part of the key, so an answer holds only while the
    // text stays the same.
    mutable QList<QPair<int, int>> m_heights;
};

QLabel *dashboardText(const QString &text, int pixelSize, bool bold, QWidget *parent, const QColor &color = theme::textPrimary)
{
    auto *label = new DashboardText(text, parent);
    // Names and notes come from the server. Without this QLabel would guess the format, and a note
    // holding "<b>" would lose those characters instead of showing them.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A list line: its title over its subtitle.
QWidget *dashboardListLine(const QString &title, const QString &subtitle, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("dashboardListLine"));
    auto *layout = new QVBoxLayout(line);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(2);
    QLabel *top = dashboardText(title, 15, false, line);
    top->setObjectName(QStringLiteral("listLineTitle"));
    QLabel *bottom = dashboardText(subtitle, 13, false, line, theme::textSecondary);
    // The appointments card finds its count label by this name, so the two places must change
    // together.
    bottom->setObjectName(QStringLiteral("listLineSubtitle"));
    layout->addWidget(top);
    layout->addWidget(bottom);
    return line;
}

// The share of a part in a total, 0 when there is no usable total: 250 of 1000 gives 0.25, 250 of
// 0 gives 0. The result is not clamped, so a part larger than the total gives more than 1.
double ratioOf(double part, double total)
{
    // Written as a negation so that a NaN total, for which every comparison is false, is turned
    // away along with zero and negative ones.
    if (!(total > 0) || !std::isfinite(part))
        return 0;
    return part / total;
}

} // namespace

DashboardCard::DashboardCard(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void DashboardCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::divider, 1));
    p.setBrush(Qt::white);
    // A pen 1 px wide is centred on its path. Moving the path in by half a pixel keeps the whole
    // border inside the card: at a width of 100 it runs from 0.5 to 99.5 and covers the first and
    // last pixel columns.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// The list is moved into m_source before the body runs, so the body must read m_source and not the
// parameter.
DashboardAppointmentsCard::DashboardAppointmentsCard(QList<DashboardAppointment> appointments, QWidget *parent)
    : DashboardCard(parent), m_source(std::move(appointments))
{
    setObjectName(QStringLiteral("dashboardAppointmentsCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->setSpacing(8);
    QLabel *title = dashboardText(MessageCatalogue::yourAppointments(), 16, true, this);
    title->setObjectName(QStringLiteral("appointmentsTitle"));
    layout->addWidget(title);

    m_schedule = new ScheduleView(this);
    m_schedule->setObjectName(QStringLiteral("dashboardSchedule"));
    m_schedule->setHeaders({QStringLiteral("MMMM yyyy"), QStringLiteral("ddd")});
    m_schedule->setEmptyText(QStringLiteral("Aucun rendez-vous à venir."));
    m_schedule->setMinimumHeight(360);
    QList<ScheduleEntry> entries;
    entries.reserve(m_source.count());
    // Entries are added in the order of m_source, with none skipped. An entry's index is therefore
    // also its index in m_source, which tapped() depends on.
    for (int i = 0; i < m_source.count(); ++i) {
        ScheduleEntry e;
        e.start = m_source.startTime(i);
        e.end = m_source.endTime(i);
        e.title = m_source.subject(i);
        e.subtitle = m_source.appointment(i).patientFullName;
        e.allDay = m_source.isAllDay(i);
        e.color = m_source.color(i);
        entries.append(e);
    }
    m_schedule->setEntries(std::move(entries));
    m_schedule->openOn(appClock().today());
    connect(m_schedule, &ScheduleView::entryClicked, this, &DashboardAppointmentsCard::tapped);
    // The schedule alone stretches, so spare height goes to it and not to the title or the count.
    layout->addWidget(m_schedule, 1);

    auto *line = dashboardListLine(MessageCatalogue::yourAppointments(),
                                   MessageCatalogue::numberOfAppointments(m_source.count()), this);
    // Looked up by object name inside the line just made; if the name differed, m_count would be
    // null.
    m_count = line->findChild<QLabel *>(QStringLiteral("listLineSubtitle"));
    layout->addWidget(line);
}

void DashboardAppointmentsCard::tapped(int index)
{
    // Checked first because the accessors of m_source index the list directly, without a test of
    // their own.
    if (index < 0 || index >= m_source.count())
        return;
    const int patientId = m_source.appointment(index).patientId;
    // A meeting of the team has no patient to open.
    if (patientId <= 0)
        return;
    goToPath(this, QStringLiteral("/patient/%1/details").arg(patientId));
}

// Paid comes first and due second, and the constructor picks colours by that order. With 750 paid
// and 250 remaining of 1000 the ratios are 0.75 and 0.25. The due share uses the remaining amount
// as received, not the total minus the paid part, so the two need not add up to 1.
QList<IncomeSlice> DashboardIncomeCard::slicesOf(const DashboardInvoiceSummary &invoice)
{
    return {
        {MessageCatalogue::paid(), ratioOf(invoice.totalPaidAmount, invoice.totalAmount),
         formatDirhams(invoice.totalPaidAmount)},
        {MessageCatalogue::due(), ratioOf(invoice.totalRemainingAmount, invoice.totalAmount),
         formatDirhams(invoice.totalRemainingAmount)},
    };
}

DashboardIncomeCard::DashboardIncomeCard(const DashboardInvoiceSummary &invoice, QWidget *parent)
    : DashboardCard(parent), m_slices(slicesOf(invoice))
{
    setObjectName(QStringLiteral("dashboardIncomeCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *chart = new QChart;
    chart->setTitle(MessageCatalogue::monthlyIncome());
    QFont titleFont = chart->titleFont();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    m_series = new QPieSeries;
    m_series->setHoleSize(0.55);
    m_series->setPieSize(0.8);
    // One colour for each slice, by index: green for paid, orange for due. A slice added in
    // slicesOf() needs a colour here too, or the loop reads past the array.
    const QColor colours[] = {QColor(0x43, 0xA0, 0x47), QColor(0xFB, 0x8C, 0x00)};
    // The same test as in ratioOf(), so an empty month is exactly one whose two ratios were forced
    // to 0.
    const bool empty = !(invoice.totalAmount > 0);
    for (int i = 0; i < m_slices.size(); ++i) {
        QPieSlice *slice = m_series->append(m_slices[i].dataLabel, m_slices[i].ratio);
        slice->setColor(colours[i]);
        slice->setBorderColor(Qt::white);
        // A slice of 0 has no visible arc, so its amount would float beside the ring with nothing
        // to point at.
        slice->setLabelVisible(!empty && m_slices[i].ratio > 0);
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    // The two real slices stay in the series with value 0, so a single slice of value 1 fills the
    // circle. It is added last, which puts its legend marker after theirs.
    if (empty) {
        // Nothing invoiced yet this month: a grey ring, no division by zero.
        QPieSlice *ring = m_series->append(QString(), 1);
        ring->setColor(QColor(0xE0, 0xE0, 0xE0));
        ring->setBorderColor(QColor(0xE0, 0xE0, 0xE0));
    }
    // The chart takes ownership of the series here. This must precede the call to markers(), as
    // the legend has markers only for series that are in its chart.
    chart->addSeries(m_series);
    // The legend names the slices; each slice shows its amount.
    const QList<QLegendMarker *> markers = chart->legend()->markers(m_series);
    // Markers follow the order of the slices. In an empty month the slices show no amounts, so the
    // legend carries them after the names, and the third marker, that of the grey ring, is hidden.
    for (int i = 0; i < markers.size(); ++i) {
        if (i < m_slices.size())
            markers[i]->setLabel(empty ? m_slices[i].label + QStringLiteral("\u00a0: ") + m_slices[i].dataLabel
                                       : m_slices[i].label);
        else
            markers[i]->setVisible(false);
    }
    // The view takes ownership of the chart, which was made without a parent.
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("incomeChart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setMinimumHeight(300);
    m_view->setStyleSheet(QStringLiteral("background: transparent;"));
    layout->addWidget(m_view);
}

// Reads the labels back from the live legend and skips hidden markers, so the grey ring of an
// empty month adds no entry.
QStringList DashboardIncomeCard::legendLabels() const
{
    QStringList labels;
    for (QLegendMarker *marker : m_view->chart()->legend()->markers(m_series))
        if (marker->isVisible())
            labels << marker->label();
    return labels;
}

DashboardTodoCard::DashboardTodoCard(const QList<DashboardTodoTask> &tasks, QWidget *parent) : DashboardCard(parent)
{
    setObjectName(QStringLiteral("dashboardTodoCard"));
    // The height does not depend on the number of tasks; a long list scrolls inside the card.
    setFixedHeight(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 8, 8);
    layout->setSpacing(4);
    QLabel *title = dashboardText(MessageCatalogue::todoTask(), 16, true, this);
    title->setObjectName(QStringLiteral("todoTitle"));
    layout->addWidget(title);
    // With no tasks the message takes the place of the list, and the constructor ends before any
    // scroll area is made.
    if (tasks.isEmpty()) {
        auto *info = new InfoMessage(QStringLiteral("Aucune tâche à faire"), QStringLiteral("Vous êtes à jour"), this);
        layout->addWidget(info, 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the viewport, so long notes wrap. That is why no horizontal
    // bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("todoList"));
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // In place before its lines are made, so that they are not moved again.
    scroll->setWidget(list);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 8, 0);
    rows->setSpacing(0);
    for (const DashboardTodoTask &task : tasks)
        rows->addWidget(dashboardListLine(task.patientFullName, task.notes, list));
    // Takes up the spare height, so that a few lines stay together at the top instead of spreading
    // out.
    rows->addStretch(1);
    layout->addWidget(scroll, 1);
}

// Takes no data: the title, animation and text are the same each time the card is made.
DashboardWaitingRoomCard::DashboardWaitingRoomCard(QWidget *parent) : DashboardCard(parent)
{
    setObjectName(QStringLiteral("dashboardWaitingRoomCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    QLabel *title = dashboardText(MessageCatalogue::waitingRoom(), 20, true, this);
    title->setObjectName(QStringLiteral("waitingRoomTitle"));
    layout->addWidget(title);
    auto *animation = new LottieView(QStringLiteral(":/assets/lotties/empty_card.json"), this);
    animation->setObjectName(QStringLiteral("waitingRoomAnimation"));
    animation->setFixedSize(180, 180);
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    QLabel *text = dashboardText(MessageCatalogue::WaitingRoomIsEmpty(), 15, false, this, theme::textSecondary);
    text->setObjectName(QStringLiteral("waitingRoomText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
}
