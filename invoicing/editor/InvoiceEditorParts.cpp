/*
 * Builds the pieces the invoice form is laid out from: two enum dropdowns, a search field over the
 * act catalogue, the practice and patient cards, and a titled frame for other content. The inputs
 * pass a choice up through the callback given at construction, once the generic value has been
 * turned back into an enum or an act. The practice card is the one asynchronous piece: its
 * constructor starts load(), which drives the RemoteView, the m_loading flag read by paintEvent()
 * and the sweep animation together, and a retry runs the same coroutine again.
 */
#include "invoicing/editor/InvoiceEditorParts.h"

#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/RemoteView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {

constexpr char16_t businessGlyph = 0xE0AF;   // business
constexpr char16_t personGlyph = 0xE7FD;     // person

// Makes a round badge: the label is 8 px larger than the glyph and its radius is half of that, so
// size 24 gives a 32 px square with a 16 px radius, a full circle.
QLabel *iconLabel(char16_t glyph, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(theme::icon(glyph, theme::primary, size).pixmap(size, size));
    label->setFixedSize(size + 8, size + 8);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(theme::primaryLight.name())
                             .arg((size + 8) / 2));
    return label;
}

QLabel *plain(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Names and addresses come from data. QLabel would otherwise guess the format and could render
    // text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QString textOf(const QLabel *label)
{
    return label ? label->text() : QString();
}

} // namespace

// Each entry carries its enumerator as an int, because the base dropdown deals in QVariant. The
// field starts on Maladie.
InvoiceContextDropdown::InvoiceContextDropdown(std::function<void(InvoiceContext)> onChanged, QWidget *parent)
    : AppDropdown(QStringLiteral("Contexte de facturation"),
                  {{QVariant::fromValue(int(InvoiceContext::maladie)), QStringLiteral("Maladie")},
                   {QVariant::fromValue(int(InvoiceContext::hospitalisation)), QStringLiteral("Hospitalisation")},
                   {QVariant::fromValue(int(InvoiceContext::accident)), QStringLiteral("Accident")},
                   {QVariant::fromValue(int(InvoiceContext::maternite)), QStringLiteral("Maternité")}},
                  QVariant::fromValue(int(InvoiceContext::maladie)),
                  [onChanged = std::move(onChanged)](const QVariant &value) {
                      if (!value.isValid() || !onChanged)
                          return;
                      // The int goes back through enums::fromIndex, and onChanged runs only if
                      // that yields a context, so the receiver never has to check for an invalid
                      // one.
                      if (auto context = enums::fromIndex<InvoiceContext>(value.toInt()))
                          onChanged(*context);
                  },
                  parent)
{
    setObjectName(QStringLiteral("invoiceContextDropdown"));
}

// Same int round trip as the context dropdown, starting on Cash. The label and the enumerator
// differ for one entry: choosing "Chèque" reports BankTransfer.
PaymentMethodDropdown::PaymentMethodDropdown(std::function<void(ValidPaymentMethod)> onChanged, QWidget *parent)
    : AppDropdown(QStringLiteral("Moyen de paiement"),
                  {{QVariant::fromValue(int(ValidPaymentMethod::Cash)), QStringLiteral("Espèces")},
                   {QVariant::fromValue(int(ValidPaymentMethod::BankTransfer)), QStringLiteral("Chèque")},
                   {QVariant::fromValue(int(ValidPaymentMethod::CreditCard)), QStringLiteral("Carte bancaire")}},
                  QVariant::fromValue(int(ValidPaymentMethod::Cash)),
                  [onChanged = std::move(onChanged)](const QVariant &value) {
                      if (!value.isValid() || !onChanged)
                          return;
                      if (auto method = enums::fromIndex<ValidPaymentMethod>(value.toInt()))
                          onChanged(*method);
                  },
                  parent)
{
    setObjectName(QStringLiteral("paymentMethodDropdown"));
}

namespace {

// Answers from findMedicalActs() without awaiting anything. Only the act's id travels as the
// option's value; the visible label is the code, a space and the description.
QCoro::Task<AutocompleteAnswer> searchActs(QString text)
{
    QList<AutocompleteOption> options;
    for (const MedicalAct &act : findMedicalActs(text))
        options.append({QVariant(act.id), act.code + QLatin1Char(' ') + act.description});
    co_return AutocompleteAnswer::found(options);
}

AutocompleteFieldParams actSearchParams(std::function<void(const MedicalAct &)> onSelected)
{
    AutocompleteFieldParams params;
    params.label = QStringLiteral("Rechercher un acte médical");
    params.search = searchActs;
    params.onSelected = [onSelected = std::move(onSelected)](const AutocompleteOption &option) {
        if (!option.hasValue() || !onSelected)
            return;
        // The option holds just an id, so the full act is looked up again in the catalogue. The
        // loop does not stop at a match, which relies on ids being unique for onSelected to run
        // once; an id that is not found reports nothing.
        for (const MedicalAct &act : medicalActCatalogue())
            if (act.id == option.value.toInt())
                onSelected(act);
    };
    return params;
}

} // namespace

MedicalActSearchField::MedicalActSearchField(std::function<void(const MedicalAct &)> onSelected, QWidget *parent)
    : AutocompleteField(actSearchParams(std::move(onSelected)), parent)
{
    setObjectName(QStringLiteral("medicalActSearchField"));
}

// Defined out of line so that the interface has one non-inline virtual function, which lets GCC
// and Clang emit its vtable in this object file alone.
InvoiceOfficeSource::~InvoiceOfficeSource() = default;

MedicalOfficeHeader::MedicalOfficeHeader(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("medicalOfficeHeader"));
    // A QWidget subclass paints its style sheet background only with this attribute. The rule
    // below selects by object name, so the border and white fill stay on the card and do not
    // spread to the labels inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#medicalOfficeHeader { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    setMinimumHeight(84);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(businessGlyph, 24, this), 0, Qt::AlignTop);
    auto *office = new QWidget;
    auto *column = new QVBoxLayout(office);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Both labels start empty and are filled by load() on success; until then the view shows its
    // pending or failed side instead.
    m_title = plain(QString(), QStringLiteral("font-size: 15px; font-weight: bold; color: rgba(0,0,0,222);"), office);
    m_title->setObjectName(QStringLiteral("officeTitle"));
    m_detail = plain(QString(), QStringLiteral("font-size: 13px; color: #616161;"), office);
    m_detail->setObjectName(QStringLiteral("officeDetail"));
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addStretch();
    // Waiting, the card says "Chargement" under its shimmer; failed, why,
    // and "Réessayer".
    m_view = new RemoteView(office, {QStringLiteral("Chargement"), failureText}, this);
    m_view->setObjectName(QStringLiteral("officeView"));
    auto *pending = new QWidget;
    auto *pendingColumn = new QVBoxLayout(pending);
    pendingColumn->setContentsMargins(0, 0, 0, 0);
    auto *word = plain(QStringLiteral("Chargement"), QStringLiteral("font-size: 15px; font-weight: bold; color: #9E9E9E;"),
                       pending);
    word->setObjectName(QStringLiteral("officeLoading"));
    pendingColumn->addWidget(word);
    pendingColumn->addStretch();
    m_view->setPendingView(pending);
    // The returned task can be dropped, since load() catches what the source throws and shows the
    // outcome itself.
    connect(m_view, &RemoteView::retryRequested, this, [this] { (void)load(); });
    row->addWidget(m_view, 1);

    // One pass lasts 1.5 s and a loop count of -1 repeats it without end, so load() has to stop
    // it. Each step stores the progress and requests a repaint.
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(1500);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shimmer = v.toReal();
        update();
    });
    (void)load();
}

// Gives the text the card stands for in each state. m_title is read only once loaded, because it
// may be empty or hold an earlier answer before that.
QString MedicalOfficeHeader::titleText() const
{
    switch (m_view->state()) {
    case RemoteState::loading:
        return QStringLiteral("Chargement");
    case RemoteState::failed:
        return failureText;
    case RemoteState::loaded:
        break;
    }
    return textOf(m_title);
}

QString MedicalOfficeHeader::detailText() const
{
    return m_view->isLoaded() ? textOf(m_detail) : QString();
}

// Runs once from the constructor, after m_view and m_sweep exist, since it uses both before its
// first suspension. Each retry passes through here again and resets the card to its waiting state.
QCoro::Task<> MedicalOfficeHeader::load()
{
    QPointer<MedicalOfficeHeader> self(this);
    m_loading = true;
    m_view->showLoading();
    m_sweep->start();
    update();
    ApiResult<OfficeCard> result;
    try {
        result = co_await serviceLocator().get<InvoiceOfficeSource>().load();
    } catch (const std::exception &error) {
        result = ApiResult<OfficeCard>::failure(errorText(error));
    } catch (...) {
        result = ApiResult<OfficeCard>::emptyFailure();
    }
    // The card may have been destroyed while the request was pending. No member may be touched
    // before this check.
    if (!self)
        co_return;
    m_loading = false;
    m_sweep->stop();
    // A success without data is handled as a failure, so the labels are never filled from an empty
    // result.
    if (result.succeeded && result.data) {
        m_title->setText(result.data->name);
        m_detail->setText(result.data->address + QLatin1Char('\n') + result.data->phoneNumber);
        m_view->showLoaded();
    } else {
        m_view->showFailed(result.joinedMessages());
    }
    update();
}

// The shimmer is painted on the card itself, and Qt paints children after their parent, so the
// texts stay on top of it.
void MedicalOfficeHeader::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_loading)
        return;
    // A grey shimmer sweeping left to right over the card while it loads.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The band is half the card wide and starts and ends just outside it. At width 400 it spans
    // -200 to 0 when m_shimmer is 0 and 400 to 600 when it is 1, so the jump back at each loop is
    // not seen.
    const qreal x = -width() * 0.5 + m_shimmer * width() * 1.5;
    QLinearGradient gradient(x, 0, x + width() * 0.5, 0);
    gradient.setColorAt(0, QColor(238, 238, 238, 0));
    gradient.setColorAt(0.5, QColor(224, 224, 224, 150));
    gradient.setColorAt(1, QColor(238, 238, 238, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // Inset by 1 px to leave the border uncovered, with the same 12 px radius as the style sheet.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 12, 12);
}

// The texts are taken from the summary once, at construction; a later change to the patient does
// not reach this card. Its margins and minimum height match the practice card's.
InvoicePatientHeader::InvoicePatientHeader(const PatientSummary &summary, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicePatientHeader"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#invoicePatientHeader { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    setMinimumHeight(84);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(personGlyph, 24, this), 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    // The no-break space keeps the colon on the same line as its word, as French typography wants,
    // even when the label wraps.
    auto *title = plain(QStringLiteral("Patient\u00a0: ") + summary.fullName,
                        QStringLiteral("font-size: 15px; font-weight: bold; color: rgba(0,0,0,222);"), this);
    title->setObjectName(QStringLiteral("patientTitle"));
    column->addWidget(title);
    auto *sex = plain(summary.sexText, QStringLiteral("font-size: 13px; color: #616161;"), this);
    sex->setObjectName(QStringLiteral("patientSex"));
    column->addWidget(sex);
    auto *age = plain(QStringLiteral("Âge\u00a0: ") + summary.ageText, QStringLiteral("font-size: 13px; color: #616161;"), this);
    age->setObjectName(QStringLiteral("patientAge"));
    column->addWidget(age);
    column->addStretch();
    row->addLayout(column, 1);
}

// Takes over `body`, which must not be null: it becomes a child of the card and is destroyed with
// it. The card belongs to `parent`, or to the caller when none is given.
QWidget *invoiceCard(char16_t glyph, const QString &title, QWidget *body, QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("invoiceCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#invoiceCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *icon = new QLabel(card);
    icon->setPixmap(theme::icon(glyph, theme::primary, 22).pixmap(22, 22));
    heading->addWidget(icon);
    auto *label = plain(title, QStringLiteral("font-size: 16px; font-weight: bold; color: rgba(0,0,0,222);"), card);
    heading->addWidget(label, 1);
    column->addLayout(heading);
    body->setParent(card);
    column->addWidget(body);
    return card;
}
