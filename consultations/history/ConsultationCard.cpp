/*
 * Shows one saved consultation in a scrolling card and can turn it back into the consultation in
 * progress. The constructor builds the whole card once from the shared consultation and does not
 * follow later changes to it. edit() leads back to the patient record: it asks about a
 * consultation already in place, copies this one, closes the panel, then hands the copy to the
 * record's state. The order matters because the card may be gone after the wait and after closing.
 */
#include "consultations/history/ConsultationCard.h"

#include "consultations/ConsultationsRegistration.h"
#include "consultations/history/HistoryWidgets.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/PlainText.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *cardIconButton(char16_t glyph, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The button shows just a glyph, so the tip also serves as the name a screen reader speaks.
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(theme::icon(glyph, QColor(0x37, 0x47, 0x4F), 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 5px; }"
                                         "QToolButton:hover { background: #ECEFF1; }"));
    return button;
}

QLabel *cardHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #107ACA; margin-top: 8px;"));
    return label;
}

} // namespace

// The consultation must not be null: its subject is read while the header is built.
ConsultationCard::ConsultationCard(ConsultationPtr consultation, QWidget *parent)
    : QScrollArea(parent)
    , m_consultation(std::move(consultation))
{
    setObjectName(QStringLiteral("consultationCard"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("consultationCardBody"));
    body->setStyleSheet(QStringLiteral("#consultationCardBody { background: white; }"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    // A long subject wraps on two lines, then ends with "…"; its tooltip reads it whole.
    auto *subject = new ElidedLabel(m_consultation->subject, body);
    subject->setObjectName(QStringLiteral("consultationCardSubject"));
    subject->setMaximumLines(2);
    subject->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #263238;"));
    // Ignored lets the layout make the label narrower than its text. With the horizontal scroll
    // bar off, a long subject would otherwise force the card wider and push the buttons out of
    // view.
    subject->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(subject, 1);
    // The role is read once, when the card is made.
    const QString role = serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role"));
    // For a secretary m_edit stays null, so a caller of editButton() must test it before use.
    if (!isSecretaryRole(role)) {
        m_edit = cardIconButton(history::editGlyph, QStringLiteral("Éditer la consultation"), body);
        m_edit->setObjectName(QStringLiteral("editConsultationButton"));
        connect(m_edit, &QToolButton::clicked, this, [this] { (void)edit(); });
        header->addWidget(m_edit);
    }
    m_close = cardIconButton(history::closeGlyph, QStringLiteral("Fermer"), body);
    m_close->setObjectName(QStringLiteral("closeCardButton"));
    connect(m_close, &QToolButton::clicked, this, [this] { closePanel(this); });
    header->addWidget(m_close);
    column->addLayout(header);

    auto *title = new ElidedLabel(m_consultation->title, body);
    title->setObjectName(QStringLiteral("consultationCardTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 13px; color: #607D8B;"));
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    auto *divider = new QFrame(body);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(divider);
    column->addWidget(cardHeading(QStringLiteral("Interrogatoire"), body));
    auto *examination = new HtmlView(m_consultation->examination, body);
    examination->setObjectName(QStringLiteral("cardExamination"));
    column->addWidget(examination);
    column->addWidget(cardHeading(QStringLiteral("Examen et conclusion"), body));
    auto *exam = new HtmlView(m_consultation->exam, body);
    exam->setObjectName(QStringLiteral("cardExam"));
    column->addWidget(exam);
    column->addStretch(1);
    setWidget(body);
}

QCoro::Task<> ConsultationCard::edit()
{
    // A second click while the question is still open is dropped, so one card asks once and opens
    // once.
    if (m_editing)
        co_return;
    // The consultation opens in place as the one in progress; the card goes.
    // A narrow window has no room beside the record: there it takes the page,
    // as every consultation started in a narrow window does, and the one in
    // place stays. In place, it ends the one there: what that holds is asked
    // about first, through the one question (nothing when nothing was typed).
    const bool narrow = window()->width() < 600;
    m_editing = true;
    QPointer<ConsultationCard> self(this);
    // When narrow is true the question is skipped, since || stops at its first true side: a width
    // of 599 opens at once, 600 asks first.
    const bool goOn = narrow || co_await recordviews::mayEndConsultation(this);
    if (!self)
        co_return;
    // Lowered before the answer is looked at, so that after a refusal the button works again.
    m_editing = false;
    if (!goOn)
        co_return;
    // The record gets its own copy, so editing does not write into the object this card shares
    // with its other holders.
    ConsultationPtr consultation = std::make_shared<Consultation>(*m_consultation);
    // Read before closePanel, which may take the card away. From there on the code uses locals
    // alone.
    QWidget *context = parentWidget();
    closePanel(this);
    co_await RootStates::get<PatientRecordState>().openConsultation(consultationSeed(std::move(consultation)), context,
                                                                   narrow);
}
