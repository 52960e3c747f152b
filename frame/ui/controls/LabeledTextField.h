#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class FieldBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The kind of text a field takes. Date fields get the "dd/MM/yyyy" typing help
// and a date picker; time fields the "HH:mm" help and a time picker; the other
// kinds only tell the editor what is typed.
enum class FieldKind { Text, Number, Email, Phone, Date, Time };

// Words: the first letter of each word in capitals; Characters: every letter.
enum class Capitalization { None, Words, Characters };

struct LabeledTextFieldParams
{
    QString initialValue;
    QString label;
    std::optional<QString> requiredMessage;
    FieldKind keyboardType = FieldKind::Text;
    std::function<void(const QString &)> onChanged;
    std::function<void(const QString &)> onPicked;
    bool required = true;
    bool enabled = true;
    std::optional<int> maxLines;
    std::optional<int> minLines;
    bool readOnly = false;
    QDate firstDate = QDate(1900, 1, 1);
    QDate lastDate = QDate(2100, 1, 1);
    // Set, a typed date outside firstDate…lastDate shows this message.
    std::optional<QString> outOfRangeMessage;
    Capitalization capitalization = Capitalization::None;
    // Each filter receives the text as typed and returns the text to keep.
    QList<std::function<QString(const QString &)>> inputFormatters;
    bool keepsFocusOnEnter = false;
    bool autofocus = false;
    bool obscureText = false;
    bool showCounter = false;
    std::optional<int> maxLength;
    QString placeholder;
    // The field checks itself as soon as the user has typed in it (each
    // change, and on leaving it), not only when the form is validated.
    bool validatesOnInteraction = false;
};

// The labelled, validated text field of every form.
class LabeledTextField : public QWidget
{
    Q_OBJECT

public:
    explicit LabeledTextField(LabeledTextFieldParams params, QWidget *parent = nullptr);
    ~LabeledTextField() override;

    QString text() const;

    // The owner changes the shown text by passing another initial value; the
    // same value again leaves the user's typing alone.
    void setInitialValue(const QString &value);

    // A form whose rules change with another field's value (a role) asks
    // for its text or makes it required in place; the typing stays.
    void setLabel(const QString &label);
    void setRequired(bool required);
    // The earliest date the picker offers (another field's date may move it).
    void setFirstDate(const QDate &first) { m_params.firstDate = first; }

    // The message the form would show, empty when the field is valid.
    QString validationMessage() const;
    // Runs the validator and shows its message under the field. From then on
    // the field checks itself at each change: a message changes or goes as
    // the user corrects the field.
    bool validate();
    // The message under the field as shown now ("" when none shows).
    QString shownMessage() const;
    // Validates every field inside `form`; all of them show their messages.
    static bool validateAll(QWidget *form);

    bool isMultiLine() const { return m_area != nullptr; }
    QWidget *editor() const;
    const LabeledTextFieldParams &params() const { return m_params; }

    // Strict readings: the date must exist and its year has four digits;
    // hours stop at 23 and minutes at 59. One- or two-digit parts are accepted.
    static std::optional<QDate> readDate(const QString &text);
    static std::optional<QTime> readTime(const QString &text);

    static inline const QString invalidDateMessage = QStringLiteral("Veuillez saisir une date valide (jj/mm/aaaa)");
    static inline const QString invalidTimeMessage = QStringLiteral("Veuillez saisir une heure valide (hh:mm)");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildEditor();
    void setEditorText(const QString &text);
    void writePicked(const QString &written);
    void userEdited(const QString &typed);
    // After a change: the field checks itself again once it has been
    // validated, or when it validates as the user interacts.
    void revalidateAfterChange();
    QString typingHelp(const QString &text) const;
    void updateCounter();
    void updateHeight();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickTime();
    QCoro::Task<> pickDateSteps();
    QCoro::Task<> pickTimeSteps();

    LabeledTextFieldParams m_params;
    FieldBox *m_box = nullptr;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    QToolButton *m_picker = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_counter = nullptr;
    bool m_lastKeyWasBackspace = false;
    bool m_programmatic = false;
    bool m_shownOnce = false;
    bool m_picking = false;
    bool m_interacted = false;
    // Validated once (by its form or by itself): from then on it follows the text.
    bool m_checked = false;
};
