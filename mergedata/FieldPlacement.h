#pragma once
// The placement of data fields on a private design page: the routine set that
// the print-item dialog and the two data wizards share. A field is either
// offered in the list or bound to a data-field object on the page; the chosen
// objects reach the main window's page only when the host confirms.
#include "DataModule.h"
#include "XQDObjectTypes.h"

#include <QString>
#include <QStringList>
#include <memory>

class QAbstractButton;
class QByteArray;
class QListWidget;
class QWidget;
class TXQDesigner;

// What the placement hosts use of the main window beyond the data module's
// binding. The main window implements it; tests use a double.
class IFieldPlacementMainLink : public IMainWindowLink {
public:
    virtual int CurrentPage() const = 0;      // mnCurrDesigner
    virtual TXQDesigner *Page(int slot) = 0;  // null when the slot is not in use
    // The stream every page of the document copies to and pastes from (msBuffer).
    virtual std::shared_ptr<QByteArray> ClipboardStream() = 0;
    // The save command; False when nothing was saved (cancelled or failed).
    virtual bool SaveDocument() = 0;
    // The question before the open document is replaced: Yes saves, No
    // discards, Cancel stays; False when the work is not safe to replace.
    virtual bool LeaveDocument(const QString &question) = 0;
    virtual QString DocumentName() const = 0; // mstrCurrentDGFFile
    // Closes the document without asking.
    virtual void CloseDocument() = 0;
    // Makes page 0 the current page of an empty document and creates it anew.
    virtual void RestartWithFirstPage() = 0;
    // The document name cleared and shown empty.
    virtual void ClearDocumentName() = 0;
    virtual void FileNewFromWizard(int Gubun) = 0;
    // The sheet-selection dialog, modal; its result (mrOk, mrCancel, mrNo).
    virtual int ShowSheetDialog() = 0;
    // The product the sheet dialog shows, onto a page.
    virtual void SetSheetToDesign(TXQDesigner *page) = 0;
    // Binds the page of slot to the data open in the window.
    virtual void BindPage(int slot) = 0;
    virtual void SetDataBtnEnabled() = 0;
    // Turns off the buttons for the current data file and for a new one: the
    // data-link wizard has just bound its own working file.
    virtual void DisableDataFileButtons() = 0;
    // Every column of the main window's data grid gets this width.
    virtual void SetDataGridColumnWidths(int width) = 0;
};

// The fields of a member table offered for placement: in the older address
// mode ("DM_ADDRESS") the sender's fields, 존칭 and 이름; otherwise every field
// but the three reserved ones.
QStringList OfferedFields(const QStringList &fields, const QString &dataMode);

class TFieldPlacement {
public:
    TFieldPlacement(TXQDesigner &designer, QListWidget &list);

    TXQDesigner &DesignerField;
    QListWidget &lstAllField;
    QStringList AllFields;
    int mnCurrCnt = 0;
    // The host's buttons; any may be null.
    QAbstractButton *btnAddOne = nullptr, *btnAddAll = nullptr, *btnDeleteOne = nullptr,
                    *btnDeleteAll = nullptr, *btnOK = nullptr;
    void SetButtons(QAbstractButton *addOne, QAbstractButton *addAll, QAbstractButton *deleteOne,
                    QAbstractButton *deleteAll, QAbstractButton *ok);
    // False: the host's visible buttons stay enabled whatever the page holds.
    bool ManageButtons = true;

    // Fills AllFields and the list; an absent source (open False) leaves them empty.
    void FillFields(bool open, const QStringList &fields, const QString &dataMode);
    // Millimetres of the page where the next object goes.
    void GetAddPosition(long double &max_x, long double &max_y) const;
    // Places one object bound to fn; False when nothing was placed.
    bool AddObject(TObjectType ot, const QString &fn, bool isAll);
    // Removes the selected objects (all with isAll) and offers their fields again.
    bool RemoveObject(bool isAll);
    void SetAddFieldBtnEnabled();
    void SyncMainToDesigner(TXQDesigner &main);
    void SyncDesignerToMain(TXQDesigner &main);
    // Copies every placed object through the shared stream onto page,
    // without selecting them; an empty private page hands over nothing.
    void HandOver(TXQDesigner &page, const std::shared_ptr<QByteArray> &stream);

    // ">" or a double click, ">>", "<" and "<<".
    void AddOne();
    void AddAll();
    void RemoveOne();
    void RemoveAll();
    // Wires the buttons, the list and the page's selection to the operations.
    void Connect(bool selectionEnablesDeleteOne);
};
