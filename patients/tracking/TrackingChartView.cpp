/*
 * Reads one measurement's series for a patient and draws the values that are numbers as a curve,
 * in a view that a button opens in a dialog. The constructor starts load(), which ends in a
 * failure that can be retried or in showSeries(), and that shows either the "no value" label or
 * the chart. The points and dates stored there share one index, which is also the x position on
 * the axis; the click handler depends on this.
 */
#include "patients/tracking/TrackingChartView.h"

#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/record/RecordIcons.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/tracking/TrackingRules.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSplineSeries>
#include <QStackedWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Returned by reference so that open() can set it. The pointer turns null by itself when the
// dialog is deleted, so it can't be left dangling.
QPointer<QDialog> &shownChartDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

TrackingChartView::TrackingChartView(int patientId, int definitionId, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackingChartView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Once read, the curve or "no value"; until then, and when it could not
    // be read, what the back-end is doing in its place.
    m_stack = new QStackedWidget;
    m_remote = new RemoteView(m_stack,
                              {QStringLiteral("Chargement de la courbe…"),
                               QStringLiteral("La courbe n'a pas pu être chargée")},
                              this);
    connect(m_remote, &RemoteView::retryRequested, this, [this, patientId, definitionId] {
        // load() sets the flag before its first wait, so a second press during a reload starts
        // nothing.
        if (!m_loading)
            (void)load(patientId, definitionId);
    });
    layout->addWidget(m_remote);
    m_empty = new QLabel(QStringLiteral("Aucune donnée à afficher"), m_stack);
    m_empty->setObjectName(QStringLiteral("chartEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: #616161; font-size: 15px;"));
    m_stack->addWidget(m_empty);
    (void)load(patientId, definitionId);
}

QList<TrackingDataValue> TrackingChartView::plotted(const TrackingDataValues &series)
{
    QList<TrackingDataValue> out;
    for (const TrackingDataValue &v : series)
        if (tracking::readDecimal(v.value))
            out.append(v);
    return out;
}

// The ids are parameters by value and live in the coroutine itself; the view is followed through a
// QPointer, as closing the dialog during the request deletes it.
QCoro::Task<> TrackingChartView::load(int patientId, int definitionId)
{
    QPointer<TrackingChartView> self(this);
    m_loading = true;
    m_remote->showLoading();
    const TrackingChartParams params{patientId, definitionId};
    QCoro::Task<ApiResult<TrackingDataValues>> asking = serviceLocator().get<GetTrackingChartUseCase>().call(params);
    const ApiResult<TrackingDataValues> result = co_await std::move(asking);
    if (!self)
        co_return;
    // Cleared before the outcome is looked at, so that a failed read can be retried.
    m_loading = false;
    if (!result.succeeded || !result.data) {
        // A curve that could not be read is not a measurement without values.
        m_remote->showFailed(result.joinedMessages());
        co_return;
    }
    m_remote->showLoaded();
    showSeries(*result.data);
}

// Appends to m_points and m_dates without clearing them, so it counts on running for one
// successful read only.
void TrackingChartView::showSeries(const TrackingDataValues &series)
{
    const QList<TrackingDataValue> values = plotted(series);
    if (values.isEmpty()) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // The name and unit come from the first plotted value, as the series is of a single
    // definition; its trackingData must be set. A description "Poids" with the unit "kg" gives
    // "Poids (kg)".
    const TrackingDataDefinition &definition = *values.first().trackingData;
    m_seriesName = definition.description + QStringLiteral(" (") + definition.unitLabel() + QLatin1Char(')');
    auto *line = new QSplineSeries;
    line->setName(m_seriesName);
    line->setColor(theme::primary);
    QPen pen = line->pen();
    pen.setWidth(3);
    line->setPen(pen);
    line->setPointLabelsVisible(true);
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    line->setPointLabelsClipping(false);
    double low = 0, high = 0;
    // Each value has its own place on the axis: two values of one day stay two points.
    for (int i = 0; i < values.size(); ++i) {
        // plotted() kept only the values that readDecimal() can read, so the result can be
        // dereferenced without a test.
        const double y = *tracking::readDecimal(values[i].value);
        m_points.append(QPointF(i, y));
        // A value without a date still adds an empty text, which keeps m_dates and m_points at the
        // same length.
        m_dates.append(values[i].createdDate ? formatDate(*values[i].createdDate) : QString());
        line->append(i, y);
        // The first value replaces the initial zeros; otherwise readings of 70 and 72 would give a
        // range that starts at 0.
        low = i == 0 ? y : std::min(low, y);
        high = i == 0 ? y : std::max(high, y);
    }
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Courbe de suivi"));
    QFont titleFont = chart->titleFont();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->addSeries(line);
    auto *x = new QCategoryAxis;
    // Each label sits at its value and not in the middle of an interval, so a date stands right
    // under its point.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The marks are counted by index: three values of one day at places 0, 1 and 2 get none, one
    // and two, so all three labels differ while looking alike.
    for (int i = 0; i < m_dates.size(); ++i)
        // Category labels must differ: a second value of one day gets an invisible mark.
        x->append(m_dates[i] + QString(i > 0 && m_dates[i] == m_dates[i - 1] ? i : 0, QChar(0x200B)), i);
    // Half a step is left free on both sides: three values span -0.5 to 2.5, and a single one -0.5
    // to 0.5, with its point in the centre.
    x->setRange(-0.5, std::max(0.5, values.size() - 0.5));
    QFont dates = x->labelsFont();
    dates.setPixelSize(10);
    x->setLabelsFont(dates);
    x->setLabelsAngle(values.size() > 10 ? -60 : 0);
    chart->addAxis(x, Qt::AlignBottom);
    // An axis can be attached only once both it and the series belong to the chart, hence
    // addSeries(), addAxis(), then attachAxis().
    line->attachAxis(x);
    // The axes' numbers with a decimal comma, as every number on screen.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::French, QLocale::France));
    auto *y = new QValueAxis;
    // A fifth of the spread is added above and below: 70 to 80 becomes 68 to 82. Equal values have
    // no spread, so a tenth of the value serves, with at least 1: 70 alone gives 63 to 77, and 0
    // gives -1 to 1, never an empty range.
    const double margin = high > low ? (high - low) * 0.2 : std::max(1.0, std::abs(high) * 0.1);
    y->setRange(low - margin, high + margin);
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    line->attachAxis(y);
    connect(line, &QSplineSeries::clicked, this, [this](const QPointF &point) {
        // A click can fall anywhere on the curve, so the nearest point is taken: x = 1.4 gives
        // index 1. The clamp keeps the index inside the list, as with 2.6 on three points, which
        // rounds to 3 and becomes 2.
        const int index = std::clamp(int(std::lround(point.x())), 0, int(m_points.size()) - 1);
        QToolTip::showText(QCursor::pos(), m_dates.value(index) + QStringLiteral("\u00a0: ")
                                               + formatDecimalText(QString::number(m_points[index].y())), this);
    });
    // The chart view takes ownership of the chart, which in turn owns its series and axes.
    m_chart = new QChartView(chart, m_stack);
    m_chart->setObjectName(QStringLiteral("trackingChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_stack->addWidget(m_chart);
    m_stack->setCurrentWidget(m_chart);
}

TrackingChartButton::TrackingChartButton(int patientId, int definitionId, int iconSize, QWidget *parent)
    : QToolButton(parent), m_patientId(patientId), m_definitionId(definitionId)
{
    setObjectName(QStringLiteral("trackingChartButton"));
    setIcon(recordicons::icon(recordicons::chart, theme::primary, iconSize));
    setIconSize(QSize(iconSize, iconSize));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Afficher le graphique des données de suivi"));
    connect(this, &QToolButton::clicked, this, &TrackingChartButton::open);
}

QDialog *TrackingChartButton::openDialog()
{
    return shownChartDialog();
}

// Each call builds a new dialog with its own view, so the series is read afresh at each opening.
void TrackingChartButton::open()
{
    QWidget *top = window();
    auto *dialog = new QDialog(top);
    dialog->setObjectName(QStringLiteral("trackingChartDialog"));
    dialog->setWindowTitle(QStringLiteral("DONNÉES DE SUIVIS"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setStyleSheet(QStringLiteral("#trackingChartDialog { background: white; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 16, 20, 12);
    auto *title = new QLabel(QStringLiteral("DONNÉES DE SUIVIS"), dialog);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700; color: rgba(0,0,0,222);"));
    layout->addWidget(title);
    auto *chart = new TrackingChartView(m_patientId, m_definitionId, dialog);
    // Half the window, but not below 360 by 260: a window of 1200 by 800 gives 600 by 400, and one
    // of 600 by 400 gives 360 by 260.
    const QSize half = top ? QSize(std::max(360, top->width() / 2), std::max(260, top->height() / 2)) : QSize(480, 320);
    chart->setMinimumSize(half);
    layout->addWidget(chart, 1);
    auto *close = new QPushButton(QStringLiteral("FERMER"), dialog);
    close->setObjectName(QStringLiteral("closeChartButton"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { color: #107ACA; font-weight: 600; padding: 8px 16px; }"));
    // accept() also deletes the dialog, because of WA_DeleteOnClose, and the chart view goes with
    // it.
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    shownChartDialog() = dialog;
    // Returns at once and blocks only the parent window, so the event loop goes on and the curve
    // can load while the dialog is up.
    dialog->open();
}
