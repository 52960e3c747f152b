#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class FieldBox;
class QComboBox;

struct DropdownItem
{
    QVariant value;
    QString label;
    bool enabled = true;
};

// The drop-down field of the forms. It keeps its own selection and hands each
// chosen value to `onChanged`; it validates nothing.
class AppDropdown : public QWidget
{
    Q_OBJECT

public:
    AppDropdown(QString label, QList<DropdownItem> items, QVariant value,
                std::function<void(const QVariant &)> onChanged, QWidget *parent = nullptr);

    // An invalid QVariant shows no selection.
    void setValue(const QVariant &value);
    QVariant value() const;
    void setItems(QList<DropdownItem> items, const QVariant &value);
    QComboBox *comboBox() const { return m_combo; }

private:
    void fill(const QVariant &value);

    FieldBox *m_box;
    QComboBox *m_combo;
    QList<DropdownItem> m_items;
    std::function<void(const QVariant &)> m_onChanged;
    bool m_filling = false;
};
