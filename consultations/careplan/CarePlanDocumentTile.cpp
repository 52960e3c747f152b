/*
 * Draws one document of the care plan as a row with an icon, a title and two buttons, and asks
 * before deleting. The edit button calls its callback directly. The delete button opens a
 * DeletionQuestion, which holds its own copy of the removal callback, runs it on "Oui", reports a
 * failure as a toast and then closes. The tile does not change itself after a deletion.
 */
#include "consultations/careplan/CarePlanDocumentTile.h"

#include "frame/ui/display/Toast.h"
#include "patients/record/RecordIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char16_t editGlyph = 0xE3C9;
constexpr char16_t deleteGlyph = 0xE872;

// The button shows no text, so the tip also serves as its accessible name for screen readers. The
// parent given here owns the button.
QToolButton *iconButton(char16_t glyph, const QColor &colour, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(recordicons::icon(glyph, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 4px; border-radius: 14px; }"
                                         "QToolButton:hover { background: #ECEFF1; }"));
    return button;
}

} // namespace

CarePlanDocumentTile::CarePlanDocumentTile(char16_t glyph, const QColor &colour, const QString &title,
                                           std::function<void()> onEdit, DocumentRemoval onDelete, QWidget *parent)
    : QFrame(parent), m_title(title), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("carePlanDocumentTile"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this object, so the border and background stay on the tile and are not
    // inherited by the labels and buttons inside it.
    setStyleSheet(QStringLiteral("#carePlanDocumentTile { background: white; border: 1px solid #E0E0E0; "
                                 "border-radius: 10px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(10);
    row->addWidget(recordicons::glyphLabel(glyph, colour, 22, this));
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("documentTitle"));
    // The title is shown literally: without this, QLabel would guess the format and could render a
    // title such as "<b>Bilan</b>" as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 13px; color: #263238; border: none;"));
    // The only stretch in the row: the title takes the spare width, which keeps the two buttons at
    // the right edge.
    row->addWidget(label, 1);
    m_edit = iconButton(editGlyph, QColor(0x10, 0x7A, 0xCA), QStringLiteral("Modifier"), this);
    m_edit->setObjectName(QStringLiteral("editDocumentButton"));
    row->addWidget(m_edit);
    m_delete = iconButton(deleteGlyph, QColor(0xD3, 0x2F, 0x2F), QStringLiteral("Supprimer"), this);
    m_delete->setObjectName(QStringLiteral("deleteDocumentButton"));
    row->addWidget(m_delete);

    connect(m_edit, &QToolButton::clicked, this, [this] {
        if (m_onEdit)
            m_onEdit();
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        // The parent is the window and not the tile, so the question and its request survive if
        // the tile is destroyed in the meantime. open() returns at once; the answer is handled by
        // the dialog's own buttons.
        auto *question = new DeletionQuestion(m_onDelete, window());
        question->open();
    });
}

DeletionQuestion::DeletionQuestion(DocumentRemoval onDelete, QWidget *parent)
    : QDialog(parent), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("deletionQuestion"));
    // The dialog is created with new and no pointer to it is kept, so it has to delete itself once
    // answered or dismissed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Suppression"));
    setModal(true);
    setMinimumWidth(380);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Suppression"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    column->addWidget(title);
    auto *text = new QLabel(QStringLiteral("Voulez-vous vraiment supprimer ce document\u00a0?"), this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 13px; color: #455A64;"));
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // %1 is the text colour, filled in separately for each button: grey for "Non", red for "Oui".
    const QString look = QStringLiteral("QPushButton { border: none; padding: 8px 16px; font-weight: bold; "
                                        "color: %1; border-radius: 6px; }"
                                        "QPushButton:hover { background: #F1F4F8; }"
                                        "QPushButton:disabled { color: #B0BEC5; }");
    m_no = new QPushButton(QStringLiteral("Non"), this);
    m_no->setObjectName(QStringLiteral("cancelButton"));
    m_no->setStyleSheet(look.arg(QStringLiteral("#546E7A")));
    m_yes = new QPushButton(QStringLiteral("Oui"), this);
    m_yes->setObjectName(QStringLiteral("confirmButton"));
    m_yes->setStyleSheet(look.arg(QStringLiteral("#D32F2F")));
    row->addWidget(m_no);
    row->addWidget(m_yes);
    column->addLayout(row);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    // Dropping the task does not cancel it: a QCoro coroutine starts at once and runs on to its
    // end without its Task object.
    connect(m_yes, &QPushButton::clicked, this, [this] { (void)confirm(); });
}

// Runs the removal and closes the dialog whatever the outcome, which is why "Oui" is not enabled
// again. An empty callback counts as a success.
QCoro::Task<> DeletionQuestion::confirm()
{
    // "Non" and Escape still work during the request, and closing deletes the dialog. Both
    // pointers are therefore taken before the await, and they turn null if their widget goes;
    // after it, no member may be touched without checking `self`.
    QPointer<DeletionQuestion> self(this);
    QPointer<QWidget> context = parentWidget();
    // One request at a time: a second "Oui" would delete twice.
    m_yes->setEnabled(false);
    // Without a value the removal succeeded. Any value is a failure, even an empty text, and
    // becomes the body of the toast.
    std::optional<QString> failure;
    try {
        if (m_onDelete)
            failure = co_await m_onDelete();
    } catch (...) {
        // An exception is turned into a text, so it takes the same path as a reported failure and
        // the dialog still closes.
        failure = QStringLiteral("Une erreur s'est produite lors de la suppression du document");
    }
    // The toast hangs on the dialog's parent, since the dialog itself is about to close or may
    // already be gone.
    if (failure && context)
        showToast(context, NotificationVelmorType::error, QStringLiteral("Erreur lors de la suppression du document"),
                  *failure);
    if (self)
        self->accept();
}
