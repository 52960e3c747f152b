/*
 * Builds the simple panels shown for the consultation, vaccination and billing kinds, and the
 * clickable tile used for record actions. Each panel wraps a notice in a PatientRecordFrame.
 * Patient and title are read from PatientRecordState when the panel is made and not followed
 * afterwards. Closing a consultation runs the caller's callback, while the other two panels send
 * the state back to the history. The tile keeps only a hover flag, which its paint handler reads.
 */
#include "patients/record/RecordPlaceholders.h"

#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace recordPlaceholders {

QWidget *notice(char16_t glyph, const QString &title, const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("recordNotice"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(48, 48, 48, 24);
    layout->setSpacing(10);
    // One share of spare height above and two below place the content a third of the way down
    // instead of in the middle.
    layout->addStretch(1);
    auto *icon = recordicons::glyphLabel(glyph, QColor(0x10, 0x7A, 0xCA), 56, box);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title, box);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto *line = new QLabel(text, box);
    // Plain text matters here: consultationPanel puts the patient's name in this line, and
    // characters such as "<" must show as typed.
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #546E7A; font-size: 13px;"));
    layout->addWidget(line);
    layout->addStretch(2);
    return box;
}

namespace {

class ConsultationPlaceholder : public PatientRecordFrame
{
public:
    // The lambda given to the base captures `this` before m_onClosed is initialised, so it may run
    // only once construction is over.
    ConsultationPlaceholder(const QString &title, QWidget *body, std::function<void()> onClosed)
        : PatientRecordFrame(Params{{QStringLiteral("Patient"), QStringLiteral("Consultation en cours")}, body, {},
                                    [this] { closeConsultation(); }, {}})
        , m_onClosed(std::move(onClosed))
    {
        setObjectName(QStringLiteral("consultationPanel"));
        setProperty("consultationTitle", title);
    }

private:
    // Nothing is typed here: the consultation closes at once.
    void closeConsultation()
    {
        // Runs a copy, because the callback may destroy this panel, and m_onClosed with it, while
        // it is still executing.
        std::function<void()> onClosed = m_onClosed;
        if (onClosed)
            onClosed();
    }

    std::function<void()> m_onClosed;
};

} // namespace

QWidget *consultationPanel(std::function<void()> onClosed)
{
    const auto &state = RootStates::get<PatientRecordState>();
    // Without a pending consultation in the state, the panel falls back to a generic title.
    const QString title = state.consultation ? state.consultation->title : QStringLiteral("Consultation");
    QWidget *body = notice(recordicons::stethoscope, title,
                           QStringLiteral("La consultation est ouverte pour ") + state.patient.lastName + QLatin1Char(' ')
                               + state.patient.firstName
                               + QStringLiteral(". La saisie de l'interrogatoire, de l'examen et des prescriptions "
                                                "arrive avec le module Consultations."));
    return new ConsultationPlaceholder(title, body, std::move(onClosed));
}

QWidget *vaccinationPanel()
{
    // The lambda looks the state up when it runs, so it holds no reference to it; the result of
    // showHistory() is dropped on purpose.
    auto *frame = new PatientRecordFrame(
        {{QStringLiteral("Patient"), QStringLiteral("Carnet de vaccination")},
         notice(0xE138, QStringLiteral("Carnet de vaccination"),
                QStringLiteral("Le calendrier et les injections du patient s'afficheront ici.")),
         {},
         {},
         [] { (void)RootStates::get<PatientRecordState>().showHistory(); }});
    frame->setObjectName(QStringLiteral("vaccinationPanel"));
    return frame;
}

QWidget *billingPanel()
{
    auto *frame = new PatientRecordFrame(
        {{QStringLiteral("Patient"), QStringLiteral("Facturation")},
         notice(recordicons::receipt, QStringLiteral("Factures du patient"),
                QStringLiteral("Les factures et les paiements du patient s'afficheront ici.")),
         {},
         {},
         [] { (void)RootStates::get<PatientRecordState>().showHistory(); }});
    frame->setObjectName(QStringLiteral("billingPanel"));
    return frame;
}

} // namespace recordPlaceholders

ActionTile::ActionTile(char16_t glyph, const QString &title, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_title(title), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // The tile is a bare QWidget, so assistive tools get its name from here.
    setAccessibleName(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(recordicons::glyphLabel(glyph, QColor(0x10, 0x7A, 0xCA), 20, this));
    auto *label = new QLabel(title, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 13px;"));
    row->addWidget(label, 1);
}

void ActionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Acts on release and only inside the tile, so a press can be cancelled by dragging off before
    // letting go. A tile without an action ignores the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void ActionTile::enterEvent(QEnterEvent *)
{
    // The flag alone changes nothing on screen; update() schedules the repaint that reads it.
    m_hovered = true;
    update();
}

void ActionTile::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void ActionTile::paintEvent(QPaintEvent *)
{
    // Without hover nothing is painted and the parent's background shows through.
    if (!m_hovered)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE3, 0xF2, 0xFD));
    // Children are painted after their parent, so the highlight lies behind the icon and title.
    painter.drawRoundedRect(rect(), 8, 8);
}
