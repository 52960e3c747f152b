#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class Hunspell;

// A text a person reads, and the widget that shows it.
struct ShownText
{
    QString text;
    QString where;
};

// Reads every text on screen: what the widgets paint (labels, buttons, cells,
// headers, painted views) and what they hold for later (tooltips, window
// titles, placeholders, menu items, the rows of a closed drop-down). Every
// window, dialog, popup and toast shown while it listens is read as it appears,
// so a question that is answered before the end is read too.
class ShownTextCollector : public QObject
{
public:
    ShownTextCollector();
    ~ShownTextCollector() override;

    void clear() { m_texts.clear(); m_seen.clear(); }
    // Every visible window as it stands now.
    void readScreen();
    void read(QWidget *root, bool withHidden = false);
    const QList<ShownText> &texts() const { return m_texts; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `mayBeCut`: the text may end in a part of a word cut to its width.
    void add(const QString &text, const QString &where, bool mayBeCut = false);
    void readOne(QWidget *widget);
    bool holdsTyping(const QWidget *widget) const;

    QList<ShownText> m_texts;
    QSet<QString> m_seen;
    // The editors a person typed in.
    QSet<const QWidget *> m_typedIn;
};

// French as a French reader expects it: every word known to the French
// dictionary or to the practice's own list, and one typography.
class FrenchCheck
{
public:
    // `practiceWords`: one word a line, then its reason; '#' starts a comment.
    FrenchCheck(const QString &affix, const QString &dictionary, const QString &practiceWords);
    ~FrenchCheck();

    // What is wrong in one text, in words; texts of the practice's data
    // (`dataTexts`, as the back-end sent them) are its own and not read.
    QStringList faults(const QString &text, const QSet<QString> &dataTexts,
                       const QHash<QString, QList<QString>> &dataIndex) const;
    static QHash<QString, QList<QString>> indexOf(const QSet<QString> &dataTexts);

    // A problem with the word list itself (a word without its reason).
    const QStringList &listFaults() const { return m_listFaults; }
    bool known(const QString &word) const;

private:
    std::unique_ptr<Hunspell> m_speller;
    QSet<QString> m_practice;
    QStringList m_listFaults;
};

// The words of a text as the check reads them: letters with the apostrophes
// and hyphens inside them, never a run that touches a digit ("1er", "10h30").
QStringList wordsOf(const QString &text);
// Where those words are: start and length of each.
QList<QPair<qsizetype, qsizetype>> wordSpans(const QString &text);
// Faults of typography: a plain space or none before « : ; ? ! », inside
// « », "..." for "…", straight quotes, doubled spaces.
QStringList typographyFaults(const QString &text);
