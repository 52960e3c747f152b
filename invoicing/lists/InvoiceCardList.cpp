/*
 * Shows the invoices as a scrolling list of cards, fetched one batch at a time. The list's loader
 * coroutine asks GetInvoices for a batch by key and turns a successful reply into one card per
 * invoice, or a failed one into an error page without rows. Each card keeps its own copy of the
 * invoice, draws itself from it once, and offers a menu whose entries carry a text key. Picking an
 * entry sends its key to the card's dispatcher, which starts the request for the matching PDF with
 * the card as its screen.
 */
#include "invoicing/lists/InvoiceCardList.h"

#include "frame/services/ServiceLocator.h"
#include "frame/shell/PageFrame.h"
#include "frame/text/MessageCatalogue.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/InfiniteList.h"
#include "invoicing/InvoiceUseCases.h"
#include "invoicing/files/InvoiceFileActions.h"
#include "invoicing/lists/PaymentStatusChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr char16_t calendarGlyph = 0xE935;
constexpr char16_t moreGlyph = 0xE5D4;      // more_vert
constexpr char16_t careSheetGlyph = 0xE873; // description
constexpr char16_t invoiceGlyph = 0xEF6E;   // receipt

} // namespace

// Every label reads m_item, because the parameter `item` has been moved from by the time the body
// runs. The texts are set only here, so a changed invoice needs a new card.
InvoiceCard::InvoiceCard(InvoiceListItem item, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("invoiceCardRow"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 6, 12, 6);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("invoiceCardBox"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and the radius on the box itself; a rule without it would
    // also reach the labels inside.
    card->setStyleSheet(QStringLiteral("#invoiceCardBox { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 10, 8, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    auto *name = new QLabel(m_item.patientFullName, card);
    name->setObjectName(QStringLiteral("cardPatient"));
    // A QLabel guesses the format by default, so a name that looks like markup would be rendered
    // as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: rgba(0,0,0,222);"));
    top->addWidget(name, 1);
    m_menu = new QToolButton(card);
    m_menu->setObjectName(QStringLiteral("cardMenuButton"));
    m_menu->setToolTip(QStringLiteral("Documents"));
    m_menu->setIcon(theme::icon(moreGlyph, QColor(0x61, 0x61, 0x61), 22));
    m_menu->setIconSize(QSize(22, 22));
    m_menu->setAutoRaise(true);
    // InstantPopup opens the menu on the press; the button has no action of its own.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setCursor(Qt::PointingHandCursor);
    m_menu->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 4px; }"
                                         "QToolButton:hover { background: #EEEEEE; }"
                                         "QToolButton::menu-indicator { image: none; }"));
    // setMenu does not take ownership, so the menu is parented to its button to be deleted with
    // it.
    auto *menu = new QMenu(m_menu);
    const QList<std::tuple<QString, QString, char16_t>> entries = {
        {QStringLiteral("cnops"), QStringLiteral("CNOPS"), careSheetGlyph},
        {QStringLiteral("cnss"), QStringLiteral("CNSS"), careSheetGlyph},
        {QStringLiteral("invoice"), QStringLiteral("Facture"), invoiceGlyph},
    };
    // The key serves twice: as the action's object name and as the value choose() compares. A new
    // entry needs a branch there too, or it does nothing when picked.
    for (const auto &[key, text, glyph] : entries) {
        QAction *action = menu->addAction(theme::icon(glyph, theme::primary, 20), text);
        action->setObjectName(key);
        // `chosen` is a copy, since `key` refers into `entries`, which ends with the constructor.
        connect(action, &QAction::triggered, this, [this, chosen = key] { choose(chosen); });
    }
    m_menu->setMenu(menu);
    top->addWidget(m_menu, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    auto *icon = new QLabel(card);
    icon->setPixmap(theme::icon(calendarGlyph, QColor(0x75, 0x75, 0x75), 16).pixmap(16, 16));
    dateRow->addWidget(icon);
    auto *date = new QLabel(m_item.dueDate, card);
    date->setObjectName(QStringLiteral("cardDate"));
    date->setTextFormat(Qt::PlainText);
    date->setStyleSheet(QStringLiteral("font-size: 13px; color: #757575;"));
    dateRow->addWidget(date, 1);
    column->addLayout(dateRow);

    auto *amount = new QLabel(InvoiceListItem::amountText(m_item.amount) + QLatin1Char(' ') + MessageCatalogue::currency(),
                              card);
    amount->setObjectName(QStringLiteral("cardAmount"));
    amount->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: rgba(0,0,0,222);"));
    column->addWidget(amount);
    column->addWidget(new PaymentStatusChip(m_item.paymentStatus, card), 0, Qt::AlignLeft);
}

// Starts the request and returns at once: a QCoro task runs from the moment it is called and goes
// on when its handle is dropped, hence the (void). Keys are compared exactly, in lower case, and
// an unknown one does nothing.
void InvoiceCard::choose(const QString &key)
{
    const int id = m_item.id;
    if (key == QLatin1String("cnops"))
        (void)showCareSheetFile(this, id, HealthCareType::CNOPS, m_item.patientFullName);
    else if (key == QLatin1String("cnss"))
        (void)showCareSheetFile(this, id, HealthCareType::CNSS, m_item.patientFullName);
    else if (key == QLatin1String("invoice"))
        (void)showInvoiceFile(this, id, m_item.patientFullName);
}

InvoiceCardList::InvoiceCardList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoiceCardList"));
    InfiniteListTexts texts;
    texts.emptyMessage = QStringLiteral("Aucune facture pour le moment");
    texts.endText = QStringLiteral("Toutes les factures ont été chargées");
    texts.errorTitle = QStringLiteral("Impossible de charger les factures");
    texts.errorFallback = QStringLiteral("Le serveur n'a pas pu donner la liste des factures.");
    texts.loading = QStringLiteral("Chargement des factures…");
    // The loader captures this copy rather than the widget, so it does not depend on `this`; a
    // later change of m_filter would not reach it.
    const InvoiceFilter filter = m_filter;
    m_list = new InfiniteList(
        batchSize,
        [filter](int key) -> QCoro::Task<InfiniteListPage> {
            // The captured filter lives in the lambda object and not in the coroutine's frame, so
            // code after this co_await should not count on it unless the lambda is still alive.
            const PagedApiResult<InvoiceListItem> page =
                co_await serviceLocator().get<GetInvoices>().call(key, batchSize, filter);
            InfiniteListPage result;
            if (!page.succeeded) {
                result.failed = true;
                // value(0) gives an empty text when the reply carries no message, where plain
                // indexing would go out of range.
                result.error = page.messages.value(0);
                co_return result;
            }
            // The cards are made without a parent and leave in the result as bare pointers.
            for (const InvoiceListItem &item : page.data)
                result.rows.append(new InvoiceCard(item));
            // Counts the invoices received, which here equals the number of cards: a reply of 37
            // invoices gives 37 rows and an itemCount of 37.
            result.itemCount = int(page.data.size());
            co_return result;
        },
        texts);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageFrame(QStringLiteral("Liste des factures"), m_list, this));
}

// Keeps the order of the list's rows and skips any row that is not a card, for which qobject_cast
// gives null.
QList<InvoiceCard *> InvoiceCardList::cards() const
{
    QList<InvoiceCard *> found;
    for (QWidget *row : m_list->rows())
        if (auto *card = qobject_cast<InvoiceCard *>(row))
            found.append(card);
    return found;
}
