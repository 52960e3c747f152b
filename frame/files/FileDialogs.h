#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

// The system's file dialog, behind a seam: the native dialog in the
// application, a scripted one in tests and screenshots.
class FileDialogs
{
public:
    virtual ~FileDialogs();

    // The chosen paths in the dialog's order; nullopt when the user cancels.
    virtual QCoro::Task<std::optional<QStringList>> openFiles(QString title, QStringList extensions) = 0;
    // The path chosen to save a file under, starting from a proposed name; nullopt when the user cancels.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName) = 0;

    // Where both dialogs open: the user's documents folder (the home folder
    // when there is none).
    static QString startingFolder();
};

class NativeFileDialogs : public FileDialogs
{
public:
    QCoro::Task<std::optional<QStringList>> openFiles(QString title, QStringList extensions) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName) override;
};

// Answers each dialog with the next scripted answer; with none left, it cancels.
class ScriptedFileDialogs : public FileDialogs
{
public:
    void answer(QStringList paths) { m_answers.append(Answer{std::move(paths), {}}); }
    void cancel() { m_answers.append(Answer{std::nullopt, {}}); }
    void fail(QString text) { m_answers.append(Answer{std::nullopt, std::move(text)}); }

    QCoro::Task<std::optional<QStringList>> openFiles(QString title, QStringList extensions) override;

    // Save dialogs have their own answers: a path, a cancel, or an error.
    void answerSave(QString path) { m_saveAnswers.append(Answer{QStringList{std::move(path)}, {}}); }
    void cancelSave() { m_saveAnswers.append(Answer{std::nullopt, {}}); }
    void failSave(QString text) { m_saveAnswers.append(Answer{std::nullopt, std::move(text)}); }
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString proposedName) override;

    // What the dialogs were opened with, in order.
    QList<QStringList> askedExtensions;
    // The title and proposed name of each save dialog, in order.
    QList<QPair<QString, QString>> askedSaves;

private:
    struct Answer
    {
        std::optional<QStringList> paths;
        QString error;
    };
    QList<Answer> m_answers;
    QList<Answer> m_saveAnswers;
};
