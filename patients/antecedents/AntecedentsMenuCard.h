#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QToolButton;
class RecordSectionTile;
class RemoteView;

// "ANTÉCÉDENTS" in the record's section menu: it folds; unfolded it offers
// the management page, the record's antecedents by category (a tap edits
// one, a plus adds one) and the way of life. It follows the record.
class AntecedentsMenuCard : public QWidget
{
    Q_OBJECT

public:
    explicit AntecedentsMenuCard(QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QWidget *headerButton() const { return m_header; }
    RecordSectionTile *manageTile() const { return m_manage; }
    // The rows of the antecedents, in order (tests click them).
    QList<QWidget *> antecedentRows() const;
    QList<QToolButton *> addButtons() const;
    QToolButton *lifestyleButton() const { return m_lifestyleButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QCoro::Task<> retry();
    QCoro::Task<> openManagement();

    QWidget *m_header = nullptr;
    QLabel *m_chevron = nullptr;
    QWidget *m_content = nullptr;
    RecordSectionTile *m_manage = nullptr;
    RemoteView *m_remote = nullptr;
    bool m_retrying = false;
    QWidget *m_categories = nullptr;
    QVBoxLayout *m_categoriesLayout = nullptr;
    // What the rows show now, to tell a notification that changes them.
    QStringList m_shown;
    bool m_built = false;
    QToolButton *m_lifestyleButton = nullptr;
    bool m_expanded = false;
};
