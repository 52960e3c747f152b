#pragma once

#include "consultations/ExternalDocument.h"
#include "frame/files/SelectedFile.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QSet>
#include <QWidget>

#include <functional>

class CancelEntryButton;
class ExternalDocumentForm;
class FormButton;
class QCheckBox;
class QListWidget;
class QStackedLayout;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// Where files enter a consultation: dropped or picked, listed, previewed and
// classified (category, date, note) one by one. Nothing leaves the screen
// until "Classer le document" hands the whole list over.
class DocumentImportDialog : public QWidget
{
    Q_OBJECT

public:
    DocumentImportDialog(int patientId, int consultationId, std::function<void(QList<ExternalDocument>)> onSaved,
                         std::function<void()> onClose, QWidget *parent = nullptr);

    void addFiles(const QList<SelectedFile> &files);
    // The documents in the list's order; the current one; whether it is in the list.
    QList<ExternalDocument> documents() const;
    const ExternalDocument &currentDocument() const;
    int currentIndex() const; // -1 when the current document is in no list
    void makeCurrent(int index);
    void setSelected(int index, bool selected);
    void setSelectAll(bool all);
    QList<int> selectedIndexes() const;

    QListWidget *list() const { return m_list; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QToolButton *deleteButton() const { return m_delete; }
    FormButton *classifyButton() const { return m_classify; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    ExternalDocumentForm *form() const { return m_form; }
    QWidget *preview() const { return m_preview; }
    QTabWidget *tabs() const { return m_tabs; }

    QCoro::Task<> deleteSelection();
    // "Classer le document": checks each document, then hands the list over;
    // the first one that may not be filed becomes current with its message.
    bool classify();

private:
    struct Imported
    {
        quint64 key = 0;
        ExternalDocument document;
        // What its date field shows: the document keeps its last date that
        // exists, and this text says whether it may be filed with it.
        QString dateText;
    };

    void refreshList();
    void rebuildCurrent();
    Imported *current();

    int m_patientId;
    int m_consultationId;
    std::function<void(QList<ExternalDocument>)> m_onSaved;
    std::function<void()> m_onClose;
    QList<Imported> m_documents;
    quint64 m_nextKey = 1;
    quint64 m_currentKey = 0; // 0: the blank document, in no list
    ExternalDocument m_blank = ExternalDocument::blank();
    QSet<quint64> m_selected;
    bool m_refreshing = false;
    bool m_deleting = false;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_list = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QToolButton *m_delete = nullptr;
    QStackedLayout *m_middle = nullptr;
    QWidget *m_emptyTarget = nullptr;
    QWidget *m_previewBox = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_formBox = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    ExternalDocumentForm *m_form = nullptr;
    FormButton *m_classify = nullptr;
    CancelEntryButton *m_cancel = nullptr;
};

// The dialog around an editor of documents: Escape and the window's close
// ask as "Annuler" does, through its cancel button.
class ImportDialogFrame : public QDialog
{
    Q_OBJECT

public:
    ImportDialogFrame(QWidget *context, const QString &title, double share);
    void setEditor(QWidget *editor, CancelEntryButton *cancel);
    void reject() override;
    // Closes without asking (after a save, or once the user confirmed).
    void finish();

private:
    CancelEntryButton *m_cancel = nullptr;
    bool m_finishing = false;
};

// "Importer un document" of the care plan: the dialog at 90 % of the window.
void openDocumentImport(QWidget *context, int patientId, int consultationId,
                        std::function<void(QList<ExternalDocument>)> onSaved);
