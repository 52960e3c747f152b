#include "frame/ui/display/Toast.h"

#include "frame/theme/Theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int lifetimeMs = 5000;

QPointer<QWidget> &current()
{
    static QPointer<QWidget> toast;
    return toast;
}

QColor colourOf(NotificationVelmorType kind)
{
    // By the kind's position in the enumeration.
    switch (kind) {
    case NotificationVelmorType::success: return theme::toastSuccess;
    case NotificationVelmorType::error: return theme::toastError;
    case NotificationVelmorType::warning: return theme::toastWarning;
    case NotificationVelmorType::info: return theme::toastInfo;
    }
    return theme::toastInfo;
}

// The body of the card: the title with an arrow, and the message that the
// header's click opens and closes. It starts collapsed, except for an error
// that explains itself: its explanation is what the user must read, and the
// card goes after five seconds.
class ToastContent : public QWidget
{
public:
    ToastContent(const QString &title, const QString &message, bool expanded, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("toastContent"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_header = new QWidget(this);
        m_header->setObjectName(QStringLiteral("toastHeader"));
        m_header->setCursor(Qt::PointingHandCursor);
        m_header->installEventFilter(this);
        auto *headerLayout = new QHBoxLayout(m_header);
        headerLayout->setContentsMargins(16, 12, 8, 12);
        headerLayout->setSpacing(8);
        m_title = new QLabel(title, m_header);
        m_title->setObjectName(QStringLiteral("toastTitle"));
        m_title->setTextFormat(Qt::PlainText);
        m_title->setWordWrap(true);
        m_title->setStyleSheet(QStringLiteral("color: white; font-size: 15px; font-weight: 500;"));
        headerLayout->addWidget(m_title, 1);
        m_arrow = new QLabel(m_header);
        m_arrow->setObjectName(QStringLiteral("toastArrow"));
        // The style sheet names the icon font: the application's sheet sets Roboto on every widget.
        m_arrow->setStyleSheet(QStringLiteral("color: white; font-family: \"Material Icons\"; font-size: 24px;"));
        headerLayout->addWidget(m_arrow);
        layout->addWidget(m_header);
        m_message = new QLabel(message, this);
        m_message->setObjectName(QStringLiteral("toastMessage"));
        m_message->setTextFormat(Qt::PlainText);
        m_message->setWordWrap(true);
        m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_message->setStyleSheet(QStringLiteral("color: white; font-size: 14px; padding: 0 16px 14px 16px;"));
        layout->addWidget(m_message);
        setExpanded(expanded);
    }

    bool isExpanded() const { return m_expanded; }

    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        m_message->setVisible(expanded);
        m_arrow->setText(QString(QChar(expanded ? theme::glyph::arrowDropUp : theme::glyph::arrowDropDown)));
        if (QWidget *card = parentWidget())
            QMetaObject::invokeMethod(card, "reposition", Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_header && event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            setExpanded(!m_expanded);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_arrow = nullptr;
    QLabel *m_message = nullptr;
    bool m_expanded = false;
};

} // namespace

// The card in the window: the kind's colour, rounded, shadowed, the content
// and a close button, placed by the window's width and kept there on resize.
class ToastCard : public QWidget
{
    Q_OBJECT

public:
    ToastCard(QWidget *window, const QColor &colour, const QString &title, const QString &message, bool expanded)
        : QWidget(window)
        , m_colour(colour)
    {
        setObjectName(QStringLiteral("toast"));
        setProperty("toastColour", colour);
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 51));
        shadow->setOffset(0, 4);
        shadow->setBlurRadius(8);
        setGraphicsEffect(shadow);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 6, 0);
        row->setSpacing(0);
        m_content = new ToastContent(title, message, expanded, this);
        row->addWidget(m_content, 1);
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("toastCloseButton"));
        close->setToolTip(QStringLiteral("Fermer"));
        close->setIcon(theme::icon(theme::glyph::close, Qt::white, 20));
        close->setIconSize({20, 20});
        close->setAutoRaise(true);
        close->setCursor(Qt::PointingHandCursor);
        close->setFixedSize(36, 36);
        close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; }"
                                            "QToolButton:hover { background: rgba(255,255,255,0.2); }"));
        // Level with the title whether the message is open or not.
        auto *closeColumn = new QVBoxLayout;
        closeColumn->setContentsMargins(0, 6, 0, 0);
        closeColumn->addWidget(close);
        closeColumn->addStretch();
        row->addLayout(closeColumn);
        connect(close, &QToolButton::clicked, this, [this] { dismiss(); });
        window->installEventFilter(this);
        reposition();
    }

    void dismiss()
    {
        hide();
        if (current() == this)
            current() = nullptr;
        deleteLater();
    }

    // The horizontal margins of the card for a window width.
    static QPair<int, int> margins(int windowWidth)
    {
        if (windowWidth < theme::wideLayoutWidth)
            return {10, 10};
        if (windowWidth < theme::toastWideWidth)
            return {20, 20};
        return {windowWidth / 2 + 150, 10};
    }

    Q_INVOKABLE void reposition()
    {
        QWidget *window = parentWidget();
        if (!window)
            return;
        const auto [left, right] = margins(window->width());
        const int width = qMax(80, window->width() - left - right);
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalSizeHint().height();
        setGeometry(left, topClearOfButtons(window, QRect(left, window->height() - 20 - height, width, height)), width,
                    height);
        raise();
    }

    // The top of `card`, moved up as far as it takes for it to cover none of
    // the buttons of the window it speaks of: a first click on "Annuler" or
    // "Enregistrer" must reach the button, not dismiss the toast. At the top
    // when no place below is free.
    int topClearOfButtons(QWidget *window, QRect card) const
    {
        QList<QRect> buttons;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->window() != window || !button->isVisible() || isAncestorOf(button))
                continue;
            // What shows of it: a button scrolled out of its view covers nothing.
            QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
            for (QWidget *up = button->parentWidget(); up && up != window; up = up->parentWidget())
                shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
            if (!shown.isEmpty())
                buttons.append(shown);
        }
        const int highest = 8;
        for (int tries = 0; tries <= buttons.size(); ++tries) {
            int above = card.top();
            for (const QRect &button : std::as_const(buttons))
                if (button.intersects(card))
                    above = qMin(above, button.top() - 8 - card.height());
            if (above == card.top())
                return card.top();
            if (above < highest)
                return highest;
            card.moveTop(above);
        }
        return card.top();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(rect(), theme::tileRadius, theme::tileRadius);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's buttons may move or appear after the toast came.
        if (watched == parentWidget()
            && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest
                || event->type() == QEvent::Show))
            reposition();
        return QWidget::eventFilter(watched, event);
    }

private:
    QColor m_colour;
    ToastContent *m_content = nullptr;
};

void showToast(QWidget *context, NotificationVelmorType kind, const QString &title, const QString &message)
{
    if (QWidget *shown = current()) {
        // One toast at a time: the new one replaces it at once.
        shown->hide();
        shown->deleteLater();
        current() = nullptr;
    }
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return;
    const bool explained = kind == NotificationVelmorType::error && !message.trimmed().isEmpty();
    auto *card = new ToastCard(window, colourOf(kind), title, message, explained);
    card->show();
    card->raise();
    current() = card;
    // Each toast keeps its own life: its timer dies with it, so an older
    // toast's timer never takes a newer toast away.
    QPointer<ToastCard> guarded(card);
    QTimer::singleShot(lifetimeMs, card, [guarded] {
        if (guarded)
            guarded->dismiss();
    });
}

QWidget *currentToast()
{
    return current();
}

#include "Toast.moc"
