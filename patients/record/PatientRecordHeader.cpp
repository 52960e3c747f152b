/*
 * Shows who the open patient is, on a painted gradient, and lets the user archive the record. The
 * constructor builds the labels and buttons once; refresh then rewrites their contents from
 * PatientRecordState at the start and on each change signal, so no copy of the patient is kept
 * here. The archive button starts a coroutine that asks for confirmation, runs the back-end call
 * while the dialog waits, and leaves for the list of patients on success. Both the header and the
 * state are held through guarded pointers across the waits.
 */
#include "patients/record/PatientRecordHeader.h"

#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/Toast.h"
#include "patients/PatientUseCases.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/PatientSummary.h"
#include "patients/record/RecordIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text, so a value holding markup characters is shown as typed and not read as rich text.
QLabel *textLabel(QWidget *parent, int pixelSize, bool bold, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #3E2723; background: transparent;"));
    return label;
}

// The confirmed archive of the open patient; true when the back-end archived
// it. A failure is told here, while the question stays open.
QCoro::Task<bool> archiveOpenPatient(QPointer<QWidget> context)
{
    QPointer<PatientRecordState> state(&RootStates::get<PatientRecordState>());
    // The id is taken before the wait, since another patient may be open when the answer comes;
    // with no patient open it is 0.
    const int patientId = state->patientId.value_or(0);
    const ArchivePatientParams params{patientId};
    std::exception_ptr error;
    ApiResult<bool> result;
    try {
        result = co_await serviceLocator().get<ArchivePatientUseCase>().call(params);
    } catch (...) {
        error = std::current_exception();
    }
    // An exception becomes a failed result, so the lines below have one kind of failure to handle.
    if (error)
        result = ApiResult<bool>::failure(errorText(error));
    // The flag is set only if the same patient is still open: when 12 was archived and 15 has been
    // opened meanwhile, 15 must not be marked.
    if (result.succeeded && state && state->patientId == patientId)
        state->patient.isArchived = true;
    // The context is null once the header is gone; the result is still returned, but there is
    // nowhere to show the message.
    if (context && !result.succeeded)
        showToast(context, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'archivage"),
                  QStringLiteral("Une erreur est survenue lors de l'archivage du patient"));
    co_return result.succeeded;
}

// A name of any length in the header's column: wrapped on two lines, the
// rest cut with "…" and the whole name as its tooltip.
ElidedLabel *nameLabel(QWidget *parent, const QString &name)
{
    auto *label = new ElidedLabel(parent);
    label->setObjectName(name);
    label->setMaximumLines(2);
    QFont font = label->font();
    font.setPixelSize(20);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #3E2723; background: transparent;"));
    // Ignored horizontally, the width of a long name does not count as a wish of the layout: the
    // label takes the room it gets and cuts the text there.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

PatientRecordHeader::PatientRecordHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("patientRecordHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(6);

    auto *identity = new QVBoxLayout;
    identity->setSpacing(2);
    auto *sexRow = new QHBoxLayout;
    sexRow->setSpacing(4);
    sexRow->addWidget(textLabel(this, 13, false, QStringLiteral("recordSexLabel")));
    // The label just added is the row's first item, and textLabel made it a QLabel, which is what
    // allows the static cast. The no-break space keeps the colon on the line of its word.
    static_cast<QLabel *>(sexRow->itemAt(0)->widget())->setText(QStringLiteral("Sexe\u00a0: "));
    m_gender = recordicons::glyphLabel(recordicons::maleFemale, QColor(0x9E, 0x9E, 0x9E), 18, this);
    m_gender->setObjectName(QStringLiteral("recordGenderIcon"));
    sexRow->addWidget(m_gender);
    sexRow->addStretch(1);
    identity->addLayout(sexRow);
    m_lastName = nameLabel(this, QStringLiteral("recordLastName"));
    m_firstName = nameLabel(this, QStringLiteral("recordFirstName"));
    m_birthday = textLabel(this, 13, false, QStringLiteral("recordBirthday"));
    m_age = textLabel(this, 13, false, QStringLiteral("recordAge"));
    identity->addWidget(m_lastName);
    identity->addWidget(m_firstName);
    identity->addSpacing(4);
    identity->addWidget(m_birthday);
    identity->addWidget(m_age);
    // The identity takes the stretch, so the archive button and the wallet keep their own width at
    // the right edge.
    row->addLayout(identity, 1);

    auto *side = new QVBoxLayout;
    m_archive = new QToolButton(this);
    m_archive->setObjectName(QStringLiteral("archivePatientButton"));
    m_archive->setToolTip(QStringLiteral("Archiver le patient"));
    m_archive->setIcon(recordicons::icon(recordicons::archive, QColor(0x5D, 0x40, 0x37), 22));
    m_archive->setIconSize(QSize(22, 22));
    m_archive->setAutoRaise(true);
    m_archive->setCursor(Qt::PointingHandCursor);
    connect(m_archive, &QToolButton::clicked, this, [this] { archive(); });
    side->addWidget(m_archive, 0, Qt::AlignRight);
    side->addStretch(1);
    m_debt = recordicons::glyphLabel(recordicons::wallet, QColor(0x38, 0x8E, 0x3C), 34, this);
    m_debt->setObjectName(QStringLiteral("billingIndicator"));
    side->addWidget(m_debt, 0, Qt::AlignRight);
    row->addLayout(side);

    // The signal reports later changes only, so refresh is also called once by hand. Both come
    // last because refresh writes to every label made above.
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &PatientRecordHeader::refresh);
    refresh();
}

// Rewrites every field each time, including those that are now empty, so nothing of a former
// patient stays behind.
void PatientRecordHeader::refresh()
{
    const Patient &patient = RootStates::get<PatientRecordState>().patient;
    // The grey combined sign is the default and stays for a gender that is neither male nor
    // female.
    char16_t glyph = recordicons::maleFemale;
    QColor colour(0x9E, 0x9E, 0x9E);
    if (patient.gender == Gender::male) {
        glyph = recordicons::male;
        colour = QColor(0x21, 0x96, 0xF3);
    } else if (patient.gender == Gender::female) {
        glyph = recordicons::female;
        colour = QColor(0xFF, 0x40, 0x81);
    }
    recordicons::setGlyph(m_gender, glyph, colour, 18);
    m_lastName->setFullText(patient.lastName);
    m_firstName->setFullText(patient.firstName);
    m_birthday->setText(patient.birthday);
    // No birth date, no age: an empty pair of brackets would say nothing.
    const QString age = patientAgeText(patient);
    m_age->setText(age.isEmpty() ? QString() : QStringLiteral("(") + age + QStringLiteral(")"));
    const QColor debtColour = patient.hasDebt ? QColor(0xFF, 0x6D, 0x00) : QColor(0x38, 0x8E, 0x3C);
    recordicons::setGlyph(m_debt, recordicons::wallet, debtColour, 34);
    m_debt->setToolTip(patient.hasDebt ? QStringLiteral("Retard de paiement") : QStringLiteral("Facturation à jour"));
}

void PatientRecordHeader::paintEvent(QPaintEvent *)
{
    // Filled from corner to corner at the current size, so the gradient stretches with the header.
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0xFF, 0xF3, 0xC4));
    gradient.setColorAt(1, QColor(0xFF, 0xE0, 0x82));
    painter.fillRect(rect(), gradient);
}

QCoro::Task<> PatientRecordHeader::archive()
{
    // The header can be destroyed while the dialog is open; after the wait, only this pointer
    // tells whether it still exists.
    QPointer<PatientRecordHeader> self(this);
    try {
        ConfirmationTexts texts;
        texts.title = QStringLiteral("Archiver le patient");
        texts.text = QStringLiteral("Êtes-vous sûr de vouloir archiver ce patient\u00a0? Cette action est irréversible.");
        // The dialog waits, its buttons disabled, while the archive runs; a
        // failure leaves it open.
        // In a local: GCC 12 destroys a temporary of a co_await expression twice.
        const std::function<QCoro::Task<bool>()> work = [self] {
            return archiveOpenPatient(QPointer<QWidget>(self.data()));
        };
        const bool archived = co_await askConfirmation(this, texts, work);
        // A refusal, or an archive that did not go through, leaves the record open with nothing
        // more to say here.
        if (!self || !archived)
            co_return;
        showToast(self, NotificationVelmorType::info, QStringLiteral("Patient archivé avec succès"),
                  QStringLiteral("Le patient a été archivé avec succès"));
        // Leaving comes last: the change of route may end the record, and nothing after it touches
        // the header.
        goToPath(self, QStringLiteral("/patients"));
    } catch (...) {
    }
}
