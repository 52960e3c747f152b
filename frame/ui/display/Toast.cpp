#include "frame/ui/display/Toast.h"

#include "frame/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QPointer<QWidget> &current()
{
    static QPointer<QWidget> toast;
    return toast;
}

QColor colourOf(NotificationVelmorType kind)
{
    switch (kind) {
    case NotificationVelmorType::success: return theme::toastSuccess;
    case NotificationVelmorType::error: return theme::toastError;
    case NotificationVelmorType::warning: return theme::toastWarning;
    case NotificationVelmorType::info: return theme::toastInfo;
    }
    return theme::toastInfo;
}

} // namespace

void showToast(QWidget *context, NotificationVelmorType kind, const QString &title, const QString &message)
{
    if (current())
        current()->deleteLater();
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return;
    auto *card = new QWidget(window);
    card->setObjectName(QStringLiteral("toast"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#toast { background: %1; border-radius: 8px; } QLabel { color: white; }")
                            .arg(colourOf(kind).name()));
    auto *layout = new QVBoxLayout(card);
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("toastTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    auto *messageLabel = new QLabel(message, card);
    messageLabel->setObjectName(QStringLiteral("toastMessage"));
    messageLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    card->adjustSize();
    card->move(10, window->height() - card->height() - 20);
    card->show();
    card->raise();
    current() = card;
    QPointer<QWidget> guarded(card);
    QTimer::singleShot(5000, card, [guarded] {
        if (guarded)
            guarded->deleteLater();
    });
}

QWidget *currentToast()
{
    return current();
}
