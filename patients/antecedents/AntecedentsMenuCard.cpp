/*
 * Shows the antecedents of the open patient record as a collapsible menu, grouped by category,
 * with buttons to add one and rows to edit one. The shared PatientRecordState is the source of the
 * list: each change it announces leads to `refresh`, which rebuilds the rows only when their
 * content differs from the last build. Dialogs do not touch the rows; once saved, they write to
 * the state, whose notification brings the new values back here. The callbacks remember the
 * record's opening generation, so that a late save is not applied to a record opened since.
 */
#include "patients/antecedents/AntecedentsMenuCard.h"

#include "frame/storage/LocalStorageService.h"
#include "frame/state/RootStates.h"
#include "frame/text/PlainText.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/antecedents/AntecedentCategoryList.h"
#include "patients/antecedents/AntecedentDialog.h"
#include "patients/antecedents/ManageAntecedentsPage.h"
#include "patients/antecedents/SeverityIcon.h"
#include "patients/lifestyle/LifestyleCard.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "patients/record/RecordIcons.h"
#include "patients/record/RecordSectionTile.h"
#include "patients/record/RecordSections.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An antecedent of the menu: its severity and its name on two lines at most.
class AntecedentMenuRow : public QWidget
{
public:
    // The row keeps only the callback. The antecedent is read during construction, so a changed
    // one needs a new row.
    AntecedentMenuRow(const MedicalComponent &antecedent, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("antecedentMenuRow"));
        setProperty("antecedentId", antecedent.id);
        setCursor(Qt::PointingHandCursor);
        // The accessible name holds the full description, since the visible text may be cut.
        setAccessibleName(antecedent.description);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(6, 3, 4, 3);
        row->setSpacing(8);
        auto *icon = new SeverityIcon(antecedent.severity, 16, this);
        // Icon and name let the mouse through, so the release arrives at the row wherever it is
        // clicked.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *name = new QLabel(this);
        name->setObjectName(QStringLiteral("antecedentMenuName"));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = name->font();
        font.setPixelSize(12);
        name->setFont(font);
        const QFontMetrics metrics(font);
        // Two lines at most, the rest cut with an ellipsis.
        name->setText(metrics.elidedText(antecedent.description, Qt::ElideRight, 2 * 150));
        name->setToolTip(plainToolTip(antecedent.description));
        // Caps the label at two lines plus 2 pixels: with a line spacing of 15, that is 32 pixels.
        name->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
        row->addWidget(name, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // As with any button, letting go outside the row cancels the click. A row built with an
        // empty callback ignores it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    // The hover background is painted by hand in paintEvent, so entering and leaving must both ask
    // for a repaint.
    void enterEvent(QEnterEvent *) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_hovered)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xD4, 0xEA, 0xFA));
        painter.drawRoundedRect(rect(), 6, 6);
    }

private:
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// Adding the button to the layout makes the new row its parent, whatever parent it was created
// with. Deleting the row therefore deletes the button too, which `refresh` relies on when it
// clears the list.
QWidget *menuHeaderRow(const QString &title, QToolButton *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("antecedentMenuHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 0, 0);
    auto *label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    label->setFont(bold);
    label->setStyleSheet(QStringLiteral("color: #002171;"));
    layout->addWidget(label, 1);
    layout->addWidget(button);
    return row;
}

// The object name is the one `addButtons` searches for, so changing it here means changing it
// there.
QToolButton *menuAddButton(const QString &tooltip, QWidget *parent)
{
    auto *add = new QToolButton(parent);
    add->setObjectName(QStringLiteral("menuAddButton"));
    add->setToolTip(tooltip);
    add->setIcon(recordicons::icon(recordicons::add, QColor(0x10, 0x7A, 0xCA), 18));
    add->setIconSize(QSize(18, 18));
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    return add;
}

} // namespace

// Builds the fixed parts once: the clickable header, the management entry, the list area and the
// lifestyle line. Only the content of m_categories is remade later, by `refresh`.
AntecedentsMenuCard::AntecedentsMenuCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("antecedentsMenuCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 6, 6);
    layout->setSpacing(2);

    auto *header = new QPushButton(this);
    header->setObjectName(QStringLiteral("antecedentsHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 6px 2px; background: transparent; }"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 4, 2, 4);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto *title = new QLabel(QStringLiteral("ANTÉCÉDENTS"), header);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    title->setFont(bold);
    // The labels lie on top of the button, so they have to let clicks through or the header would
    // not respond over its own text.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(title);
    auto *subtitle = new QLabel(QStringLiteral("Antécédents et mode vie"), header);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    titles->addWidget(subtitle);
    headerRow->addLayout(titles, 1);
    m_chevron = recordicons::glyphLabel(recordicons::expandMore, QColor(0x61, 0x61, 0x61), 20, header);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(m_chevron);
    // A push button computes its size from its own text, which is empty here, and not from the
    // layout placed inside it. Without this minimum the two title lines could be squeezed.
    header->setMinimumHeight(48);
    m_header = header;
    layout->addWidget(header);
    connect(header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_content = new QWidget(this);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(8, 0, 4, 6);
    content->setSpacing(2);
    // The returned task is deliberately dropped: it goes on by itself, and openManagement guards
    // against the card disappearing meanwhile.
    m_manage = new RecordSectionTile(QStringLiteral("Gérer les antécédents"), QString(), [this] { (void)openManagement(); }, 0,
                                     m_content);
    content->addWidget(m_manage);
    m_categories = new QWidget;
    m_categoriesLayout = new QVBoxLayout(m_categories);
    m_categoriesLayout->setContentsMargins(0, 0, 0, 0);
    m_categoriesLayout->setSpacing(2);
    m_remote = new RemoteView(m_categories,
                              {QStringLiteral("Chargement des antécédents…"),
                               QStringLiteral("Les antécédents n'ont pas pu être chargés")},
                              m_content);
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)retry(); });
    content->addWidget(m_remote);
    m_lifestyleButton = menuAddButton(QStringLiteral("Ajouter un mode de vie"), m_content);
    // Renamed after creation to tell it from the buttons that add an antecedent. It also sits
    // outside m_categories, so rebuilding the list leaves it in place.
    m_lifestyleButton->setObjectName(QStringLiteral("lifestyleMenuButton"));
    connect(m_lifestyleButton, &QToolButton::clicked, this, [this] { LifestyleDialog::open(this); });
    content->addWidget(menuHeaderRow(QStringLiteral("Mode de vie"), m_lifestyleButton, m_content));
    layout->addWidget(m_content);

    // The collapsed state is set directly, because `setExpanded` returns early when the value is
    // unchanged. It goes with the expandMore glyph chosen above.
    m_content->setVisible(false);
    // The state is shared and can outlive the card; giving `this` as the receiver ends the
    // connection when the card is destroyed.
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &AntecedentsMenuCard::refresh);
    // The record may already be loaded when the card is created, in which case no notification
    // would come to fill it.
    refresh();
}

// Content, glyph and background change together. The final update is needed because paintEvent
// draws the background according to m_expanded.
void AntecedentsMenuCard::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_content->setVisible(expanded);
    recordicons::setGlyph(m_chevron, expanded ? recordicons::expandLess : recordicons::expandMore,
                          QColor(0x61, 0x61, 0x61), 20);
    update();
}

void AntecedentsMenuCard::paintEvent(QPaintEvent *)
{
    if (!m_expanded)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE7, 0xF4, 0xFD));
    // The left edge is moved in by 4 pixels: a card 200 wide gets a background from x = 4, 196
    // wide.
    painter.drawRoundedRect(rect().adjusted(4, 0, 0, 0), 10, 10);
}

// The pointers are valid until the next rebuild, which deletes the rows, so they should not be
// kept.
QList<QWidget *> AntecedentsMenuCard::antecedentRows() const
{
    QList<QWidget *> rows;
    for (QWidget *row : m_categories->findChildren<QWidget *>(QStringLiteral("antecedentMenuRow")))
        rows << row;
    return rows;
}

// Returned whether visible or not: for a secretary the buttons exist but are hidden. Like the
// rows, they are deleted at the next rebuild.
QList<QToolButton *> AntecedentsMenuCard::addButtons() const
{
    return m_categories->findChildren<QToolButton *>(QStringLiteral("menuAddButton"));
}

QCoro::Task<> AntecedentsMenuCard::openManagement()
{
    // The card can be destroyed while the question below is awaited. `self` becomes null in that
    // case, and it must be tested after the await, before going on.
    QPointer<AntecedentsMenuCard> self(this);
    if (!co_await recordviews::mayLeaveCurrent(this) || !self)
        co_return;
    auto &state = RootStates::get<PatientRecordState>();
    // Read after the wait, so it is the patient open at that moment. The panel's factory keeps the
    // number itself and does not read the state again when it is run.
    const int patientId = state.patientId.value_or(0);
    state.selectSection(MenuSectionEnum::manageMedicalHistory);
    state.setCurrentPanel(RecordPanel::make(ManageAntecedentsPage::panelKind,
                                            [patientId] { return new ManageAntecedentsPage(patientId); }));
}

// `refresh` reads m_retrying to choose what the list area shows, so the flag is shared by address
// with the reload and `refresh` is passed along with it.
QCoro::Task<> AntecedentsMenuCard::retry()
{
    co_await reloadRecordList(this, &m_retrying, [this] { refresh(); },
                              [] { return RootStates::get<PatientRecordState>().loadAntecedentCategories(); });
}

// Works in three stages: the selected look of the management entry, then the state of the list
// area, then the rows if their content changed. Each call reads the state afresh, so calling it
// too often costs little and changes nothing.
void AntecedentsMenuCard::refresh()
{
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    // Done before the early returns, since the current section can change while the list is
    // loading or stays the same.
    m_manage->setSelected(state.currentSection == MenuSectionEnum::manageMedicalHistory);
    if (!showRecordListState(m_remote, RecordList::antecedents, m_retrying)) {
        // Forgets the last build when the list is not to be shown, so the rows are remade once it
        // is, even with identical content.
        m_built = false;
        return;
    }
    // The record notifies at every change of any of its parts: the rows are
    // made again only when what they show, or hold for their dialogs, changed.
    QStringList shown{QString::number(state.openingGeneration()), QString::number(state.patientId.value_or(0))};
    for (const auto &category : state.antecedentCategories) {
        // A category without antecedents still adds its entries, so an empty one appearing,
        // disappearing or being renamed triggers a rebuild.
        shown << QStringLiteral("category") << QString::number(category->id) << category->name;
        for (const auto &antecedent : category->components)
            shown << QString::fromStdString(antecedent->toJson().dump());
    }
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = std::move(shown);
    // Taking an item out of a layout deletes neither the item nor its widget, so both are deleted
    // here. The add buttons go with their header rows.
    while (QLayoutItem *item = m_categoriesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const quint64 generation = state.openingGeneration();
    const int patientId = state.patientId.value_or(0);
    for (const auto &category : state.antecedentCategories) {
        const int categoryId = category->id;
        const QString name = category->name;
        QToolButton *add = menuAddButton(QStringLiteral("Ajouter un antécédent"), m_categories);
        // Only a carer may add one; the back-end refuses a secretary.
        add->setVisible(!signedInAsSecretary());
        // Everything about the category is captured by value, as the loop variables and the
        // state's objects may be gone by the time of the click.
        connect(add, &QToolButton::clicked, this, [this, categoryId, name, patientId, generation] {
            AntecedentDialogParams params;
            params.antecedent.patientId = patientId;
            params.antecedent.medicalComponentCategoryId = categoryId;
            params.title = name;
            // Does not capture the card, so it can run after the card is destroyed. If the dialog
            // was opened at generation 3 and the save ends at generation 4, the antecedent is
            // saved by the back-end but not added to the list now open.
            params.onCreated = [categoryId, generation](const MedicalComponent &saved) {
                auto &holder = RootStates::get<PatientRecordState>();
                if (holder.openingGeneration() == generation)
                    holder.addAntecedent(categoryId, saved);
            };
            AntecedentDialog::open(this, params);
        });
        QWidget *header = menuHeaderRow(name, add, m_categories);
        header->setProperty("categoryId", categoryId);
        m_categoriesLayout->addWidget(header);
        for (const auto &antecedent : category->components) {
            // The row keeps its own copy, so the dialog opens on the values displayed even if the
            // state has replaced its object.
            const MedicalComponent copy = *antecedent;
            m_categoriesLayout->addWidget(new AntecedentMenuRow(copy, [this, copy, categoryId, name, generation] {
                AntecedentDialogParams params;
                params.antecedent = copy;
                params.title = name;
                params.updateFailureTitle = QStringLiteral("Erreur lors de la modification de l'antécédent");
                // The same generation check as for a creation, here before replacing the
                // antecedent in its category. The row is not updated directly; it is remade by
                // `refresh` when the state announces the change.
                params.onUpdated = [categoryId, generation](const MedicalComponent &saved) {
                    auto &holder = RootStates::get<PatientRecordState>();
                    if (holder.openingGeneration() == generation)
                        holder.replaceAntecedent(categoryId, saved);
                };
                AntecedentDialog::open(this, params);
            }, m_categories));
        }
    }
}
