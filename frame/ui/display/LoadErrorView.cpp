/*
 * Stacks a title, a message and a retry button in the middle of the space it is given. It only
 * displays and reports: a click is passed on as retryRequested, and the owner starts the new load
 * and decides when the view is shown or hidden.
 */
#include "frame/ui/display/LoadErrorView.h"

#include "frame/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoadErrorView::LoadErrorView(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadError"));
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("loadErrorTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(theme::error.name()));
    // Starts empty; the owner fills it through setMessage() when a load fails.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("loadErrorMessage"));
    // The text may come from a server, so markup in it is shown literally rather than interpreted.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161;"));
    m_retry = new QPushButton(QStringLiteral("Réessayer"), this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                          " border-radius: 18px; padding: 8px 24px; font-weight: 600; }"
                                          "QPushButton:hover { background: #0D68AD; }")
                               .arg(theme::primary.name()));
    // Signal to signal: nothing changes here on a click, so the old message stays until the owner
    // replaces it.
    connect(m_retry, &QPushButton::clicked, this, &LoadErrorView::retryRequested);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void LoadErrorView::setTitle(const QString &title)
{
    m_title->setText(title);
}

void LoadErrorView::setMessage(const QString &message)
{
    m_message->setText(message);
}

// Reads the text back from the label, which is its only store; this works while the view is
// hidden, and InfiniteList relies on it to hand the message to its RemoteView.
QString LoadErrorView::message() const
{
    return m_message->text();
}
