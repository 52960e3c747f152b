/*
 * Shows one antecedent as a clickable row and starts its two actions, editing and deletion. The
 * row is built once from the copy held in m_params and does not redraw itself after a save: new
 * values go out through onUpdated, and a removal through onDelete. A left click opens the dialog
 * on a further copy, while the delete button starts a coroutine that confirms, calls the use case,
 * then either shows a toast or tells the list. That coroutine holds no pointer to the tile, only
 * the id, the window and the callback.
 */
#include "patients/antecedents/AntecedentTile.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/Formats.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/Toast.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/antecedents/AntecedentUseCases.h"
#include "patients/antecedents/SeverityIcon.h"
#include "patients/record/RecordIcons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The deletion outlives the tile that asked for it: a list rebuilt meanwhile
// (another deletion, a reload) must not lose its outcome.
QCoro::Task<> deleteAntecedentById(int id, QPointer<QWidget> context, std::function<void(int)> onDelete)
{
    // The tile drops the task this returns, so an exception leaving the coroutine would reach no
    // caller; the outer catch ends it here.
    try {
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Suppression de la pathologie");
        texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer cette pathologie\u00a0?");
        const bool confirmed = co_await askConfirmation(context, texts);
        if (!confirmed)
            co_return;
        QStringList failure;
        bool succeeded = false;
        // A refusal and an exception both end up in `succeeded` and `failure`, so one toast below
        // serves the two cases.
        try {
            DeleteMedicalComponentParams params{id};
            const ApiResult<bool> result = co_await serviceLocator().get<DeleteMedicalComponentUseCase>().call(params);
            succeeded = result.succeeded;
            failure = result.messages;
        } catch (...) {
            failure = QStringList{errorText(std::current_exception())};
        }
        if (!succeeded) {
            // The window may have been closed during the waits above. The QPointer is then null
            // and the failure is not shown.
            if (context)
                showToast(context, NotificationVelmorType::error,
                          QStringLiteral("Erreur lors de la suppression d'élément médical"),
                          failure.join(QLatin1Char('\n')));
            co_return;
        }
        // Reached only after a successful deletion. The callback is a by-value parameter kept in
        // the coroutine's frame, so it can still be called once the tile is destroyed.
        if (onDelete)
            onDelete(id);
    } catch (...) {
    }
}

// The label lets the mouse through, so that a click on the text reaches the tile. Plain text keeps
// a note holding "<b>" displayed as it was typed.
QLabel *tileLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// The start is tested first, so an end date alone gives an empty text. Each part begins with its
// own space, which separates the two when both are present.
QString antecedentDatesText(const MedicalComponent &antecedent)
{
    if (!antecedent.startDate)
        return {};
    QString text = QStringLiteral(" Début\u00a0: ") + formatDate(*antecedent.startDate);
    if (antecedent.endDate)
        text += QStringLiteral(" Fin\u00a0: ") + formatDate(*antecedent.endDate);
    return text;
}

// The body must read m_params and not `params`, which has been moved from by then.
AntecedentTile::AntecedentTile(Params params, QWidget *parent) : QFrame(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("antecedentTile"));
    setProperty("antecedentId", m_params.antecedent.id);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#antecedentTile { background: transparent; border-radius: 8px; }"
                                 "#antecedentTile:hover { background: #F0F6FC; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 4, 8);
    row->setSpacing(12);
    auto *icon = new SeverityIcon(m_params.antecedent.severity, 24, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    const QString name = m_params.antecedent.description + QLatin1Char(' ') + m_params.antecedent.codeCIM;
    // At most three lines, the rest cut with "…" and the whole title as its
    // tooltip; it takes the pointer for that tooltip and leaves the clicks
    // to the tile.
    auto *title = new ElidedLabel(name, this);
    title->setObjectName(QStringLiteral("antecedentTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    title->setFont(bold);
    title->setMaximumLines(3);
    // Ignored keeps a long title from imposing its width on the tile; the stretch of 1 then gives
    // it the room left beside the dates.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleRow->addWidget(title, 1);
    QLabel *dates = tileLabel(antecedentDatesText(m_params.antecedent), this);
    dates->setObjectName(QStringLiteral("antecedentDates"));
    dates->setWordWrap(false);
    dates->setStyleSheet(QStringLiteral("color: #455A64; font-size: 12px;"));
    titleRow->addWidget(dates, 0, Qt::AlignTop);
    texts->addLayout(titleRow);
    QLabel *note = tileLabel(m_params.antecedent.note, this);
    note->setObjectName(QStringLiteral("antecedentNote"));
    note->setStyleSheet(QStringLiteral("color: #616161; font-size: 13px;"));
    // A hidden widget takes no space in the layout, so a tile without a note stays shorter.
    note->setVisible(!m_params.antecedent.note.isEmpty());
    texts->addWidget(note);
    row->addLayout(texts, 1);

    m_delete = new QToolButton(this);
    m_delete->setObjectName(QStringLiteral("deleteAntecedentButton"));
    m_delete->setToolTip(QStringLiteral("Supprimer"));
    m_delete->setIcon(recordicons::icon(recordicons::remove, QColor(0xC6, 0x28, 0x28), 20));
    m_delete->setIconSize(QSize(20, 20));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    connect(m_delete, &QToolButton::clicked, this, &AntecedentTile::askToDelete);
    // Only a carer may delete one; the back-end refuses a secretary.
    m_delete->setVisible(!signedInAsSecretary());
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
}

void AntecedentTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the tile: pressing and then dragging out before letting go
    // cancels the click. The delete button handles its own left clicks, so they do not open the
    // editor.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openEditor();
}

// Saving leaves the tile's own copy as it was, so whoever set onUpdated has to refresh what is
// displayed.
void AntecedentTile::openEditor()
{
    AntecedentDialogParams params;
    params.antecedent = m_params.antecedent;
    params.title = m_params.antecedent.description;
    params.updateFailureTitle = QStringLiteral("Erreur lors de la modification d'élément médical");
    params.onUpdated = m_params.onUpdated;
    AntecedentDialog::open(this, params);
}

void AntecedentTile::askToDelete()
{
    // The window is passed instead of `this` so that the toast still has a place to appear if the
    // tile is deleted during the request.
    deleteAntecedentById(m_params.antecedent.id, QPointer<QWidget>(window()), m_params.onDelete);
}
