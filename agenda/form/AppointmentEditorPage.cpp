/*
 * Builds a fixed title bar above a scrolling page that holds one AppointmentForm. The form does
 * the editing and saving and reports its end through finished, while the close button runs the
 * cancel action itself. Both routes end in closePage, which hands the page to closePanel.
 */
#include "agenda/form/AppointmentEditorPage.h"

#include "frame/theme/Theme.h"
#include "frame/ui/display/SidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// m_cancel is copied from actions before the body moves actions into the form, so the close button
// keeps a callable of its own.
AppointmentEditorPage::AppointmentEditorPage(Appointment appointment, AppointmentFormActions actions,
                                             std::optional<UserSummary> practitioner, QWidget *parent)
    : QWidget(parent)
    , m_cancel(actions.cancel)
{
    setObjectName(QStringLiteral("appointmentEditorPage"));
    // A QWidget subclass paints its style sheet background only with this attribute. The #id
    // selector keeps the white from cascading to the children.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#appointmentEditorPage { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("editorTitleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#editorTitleBar { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 8, 8, 8);
    auto *title = new QLabel(QStringLiteral("Rendez-vous"), bar);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("editorCloseButton"));
    close->setIcon(theme::icon(theme::glyph::close, theme::textSecondary, 22));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fermer"));
    close->setCursor(Qt::PointingHandCursor);
    m_close = close;
    barLayout->addWidget(title, 1);
    barLayout->addWidget(close);
    layout->addWidget(bar);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget hands ownership to the scroll area.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(16, 12, 16, 16);
    m_form = new AppointmentForm(std::move(appointment), std::move(actions), std::move(practitioner),
                                 AppointmentForm::Layout::Page, true, content);
    contentLayout->addWidget(m_form);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // The form has already run its own save, cancel or delete handling by then, so only the
    // closing is left and m_cancel is not called here.
    connect(m_form, &AppointmentForm::finished, this, &AppointmentEditorPage::closePage);
    // The close button leaves at once, without the cancel button's question.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_cancel)
            m_cancel();
        closePage();
    });
}

void AppointmentEditorPage::closePage()
{
    closePanel(this);
}
