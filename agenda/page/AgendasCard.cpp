/*
 * Loads one practitioner's appointment types and lists them as ticked check lines. The card's
 * constructor builds the views and starts load(), which moves the phase from Loading to Failed,
 * Empty or Loaded and shows the matching content. Loading and failure are shown by the RemoteView,
 * whose retry signal runs load() again for the same user. An empty answer and the checklist both
 * belong to the loaded content, where they start hidden until load() shows one of them.
 */
#include "agenda/page/AgendasCard.h"

#include "agenda/AppointmentRemoteDataSource.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/theme/Contrast.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/UnsavedTyping.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A check box whose mark takes the type's colour.
QCheckBox *typeCheck(const AppointmentType &type, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    // checks() finds the boxes by this name, so the two must stay the same.
    box->setObjectName(QStringLiteral("typeCheck"));
    box->setChecked(true);
    const QColor c = appointmentTypeColor(type);
    // The mark is white on a dark colour, dark on a bright one.
    const bool darkMark = theme::textOn(c) != QColor(Qt::white);
    // Both places marked %1 take the type's colour, the border and the ticked background; %2 takes
    // the image that contrasts with it.
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px;"
                                      " border: 2px solid %1; background: white; }"
                                      "QCheckBox::indicator:checked { background: %1; image: url(%2); }")
                           .arg(c.name(), darkMark ? QStringLiteral(":/controls/check-dark.svg")
                                                   : QStringLiteral(":/controls/check.svg")));
    return box;
}

} // namespace

AppointmentTypeChecklist::AppointmentTypeChecklist(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appointmentTypeChecklist"));
    // A filter: the types ticked are shown at once.
    unsavedtyping::declareApplied(this);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
}

void AppointmentTypeChecklist::setTypes(const AppointmentTypes &types)
{
    m_types = types;
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted.
    // Deleting a row takes its check box and labels with it, and doing so at once keeps checks()
    // from finding old boxes beside the new ones. The loop ends when takeAt() returns null on the
    // empty layout.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AppointmentType &type : types) {
        auto *row = new QWidget(this);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        QCheckBox *check = typeCheck(type, row);
        // The box has no text of its own; without this a screen reader could not tell which type
        // it stands for.
        check->setAccessibleName(type.name);
        line->addWidget(check, 0, Qt::AlignTop);
        // Created without a parent; addLayout() below gives it to the line, which then owns it.
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *name = new QLabel(type.name, row);
        // Plain text keeps a name containing markup characters from being rendered as rich text.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("font-size: 13px; color: rgba(0,0,0,0.87);"));
        auto *length = new QLabel(QString::number(type.duration) + QStringLiteral(" minutes"), row);
        length->setStyleSheet(QStringLiteral("font-size: 11px; color: #757575;"));
        texts->addWidget(name);
        texts->addWidget(length);
        line->addLayout(texts, 1);
        m_rows->addWidget(row);
    }
}

QList<bool> AppointmentTypeChecklist::checks() const
{
    QList<bool> marks;
    // The search is recursive, which it needs to be: each box is a child of its row, not of the
    // checklist itself. The marks are meant to be read beside types(), one per type.
    for (QCheckBox *box : findChildren<QCheckBox *>(QStringLiteral("typeCheck")))
        marks.append(box->isChecked());
    return marks;
}

AgendasCard::AgendasCard(qint64 userId, QWidget *parent) : QFrame(parent), m_userId(userId)
{
    setObjectName(QStringLiteral("agendasCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#agendasCard { background: white; border: 1px solid #E3EAF0; border-radius: 10px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("Agendas"), this);
    title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: rgba(0,0,0,0.87);"));
    layout->addWidget(title);
    // Holds the message and the checklist, so that the RemoteView can swap them as one for its
    // loading and failure displays.
    auto *loaded = new QWidget;
    auto *loadedLayout = new QVBoxLayout(loaded);
    loadedLayout->setContentsMargins(0, 0, 0, 0);
    loadedLayout->setSpacing(8);
    m_message = new QLabel(loaded);
    m_message->setObjectName(QStringLiteral("agendasMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();
    loadedLayout->addWidget(m_message);
    m_checklist = new AppointmentTypeChecklist(loaded);
    m_checklist->hide();
    loadedLayout->addWidget(m_checklist);
    m_remote = new RemoteView(loaded,
                              {QStringLiteral("Chargement des agendas…"),
                               QStringLiteral("Les agendas n'ont pas pu être chargés")},
                              this);
    // The task is dropped on purpose: load() reports through the widgets and the phase, not
    // through a result.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)load(m_userId); });
    layout->addWidget(m_remote);
    // Has to come last, since load() uses m_remote before its first suspension. The constructor
    // does not wait for the answer.
    load(userId);
}

QCoro::Task<> AgendasCard::load(qint64 userId)
{
    // The card may be destroyed while the request is on its way. This guard lives in the coroutine
    // and not in the card, so it can still be asked afterwards.
    QPointer<AgendasCard> self(this);
    m_phase = Phase::Loading;
    m_remote->showLoading();
    // Held by the coroutine, so the source lives as long as the request that uses it.
    auto source = std::make_shared<AppointmentRemoteDataSource>();
    const ApiResult<AppointmentTypes> result = co_await source->getAppointmentTypes(userId);
    // Nothing of the card may be touched after the wait before this check.
    if (!self)
        co_return;
    if (!result.succeeded) {
        // A failed request is not an empty agenda: say what went wrong.
        m_phase = Phase::Failed;
        m_remote->showFailed(QStringLiteral("Erreur\u00a0: ") + result.joinedMessages());
        co_return;
    }
    // Also needed for an empty answer, because the message label sits inside the loaded content.
    m_remote->showLoaded();
    // A success without data is treated like a success with an empty list.
    if (!result.data || result.data->isEmpty()) {
        m_phase = Phase::Empty;
        m_message->setText(QStringLiteral("Aucun agenda disponible"));
        m_message->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
        m_message->show();
        co_return;
    }
    m_phase = Phase::Loaded;
    m_checklist->setTypes(*result.data);
    m_checklist->show();
}
