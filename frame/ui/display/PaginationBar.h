#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// Previous and next page of a paged list, right-aligned: "2 - 5 sur 43". It
// neither checks nor clamps the numbers; its owner reloads and rebuilds it.
class PaginationBar : public QWidget
{
    Q_OBJECT

public:
    PaginationBar(int currentPage, int totalPages, int totalCount, bool hasPreviousPage, bool hasNextPage,
                  std::function<void(int)> onPageChanged, QWidget *parent = nullptr);

    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QString text() const;

private:
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_text = nullptr;
};
