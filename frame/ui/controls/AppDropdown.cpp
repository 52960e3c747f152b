/*
 * Wraps a combo box in a labelled field and maps its rows to values. The combo's rows and m_items
 * stand in the same order, so a row's index finds its value; fill() rebuilds both sides together
 * and then selects through setValue(). Only a choice by the user reaches the callback.
 */
#include "frame/ui/controls/AppDropdown.h"

#include "frame/ui/controls/FieldBox.h"

#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

AppDropdown::AppDropdown(QString label, QList<DropdownItem> items, QVariant value,
                         std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_box(new FieldBox(label, this))
    , m_combo(new QComboBox(m_box))
    , m_items(std::move(items))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("appDropdown"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    m_combo->setObjectName(QStringLiteral("dropdownCombo"));
    m_combo->setView(new QListView(m_combo));
    m_combo->setCursor(Qt::PointingHandCursor);
    m_combo->setStyleSheet(QStringLiteral(
        "QComboBox { background: transparent; border: none; padding: 2px 12px; font-size: 14px; }"
        "QComboBox::drop-down { border: none; width: 28px; }"
        "QComboBox::down-arrow { image: url(:/controls/expand.svg); width: 20px; height: 20px; }"
        "QComboBox QAbstractItemView { background: white; border: 1px solid #E0E0E0; border-radius: 8px;"
        " padding: 4px; outline: none; selection-background-color: #E3F0FA; selection-color: black; }"
        "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; }"));
    m_box->setContent(m_combo);
    fill(value);
    // activated is emitted for the user's choices, not for setCurrentIndex(), so setValue() and
    // setItems() stay silent. Choosing the current row again does call back with the same value.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_items.size())
            return;
        if (m_onChanged)
            m_onChanged(m_items[index].value);
    });
}

void AppDropdown::fill(const QVariant &value)
{
    m_filling = true;
    m_combo->clear();
    // Single rows can be disabled only through a standard item model; with another model they stay
    // selectable.
    auto *model = qobject_cast<QStandardItemModel *>(m_combo->model());
    for (const DropdownItem &item : m_items) {
        m_combo->addItem(item.label, item.value);
        if (!item.enabled && model)
            model->item(m_combo->count() - 1)->setEnabled(false);
    }
    m_filling = false;
    // Adding to an empty combo selects its first row, so the wanted selection is set after the
    // rows are in.
    setValue(value);
}

void AppDropdown::setItems(QList<DropdownItem> items, const QVariant &value)
{
    m_items = std::move(items);
    fill(value);
}

void AppDropdown::setValue(const QVariant &value)
{
    // The first equal value wins, and a value that is not in the list clears the selection. A
    // disabled item can still be selected from here.
    int index = -1;
    if (value.isValid()) {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items[i].value == value) {
                index = i;
                break;
            }
        }
    }
    m_combo->setCurrentIndex(index);
}

// Without a selection the result is an invalid QVariant, which setValue() takes as no selection.
QVariant AppDropdown::value() const
{
    const int index = m_combo->currentIndex();
    return index >= 0 && index < m_items.size() ? m_items[index].value : QVariant();
}
