/*
 * Lays out a label above a content widget, with an optional trailing widget beside both, and
 * derives the whole look from three independent flags. Each look setter stores its flag and
 * rebuilds the style sheet from all three, so the order in which they are called does not matter.
 */
#include "frame/ui/controls/FieldBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

FieldBox::FieldBox(const QString &label, QWidget *parent)
    : QFrame(parent)
    , m_label(new QLabel(label, this))
    , m_column(new QVBoxLayout)
{
    setObjectName(QStringLiteral("fieldBox"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 6, 10);
    row->setSpacing(0);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    m_label->setObjectName(QStringLiteral("fieldLabel"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setContentsMargins(12, 0, 12, 0);
    // An empty label is hidden, so it takes no height above the content.
    m_label->setVisible(!label.isEmpty());
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_column->addWidget(m_label);
    row->addLayout(m_column, 1);
    restyle();
}

void FieldBox::setContent(QWidget *content)
{
    m_content = content;
    m_column->addWidget(content);
    // The label names the field for a screen reader (Qt reads a label's
    // buddy among the label's siblings), whatever the label says later.
    m_label->setBuddy(content);
}

void FieldBox::setTrailing(QWidget *trailing)
{
    m_trailing = trailing;
    // The cast relies on the constructor having installed a QHBoxLayout as this widget's layout.
    // The column has the stretch, so the trailing widget keeps to its own width.
    static_cast<QHBoxLayout *>(layout())->addWidget(trailing, 0, Qt::AlignVCenter);
}

void FieldBox::setReadOnlyLook(bool readOnly)
{
    m_readOnly = readOnly;
    restyle();
}

void FieldBox::setErrorLook(bool error)
{
    m_error = error;
    restyle();
}

void FieldBox::setFocusLook(bool focused)
{
    m_focused = focused;
    restyle();
}

void FieldBox::restyle()
{
    // Error wins over focus, and focus over the neutral colour; the read-only fill is chosen
    // separately and combines with any of them.
    const QString border = m_error ? QStringLiteral("#D32F2F") : m_focused ? QStringLiteral("#107ACA") : QStringLiteral("#E0E0E0");
    const QString labelColor = m_error ? QStringLiteral("#D32F2F") : m_focused ? QStringLiteral("#107ACA") : QStringLiteral("#616161");
    // The rules select by object name, so the names set in the constructor must stay the same as
    // these.
    setStyleSheet(QStringLiteral("#fieldBox { background: %1; border: 1px solid %2; border-radius: 8px; }"
                                 "#fieldLabel { color: %3; font-size: 12px; background: transparent; }")
                      .arg(m_readOnly ? QStringLiteral("#F5F5F5") : QStringLiteral("white"), border, labelColor));
}
