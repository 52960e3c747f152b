/*
 * Shows one styled checkbox and passes each toggle on to a callback, keeping the current state in
 * m_ticked.
 */
#include "frame/ui/controls/AutoConfirmationCheckbox.h"

#include <QCheckBox>
#include <QHBoxLayout>

AutoConfirmationCheckbox::AutoConfirmationCheckbox(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_box(new QCheckBox(text, this))
    , m_onChanged(std::move(onChanged))
    , m_ticked(value)
{
    setObjectName(QStringLiteral("autoConfirmationCheckbox"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(m_box);
    layout->addStretch();
    m_box->setObjectName(QStringLiteral("checkBox"));
    m_box->setCursor(Qt::PointingHandCursor);
    m_box->setStyleSheet(QStringLiteral(
        "QCheckBox { font-size: 14px; spacing: 10px; }"
        "QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid #616161; border-radius: 3px; background: white; }"
        "QCheckBox::indicator:checked { border-color: #107ACA; background: #107ACA;"
        " image: url(:/controls/check.svg); }"));
    // Set before the signal is connected, so the initial value is not reported as a change.
    m_box->setChecked(m_ticked);
    connect(m_box, &QCheckBox::toggled, this, [this](bool ticked) {
        // Stored before the callback runs, so isTicked() already gives the new state inside it.
        m_ticked = ticked;
        if (m_onChanged)
            m_onChanged(ticked);
    });
}
