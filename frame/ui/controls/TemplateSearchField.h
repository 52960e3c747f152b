#pragma once

#include "frame/ui/controls/PrescriptionTemplate.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;
#include "frame/ui/controls/SuggestionList.h"

struct TemplateSearchFieldParams
{
    QString hint;
    std::function<void(const PrescriptionTemplate &)> onSelected;
    std::function<QCoro::Task<ApiResult<QList<PrescriptionTemplate>>>(QString)> search;
    std::function<void()> onTap;
    // The bar's clear button: the text and the suggestions go, then this.
    std::function<void()> onClear;
    bool autofocus = false;
};

// The search bar of the prescription templates: tapping or typing opens the
// list, which asks `search` for the text at once (the empty text included).
class TemplateSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit TemplateSearchField(TemplateSearchFieldParams params, QWidget *parent = nullptr);
    ~TemplateSearchField() override;

    QLineEdit *editor() const { return m_line; }
    QToolButton *clearButton() const { return m_clear; }
    SuggestionList *suggestions() const { return m_list; }
    bool isSearchOpen() const;

    static inline const QString noTemplateText = QStringLiteral("Aucun modèle trouvé");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openSearch();
    void closeSearch();
    void askFor(const QString &text);
    QCoro::Task<> runSearch(QString text, quint64 generation);
    void showResult(const QString &text, const ApiResult<QList<PrescriptionTemplate>> &result);

    TemplateSearchFieldParams m_params;
    QWidget *m_bar;
    QLineEdit *m_line;
    QToolButton *m_clear = nullptr;
    QPointer<SuggestionList> m_list;
    quint64 m_generation = 0;
    bool m_shownOnce = false;
};
