/*
 * Builds the card of one antecedent category and the grey placeholder shown while it loads. The
 * card reads its category once, in its constructor, and makes one tile per antecedent; it does not
 * redraw itself when something changes. Edits, deletions and creations go instead to the shared
 * PatientRecordState through callbacks. Each callback remembers the record's opening generation
 * and does nothing if that number has moved on, so a late reply cannot alter a record opened
 * since.
 */
#include "patients/antecedents/AntecedentCategoryList.h"

#include "frame/storage/LocalStorageService.h"
#include "frame/state/RootStates.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/antecedents/AntecedentTile.h"
#include "patients/antecedents/SeverityIcon.h"
#include "patients/record/PatientRecordState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Holds declarations only: each caller wraps them in a selector on its own object name, which
// keeps the border and background off the child widgets.
QString categoryCardStyle()
{
    return QStringLiteral("background: white; border: 1px solid #DCE8F2; border-radius: 12px;");
}

// Plain text is forced because the name comes from data: a "<b>" in it is shown as typed rather
// than read as markup.
QLabel *categoryTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("categoryTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    return title;
}

} // namespace

// The button comes without a click handler: the card connects it and hides it from secretaries,
// while the skeleton only disables it.
QToolButton *antecedentAddButton(QWidget *parent, int glyphSize)
{
    auto *add = new QToolButton(parent);
    add->setObjectName(QStringLiteral("addAntecedentButton"));
    add->setToolTip(QStringLiteral("Ajouter un antécédent"));
    add->setIcon(SeverityIcon::solidIcon(SeverityIcon::plusGlyph, QColor(0x10, 0x7A, 0xCA), glyphSize));
    add->setIconSize(QSize(glyphSize, glyphSize));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 4px; border-radius: 6px; }"
                                      "QToolButton:hover { background: #E3F0FA; }"));
    return add;
}

// A null category is accepted: the property becomes 0, the title falls back to the default and the
// card stops after its header, with no tiles.
AntecedentCategoryList::AntecedentCategoryList(std::shared_ptr<const MedicalComponentCategory> category, int patientId,
                                               QWidget *parent)
    : QFrame(parent), m_category(std::move(category)), m_patientId(patientId)
{
    setObjectName(QStringLiteral("antecedentCategoryList"));
    setProperty("categoryId", m_category ? m_category->id : 0);
    setStyleSheet(QStringLiteral("#antecedentCategoryList { %1 }").arg(categoryCardStyle()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 12, 12);
    layout->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->addWidget(categoryTitle(m_category ? m_category->name : QStringLiteral("Antécédents"), this), 1);
    m_add = antecedentAddButton(this);
    connect(m_add, &QToolButton::clicked, this, &AntecedentCategoryList::openCreation);
    // Only a carer may add one; the back-end refuses a secretary.
    m_add->setVisible(!signedInAsSecretary());
    header->addWidget(m_add);
    layout->addLayout(header);
    // The header is already in place here, so returning early still leaves a usable card.
    if (!m_category)
        return;
    const int categoryId = m_category->id;
    // Each entry is dereferenced unchecked, so the list must hold no null pointer. The tile
    // receives a copy.
    for (const auto &antecedent : m_category->components) {
        AntecedentTile::Params params;
        params.antecedent = *antecedent;
        params.categoryId = categoryId;
        // Taken when the tile is built, not when the reply arrives. If it was 4 then and the state
        // reads 5 once the save ends, the update is dropped. The callbacks capture plain values
        // and not this card, so they still work after the card is destroyed.
        const quint64 generation = RootStates::get<PatientRecordState>().openingGeneration();
        params.onUpdated = [categoryId, generation](const MedicalComponent &saved) {
            auto &state = RootStates::get<PatientRecordState>();
            if (state.openingGeneration() == generation)
                state.replaceAntecedent(categoryId, saved);
        };
        // Removal needs the antecedent's id alone, while replacing one also needs its category.
        params.onDelete = [generation](int id) {
            auto &state = RootStates::get<PatientRecordState>();
            if (state.openingGeneration() == generation)
                state.removeAntecedent(id);
        };
        layout->addWidget(new AntecedentTile(params, this));
    }
}

// Tiles are parented directly to the card, so a search limited to direct children finds them
// without keeping a separate list.
QList<AntecedentTile *> AntecedentCategoryList::tiles() const
{
    return findChildren<AntecedentTile *>(QString(), Qt::FindDirectChildrenOnly);
}

// Opens the dialog on an antecedent that has only its patient and category filled in; the dialog
// takes an id of 0 as a creation. There is no check for a secretary here, but the dialog disables
// its own fields and hides its save button for one.
void AntecedentCategoryList::openCreation()
{
    AntecedentDialogParams params;
    params.antecedent.patientId = m_patientId;
    params.antecedent.medicalComponentCategoryId = m_category ? m_category->id : 0;
    params.title = m_category ? m_category->name : QStringLiteral("Antécédents");
    // Read as the dialog opens, so an antecedent saved after another record has been opened is not
    // added to that one.
    const quint64 generation = RootStates::get<PatientRecordState>().openingGeneration();
    const int categoryId = params.antecedent.medicalComponentCategoryId;
    params.onCreated = [categoryId, generation](const MedicalComponent &saved) {
        auto &state = RootStates::get<PatientRecordState>();
        if (state.openingGeneration() == generation)
            state.addAntecedent(categoryId, saved);
    };
    AntecedentDialog::open(this, params);
}

// Mirrors the card's margins and header so that little shifts when the real one takes its place.
AntecedentCategorySkeleton::AntecedentCategorySkeleton(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("antecedentCategorySkeleton"));
    setStyleSheet(QStringLiteral("#antecedentCategorySkeleton { %1 }").arg(categoryCardStyle()));
    setMinimumHeight(150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 12, 12);
    auto *header = new QHBoxLayout;
    header->addWidget(categoryTitle(QStringLiteral("Chargement…"), this), 1);
    QToolButton *plus = antecedentAddButton(this);
    plus->setEnabled(false);
    header->addWidget(plus);
    layout->addLayout(header);
    layout->addStretch(1);
    // Runs the phase from 0 to 1 every 1.2 seconds; a loop count of -1 repeats it until the
    // skeleton, its parent, is destroyed.
    auto *shimmer = new QVariantAnimation(this);
    shimmer->setStartValue(0.0);
    shimmer->setEndValue(1.0);
    shimmer->setDuration(1200);
    shimmer->setLoopCount(-1);
    connect(shimmer, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        update();
    });
    shimmer->start();
}

void AntecedentCategorySkeleton::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the bars land on top of the frame's own drawing.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int left = 18;
    const int width = this->width() - left - 18;
    // Runs from -0.3 to 1.3, past both ends of the bar, so the highlight pauses at the edges
    // between passes. A phase of 0.5 puts it at 0.5, the middle.
    const qreal sweep = -0.3 + 1.6 * m_phase;
    for (int i = 0; i < 3; ++i) {
        // The bars start at 56, 84 and 112 and the last ends at 126, inside the minimum height of
        // 150. In a widget 336 wide, 300 remain, giving widths of 270, 270 and 180.
        const QRectF bar(left, 56 + i * 28, width * (i == 2 ? 0.6 : 0.9), 14);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setColorAt(0, QColor(0xEC, 0xEF, 0xF1));
        // Gradient stops must lie between 0 and 1, hence the clamp. A phase above 0.8125 clamps to
        // 1, where the next line replaces the highlight and the bar turns plain grey.
        gradient.setColorAt(qBound(0.0, sweep, 1.0), QColor(0xF7, 0xF9, 0xFA));
        gradient.setColorAt(1, QColor(0xEC, 0xEF, 0xF1));
        painter.setBrush(gradient);
        painter.drawRoundedRect(bar, 6, 6);
    }
}
