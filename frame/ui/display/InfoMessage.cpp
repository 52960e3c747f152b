/*
 * Builds two fixed messages out of centred bold lines, one with an animation between its title and
 * text, the other with text alone. Both get their labels from boldLine() and do all their work in
 * the constructor; the child widgets belong to the message and go with it.
 */
#include "frame/ui/display/InfoMessage.h"

#include "frame/ui/display/LottieView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *boldLine(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so that a title or message containing markup characters is shown as written
    // instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700; color: rgba(0,0,0,222);"));
    return label;
}

} // namespace

InfoMessage::InfoMessage(const QString &title, const QString &message, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("infoMessage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(boldLine(title, QStringLiteral("infoMessageTitle"), this));
    auto *animation = new LottieView(QStringLiteral(":/assets/lotties/not_found.json"), this);
    // The fixed size keeps the 200 px square in the layout even if the animation cannot be loaded
    // and nothing is painted there.
    animation->setFixedSize(200, 200);
    layout->addWidget(animation, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(boldLine(message, QStringLiteral("infoMessageText"), this));
    layout->addSpacing(10);
}

EmptyHistoryMessage::EmptyHistoryMessage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyHistoryMessage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Together with the stretch at the end, this centres the two lines vertically in whatever
    // height the widget is given.
    layout->addStretch();
    layout->addWidget(boldLine(QStringLiteral("Pas encore de documents"), QStringLiteral("emptyHistoryTitle"), this));
    layout->addSpacing(10);
    layout->addWidget(boldLine(QStringLiteral("Aucune consultation n'a été enregistrée pour le moment."),
                               QStringLiteral("emptyHistoryText"), this));
    layout->addStretch();
}
