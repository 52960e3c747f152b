/*
 * Shows a collapsible tile for picking one practitioner: a header with the current choice or a
 * prompt, and rows that unfold beneath it. The first show event starts load(), which puts the
 * remote view in its loading state, awaits the lookup and ends in showList() or showFailure(). A
 * click on a row and the clear button both go through select(), which stores the choice, redraws
 * the header, folds the rows and then calls the callback. The expanded state is read from the rows
 * widget itself, not kept in a flag.
 */
#include "frame/ui/controls/PractitionerPicker.h"

#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/UserAvatar.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A clickable row of the picker: avatar, user name, e-mail.
class PractitionerRow : public QWidget
{
public:
    PractitionerRow(const UserSummary &user, std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("practitionerRow"));
        setCursor(Qt::PointingHandCursor);
        // A QWidget subclass does not paint its style sheet background by default; this attribute
        // makes it do so.
        setAttribute(Qt::WA_StyledBackground);
        // Repaints the row as the mouse enters and leaves, which the :hover rule below depends on.
        setAttribute(Qt::WA_Hover);
        setStyleSheet(QStringLiteral("#practitionerRow { background: white; }"
                                     "#practitionerRow:hover { background: #F2F7FC; }"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(16);
        row->addWidget(new UserAvatar(user.shownName(), 40, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        // A long name or address ends with "…" and reads whole in its
        // tooltip: a narrow column keeps its width and the row its avatar.
        auto *name = new ElidedLabel(user.shownName(), this);
        name->setObjectName(QStringLiteral("rowTitle"));
        name->setStyleSheet(QStringLiteral("font-size: 15px; background: transparent;"));
        auto *email = new ElidedLabel(user.email, this);
        email->setObjectName(QStringLiteral("rowSubtitle"));
        email->setStyleSheet(QStringLiteral("font-size: 13px; color: #616161; background: transparent;"));
        texts->addWidget(name);
        texts->addWidget(email);
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the row, so a press can still be abandoned by dragging off
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            // The call runs on a copy: if it led to the row's deletion, the function being
            // executed would still exist. Nothing of the row is touched afterwards.
            auto onClick = m_onClick;
            onClick();
        }
    }

private:
    std::function<void()> m_onClick;
};

// The header of the expandable tile: a click expands or collapses it.
class ClickableHeader : public QWidget
{
public:
    ClickableHeader(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Passes an empty lookup on purpose: load() tests for it and then asks ControlLookups instead.
PractitionerPicker::PractitionerPicker(OnSelected onSelected, QWidget *parent)
    : PractitionerPicker(ControlLookups::Practitioners{}, std::move(onSelected), parent)
{
}

PractitionerPicker::PractitionerPicker(ControlLookups::Practitioners load, OnSelected onSelected, QWidget *parent)
    : QFrame(parent)
    , m_load(std::move(load))
    , m_onSelected(std::move(onSelected))
    , m_stack(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("practitionerPicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#practitionerPicker { background: white; border-radius: 12px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 55));
    setGraphicsEffect(shadow);

    m_stack->setContentsMargins(0, 0, 0, 0);
    m_listPage = new QWidget(this);
    auto *list = new QVBoxLayout(m_listPage);
    list->setContentsMargins(0, 4, 0, 4);
    list->setSpacing(0);
    m_header = new ClickableHeader([this] { setExpanded(!isExpanded()); }, m_listPage);
    m_header->setObjectName(QStringLiteral("pickerHeader"));
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(16, 8, 16, 8);
    header->setSpacing(16);
    m_headerAvatar = new UserAvatar(QString(), 40, m_header);
    m_headerAvatar->hide();
    header->addWidget(m_headerAvatar);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(2);
    m_headerTitle = new ElidedLabel(m_header);
    m_headerTitle->setObjectName(QStringLiteral("headerTitle"));
    m_headerTitle->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 500;"));
    m_headerSubtitle = new ElidedLabel(m_header);
    m_headerSubtitle->setObjectName(QStringLiteral("headerSubtitle"));
    m_headerSubtitle->setStyleSheet(QStringLiteral("font-size: 13px; color: #616161;"));
    headerTexts->addWidget(m_headerTitle);
    headerTexts->addWidget(m_headerSubtitle);
    header->addLayout(headerTexts, 1);
    // A chosen practitioner can be taken back: the picker returns to its prompt.
    m_clear = new QToolButton(m_header);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setToolTip(clearTip);
    m_clear->setAccessibleName(clearTip);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(controlicons::icon(controlicons::Glyph::Close, QColor(0x61, 0x61, 0x61), 20));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The button takes a left click itself, so clearing does not also toggle the header it sits
    // on.
    connect(m_clear, &QToolButton::clicked, this, [this] { select(std::nullopt); });
    header->addWidget(m_clear);
    m_chevron = new QLabel(m_header);
    header->addWidget(m_chevron);
    list->addWidget(m_header);
    m_rows = new QWidget(m_listPage);
    m_rows->setObjectName(QStringLiteral("practitionerRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rows->hide();
    list->addWidget(m_rows);
    // The list once the practitioners have come; until then, and when they
    // could not be read, what the back-end is doing in its place.
    m_remote = new RemoteView(m_listPage, {QStringLiteral("Chargement des praticiens…"), loadErrorTitle}, this);
    m_remote->errorView()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"))->setObjectName(QStringLiteral("errorTitle"));
    m_errorText = m_remote->errorView()->messageLabel();
    m_errorText->setObjectName(QStringLiteral("errorText"));
    // Retrying is the way to a second load(): showEvent() starts one only from NotStarted, a phase
    // that is never restored.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { this->load(); });
    m_stack->addWidget(m_remote);
    // These two calls come last because they touch the header widgets, the rows and the chevron,
    // which must all exist. The rows are hidden already; setExpanded(false) is still needed to
    // draw the chevron for the first time.
    refreshHeader();
    setExpanded(false);
}

bool PractitionerPicker::isExpanded() const
{
    // isHidden() tells only whether the rows themselves were hidden. isVisible() would also be
    // false while the picker or its window is not on screen, and the header would then toggle
    // wrongly.
    return !m_rows->isHidden();
}

void PractitionerPicker::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Later hide and show cycles find another phase and leave the list, or the error, as it is.
    if (m_phase == Phase::NotStarted)
        load();
}

QCoro::Task<> PractitionerPicker::load()
{
    // The picker can be destroyed while the coroutine is suspended. This guard lives in the
    // coroutine frame, so it can still be tested afterwards.
    QPointer<PractitionerPicker> self(this);
    // Set before the wait, so that a show event arriving in the meantime does not start a second
    // load.
    m_phase = Phase::Loading;
    m_remote->showLoading();
    // Declared outside the try block so that success and failure are both handled after it, past
    // the single check that the picker still exists.
    QList<UserSummary> practitioners;
    QString failure;
    bool failed = false;
    try {
        // The lookup is taken at the first show, when every subsystem has registered.
        const ControlLookups::Practitioners lookup = m_load ? m_load : ControlLookups::practitioners();
        // The lookup is a local, so the function object lasts as long as the wait, even if the
        // picker and its m_load are gone by then.
        practitioners = co_await lookup();
    } catch (const std::exception &error) {
        failed = true;
        failure = errorText(error);
    } catch (...) {
        failed = true;
        failure = QStringLiteral("Erreur inconnue");
    }
    // No member may be used after the wait before this check.
    if (!self)
        co_return;
    if (failed)
        showFailure(failure);
    else
        showList(practitioners);
}

void PractitionerPicker::showFailure(const QString &text)
{
    m_phase = Phase::Failed;
    m_remote->showFailed(text);
}

void PractitionerPicker::showList(const QList<UserSummary> &practitioners)
{
    // An empty list is still a list: the tile shows its prompt and no row.
    m_phase = Phase::Loaded;
    // The rows come after the header for Tab, though made after the window.
    QWidget *before = m_clear;
    // Rows are appended without clearing: a load that failed earlier has added none.
    for (const UserSummary &user : practitioners) {
        // The user is captured by value, since the list it comes from ends with load().
        auto *row = new PractitionerRow(user, [this, user] { select(user); }, m_rows);
        m_rowsLayout->addWidget(row);
        // Each row is linked to the one before it: with two rows, clear button to first, then
        // first to second.
        QWidget::setTabOrder(before, row);
        before = row;
    }
    m_remote->showLoaded();
}

void PractitionerPicker::select(const std::optional<UserSummary> &user)
{
    m_selected = user;
    refreshHeader();
    // A row chosen by the keys folds away: the keyboard stays on the picker.
    const bool fromRows = focusWidget() && (m_rows->isAncestorOf(focusWidget()) || focusWidget() == m_clear);
    if (fromRows)
        m_header->setFocus(Qt::OtherFocusReason);
    setExpanded(false);
    // Called last, so selected(), the header and the folded rows already reflect the choice when
    // the callback runs.
    if (m_onSelected)
        m_onSelected(user);
}

void PractitionerPicker::setExpanded(bool expanded)
{
    m_rows->setVisible(expanded);
    const QIcon chevron = controlicons::icon(controlicons::Glyph::ExpandMore, QColor(0x61, 0x61, 0x61), 24);
    QPixmap pixmap = chevron.pixmap(24, 24);
    // One glyph serves both states: turned by 180 degrees, the downward chevron points up.
    if (expanded)
        pixmap = pixmap.transformed(QTransform().rotate(180));
    m_chevron->setPixmap(pixmap);
    updateGeometry();
}

void PractitionerPicker::refreshHeader()
{
    if (m_selected) {
        m_headerAvatar->setUserName(m_selected->shownName());
        m_headerAvatar->show();
        // A chosen name may end with "…"; the prompt reads whole.
        m_headerTitle->setLeastText(QString());
        m_headerTitle->setFullText(m_selected->shownName());
        m_headerSubtitle->setFullText(m_selected->email);
        m_headerSubtitle->show();
        m_clear->show();
    } else {
        m_clear->hide();
        m_headerAvatar->hide();
        m_headerTitle->setLeastText(choosePrompt);
        m_headerTitle->setFullText(choosePrompt);
        // Emptied as well as hidden, so that the label does not keep the e-mail of the previous
        // choice.
        m_headerSubtitle->setFullText(QString());
        m_headerSubtitle->hide();
    }
}
