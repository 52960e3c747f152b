/*
 * Draws a patient's notes as rows and lets the user add or delete one, with the shared record
 * state as the source of what is listed. Each change the state signals runs refresh(), which
 * brings the rows in line with the state's list. add() and remove() are coroutines that send their
 * request through that state and hold a flag while it is under way; refresh() reads the same flags
 * to enable or disable the buttons. After each wait they check that the card still exists before
 * touching its members.
 */
#include "patients/record/TodoTasksCard.h"
#include "frame/ui/Accessibility.h"

#include "frame/state/RootStates.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/TodoTaskUseCases.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/record/RecordIcons.h"
#include "patients/record/RecordSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

TodoTasksCard::TodoTasksCard(int patientId, QWidget *parent) : QWidget(parent), m_patientId(patientId)
{
    setObjectName(QStringLiteral("todoTasksCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#todoTasksCard { background: white; border: 1px solid #E0E0E0; border-radius: 10px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 6, 8);
    layout->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Remarques"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The notes on their way say so, and a failed list says it failed with
    // "Réessayer": neither passes for a patient without any note.
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("todoNotes"));
    m_rows = new QVBoxLayout(host);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // The notes take what the column leaves them; a long one, or many, scroll
    // there rather than run off the card.
    auto *scroll = new contentfit::ContentScrollArea(nullptr, 120);
    scroll->setObjectName(QStringLiteral("todoNotesScroll"));
    scroll->setStyleSheet(QStringLiteral("#todoNotesScroll, #todoNotesScroll > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(host);
    m_remote = new RemoteView(scroll, {QStringLiteral("Chargement des remarques…"),
                                     QStringLiteral("Les remarques n'ont pas pu être chargées")},
                              this);
    layout->addWidget(m_remote);
    // The returned task is dropped: the coroutine starts at once and runs on by itself to its end.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)retry(); });

    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("todoInput"));
    m_input->setPlaceholderText(QStringLiteral("Nouvelle tâche…"));
    m_input->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #BDBDBD; padding: 4px 2px;"
                                          " background: transparent; } QLineEdit:focus { border-bottom: 2px solid #107ACA; }"));
    line->addWidget(m_input, 1);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("todoAddButton"));
    m_add->setToolTip(QStringLiteral("Ajouter"));
    m_add->setIcon(recordicons::icon(recordicons::add, QColor(0x10, 0x7A, 0xCA), 20));
    m_add->setIconSize(QSize(20, 20));
    m_add->setAutoRaise(true);
    m_add->setCursor(Qt::PointingHandCursor);
    line->addWidget(m_add);
    layout->addLayout(line);

    connect(m_add, &QToolButton::clicked, this, [this] { add(); });
    connect(m_input, &QLineEdit::returnPressed, this, [this] { add(); });
    // With the card as receiver, the connection ends with the card, so a later change of the state
    // can't reach a deleted one.
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &TodoTasksCard::refresh);
    // The signal tells only of later changes; this call shows what the state already holds. It
    // uses m_remote, m_rows and m_add, so it must come after they are made.
    refresh();
    // A task typed and not yet added is typing like any form's.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("la nouvelle tâche");
    typing.save = [this] { return addTyped(); };
    unsavedtyping::declare(this, std::move(typing));
}

// add() returns no result, so success is read from the input, which add() clears only once the
// note is created. The answer is false when the creation failed, when another was already in
// flight, or when the text was changed during the wait and so is still to be saved.
QCoro::Task<bool> TodoTasksCard::addTyped()
{
    QPointer<TodoTasksCard> self(this);
    co_await add();
    // Added, its text has left the input.
    co_return self && m_input->text().isEmpty();
}

QList<QToolButton *> TodoTasksCard::deleteButtons() const
{
    return findChildren<QToolButton *>(QStringLiteral("todoDeleteButton"));
}

// Reads the labels rather than the state, so it gives what is on screen. Rows are added and
// removed only at the end, which keeps the children in the order shown.
QStringList TodoTasksCard::notes() const
{
    QStringList out;
    for (QLabel *label : findChildren<QLabel *>(QStringLiteral("todoNote")))
        out << label->text();
    return out;
}

// Rows are matched to tasks by position, not by id. With rows A, B, C and B deleted, the list is
// A, C: the last row goes, the first keeps A, and the second takes C's text and id.
void TodoTasksCard::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    const bool shown = showRecordListState(m_remote, RecordList::todoTasks, m_retrying);
    m_add->setEnabled(!m_saving);
    // The rows stay and take the notes in place: the record notifies at every
    // change of any of its parts, and most change nothing here.
    const TodoTasks none;
    // While the list is not to be shown, an empty one stands in for it and the loop below removes
    // every row.
    const TodoTasks &tasks = shown ? state.todoTasks : none;
    while (m_rowWidgets.size() > tasks.size())
        delete m_rowWidgets.takeLast();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        // There are no more rows than tasks here, so one new row at the end is enough to make
        // index i valid.
        if (i == m_rowWidgets.size())
            m_rowWidgets.append(makeRow());
        QWidget *row = m_rowWidgets[i];
        auto *note = row->findChild<QLabel *>(QStringLiteral("todoNote"));
        if (note->text() != tasks[i].notes)
            note->setText(tasks[i].notes);
        auto *bin = row->findChild<QToolButton *>(QStringLiteral("todoDeleteButton"));
        // The id travels with the button because a row can pass from one task to another; text, id
        // and row name must change together, or a click would delete another note than the one
        // shown.
        bin->setProperty("taskId", tasks[i].id);
        accessibility::setRow(bin, tasks[i].notes);
        // The state can notify in the middle of a deletion; reading the flag here keeps the bins
        // disabled through that refresh, those of new rows included.
        bin->setEnabled(!m_deleting);
    }
}

QCoro::Task<> TodoTasksCard::retry()
{
    // The flag goes by address because refresh() reads the same m_retrying when it chooses what
    // the remote view shows.
    co_await reloadRecordList(this, &m_retrying, [this] { refresh(); },
                              [] { return RootStates::get<PatientRecordState>().loadTodoTasks(); });
}

// Builds an empty row at the bottom of the list. Text, task id and enabled state are left to
// refresh(), which must fill the row before it is used.
QWidget *TodoTasksCard::makeRow()
{
    auto *row = new QWidget(m_rows->parentWidget());
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *note = new QLabel(row);
    note->setObjectName(QStringLiteral("todoNote"));
    // A note is shown as it was typed: left to detect the format, the label could take a text such
    // as "<b>x</b>" for markup.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("font-size: 12px;"));
    line->addWidget(note, 1);
    auto *bin = new QToolButton(row);
    bin->setObjectName(QStringLiteral("todoDeleteButton"));
    bin->setToolTip(QStringLiteral("Supprimer"));
    bin->setIcon(recordicons::icon(recordicons::remove, QColor(0x9E, 0x9E, 0x9E), 16));
    bin->setIconSize(QSize(16, 16));
    bin->setAutoRaise(true);
    bin->setCursor(Qt::PointingHandCursor);
    // The row may show another note by the time it is clicked: the bin reads its note then.
    connect(bin, &QToolButton::clicked, this, [this, bin] { remove(bin->property("taskId").toInt()); });
    line->addWidget(bin, 0, Qt::AlignTop);
    m_rows->addWidget(row);
    return row;
}

// Reached from the button, the Return key and addTyped(). The code runs without a break up to the
// first co_await, so m_saving is set before another press can be handled. On failure the text
// stays in the input, ready to be sent again.
QCoro::Task<> TodoTasksCard::add()
{
    // One creation at a time: a second press while one is in flight does nothing.
    if (m_saving || m_input->text().isEmpty())
        co_return;
    // The coroutine can outlive the card, for instance when the record is closed during the
    // request; this pointer then turns null.
    QPointer<TodoTasksCard> self(this);
    try {
        const QString typed = m_input->text();
        m_saving = true;
        m_add->setEnabled(false);
        CreateTodoTaskRequest request;
        request.patientId = m_patientId;
        request.notes = typed;
        const ApiResult<> result = co_await RootStates::get<PatientRecordState>().addTodoTask(request);
        if (!self)
            co_return;
        m_saving = false;
        m_add->setEnabled(true);
        if (result.succeeded) {
            // Only the text that was sent goes; anything typed since stays.
            if (m_input->text() == typed)
                m_input->clear();
            refresh();
        } else {
            // Without an answer the note may or may not exist, so the title speaks of an uncertain
            // outcome and not of a failure.
            showToast(self, NotificationVelmorType::error,
                      result.unanswered ? CreateTodoTaskUseCase::wording().uncertainTitle
                                        : QStringLiteral("Impossible d'ajouter la tâche."),
                      result.messages.join(QLatin1Char('\n')));
        }
    } catch (...) {
        // An exception must release the flag too, or the card would refuse each later creation.
        if (self) {
            m_saving = false;
            m_add->setEnabled(true);
        }
    }
}

// The id is taken by value at the click, so the deletion keeps its target even if the row shows
// another note while the confirmation is open.
QCoro::Task<> TodoTasksCard::remove(int id)
{
    if (m_deleting)
        co_return;
    QPointer<TodoTasksCard> self(this);
    try {
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Supprimer la tâche");
        texts.text = QStringLiteral("Voulez-vous vraiment supprimer cette tâche\u00a0?");
        const bool confirmed = co_await askConfirmation(this, texts);
        if (!self || !confirmed)
            co_return;
        m_deleting = true;
        // Setting the flag doesn't redraw anything, so the bins are disabled by hand until the
        // next refresh().
        for (QToolButton *bin : deleteButtons())
            bin->setEnabled(false);
        const ApiResult<> result = co_await RootStates::get<PatientRecordState>().deleteTodoTask(id);
        if (!self)
            co_return;
        // The flag is cleared first because refresh() enables the bins from it.
        m_deleting = false;
        refresh();
        if (!result.succeeded)
            showToast(self, NotificationVelmorType::error, QStringLiteral("Impossible de supprimer la tâche."),
                      result.messages.join(QLatin1Char('\n')));
    } catch (...) {
        if (self) {
            m_deleting = false;
            refresh();
        }
    }
}
