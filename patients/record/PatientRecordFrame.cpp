/*
 * Lays out one panel of the patient record: a breadcrumb line with a cross, a scrolling body and,
 * when actions are given, a row of them at the right. The constructor builds it once from the
 * parameters, which the frame keeps because the cross reads its callbacks from them later. A click
 * on the cross hands over to onClose when there is one; otherwise unsaved typing is asked about,
 * onCloseConfirmed runs and the list of patients opens. That path can suspend, so it checks that
 * the frame still exists.
 */
#include "patients/record/PatientRecordFrame.h"

#include "frame/routing/Router.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/RecordIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame *frameDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #C9DDEC; border: none;"));
    return line;
}

} // namespace

PatientRecordFrame::PatientRecordFrame(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("patientRecordFrame"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute; the
    // object name in the selector keeps the colour off the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#patientRecordFrame { background: %1; }").arg(background));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 12, 8);
    layout->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->addWidget(new Breadcrumb(m_params.breadcrumb, this), 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("recordFrameClose"));
    close->setIcon(recordicons::icon(recordicons::close, QColor(0x42, 0x42, 0x42), 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fermer"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] { askToClose(); });
    m_close = close;
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    layout->addWidget(frameDivider(this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("recordFrameScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // Without a body an empty widget stands in, so body() is never null after construction; the
    // scroll area then owns it.
    m_body = m_params.body ? m_params.body : new QWidget;
    m_body->setAutoFillBackground(false);
    scroll->setWidget(m_body);
    layout->addWidget(scroll, 1);

    if (!m_params.actions.isEmpty()) {
        layout->addWidget(frameDivider(this));
        auto *actions = new QHBoxLayout;
        actions->setSpacing(12);
        actions->addStretch(1);
        for (QWidget *action : m_params.actions)
            actions->addWidget(action);
        layout->addLayout(actions);
    }
}

QCoro::Task<> PatientRecordFrame::askToClose()
{
    // A close of its own asks what it has to.
    if (m_params.onClose) {
        m_params.onClose();
        co_return;
    }
    QPointer<PatientRecordFrame> self(this);
    // Leaving for the list ends the whole record: what was typed anywhere in
    // it is the typing guard's to ask about, once (nothing when nothing
    // changed), and whatever the cross does comes after the answer, so
    // "Rester" changes nothing.
    QWidget *going = this;
    // The walk goes on to the top, so the outermost record page wins; outside a page the frame
    // itself is checked.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<PatientRecordPage *>(w))
            going = w;
    if (!co_await unsavedtyping::mayDrop(going, this) || !self)
        co_return;
    // Called from a local copy: the callback may delete this frame, and m_params with it, while it
    // is still running.
    std::function<void()> confirmedCallback = m_params.onCloseConfirmed;
    if (confirmedCallback)
        confirmedCallback();
    // The callback may have ended the frame; the router then navigates without a widget to start
    // from.
    if (self)
        goToPath(self, QStringLiteral("/patients"));
    else
        appRouter().go(QStringLiteral("/patients"));
}
