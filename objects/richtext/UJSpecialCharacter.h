#pragma once
// The special-character picker: six pages of symbols in grids. A chosen
// symbol is appended to the text of the selected design object and collected
// in the window, or, in clipboard mode, only collected and put on the
// clipboard when the window is closed with its button.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TXQDesignSurface;
class TXQGraphic;

// The symbols of the picker's six pages, one string each. They are never
// normalised: the ohm sign or a compatibility ideograph entered into a text
// must stay that character, not become its canonical twin.
QString SymbolSetDo();
QString SymbolSetKi();
QString SymbolSetSu();
QString SymbolSetWon();
QString SymbolSetJPRuss();
QString SymbolSetChina1();

// Appends a symbol to the text of a design object without losing it: a rich
// label takes it in its document's last paragraph, a serial-number text in
// its template, and a data-field text (whose caption the next record
// replaces) or a kind without a text not at all. True when the text changed.
bool AppendSymbolToObject(TXQGraphic *obj, const QString &symbol);
// An RTF text with text appended to its last paragraph, written again as RTF.
QString AppendToRichText(const QString &rtf, const QString &text);

class TfrmJSpecialCharacter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJSpecialCharacter(QWidget *parent = nullptr);

    TXQDesignSurface *CurrDesigner = nullptr;
    TXQGraphic *objCurrSelect = nullptr;
    QString mstrDo, mstrKi, mstrSu, mstrWon, mstrJPRuss, mstrChina1;

    QTabWidget *PageControl1 = nullptr;
    QTableWidget *SgFontDo = nullptr;
    QTableWidget *SgFontKi = nullptr;
    QTableWidget *SgFontSu = nullptr;
    QTableWidget *SgFontWon = nullptr;
    QTableWidget *SgFontHira = nullptr;
    QTableWidget *SgFontChina1 = nullptr;
    QLabel *pSample = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *SelChar = nullptr;
    QRadioButton *radObj = nullptr;
    QRadioButton *radClipboard = nullptr;
    QPushButton *btnInput = nullptr;
    QPushButton *SpeedButton1 = nullptr;

    // Stores the page and the object to receive symbols (nullptr: none) and
    // shows the window modally through the seam.
    int ShowSpeicalFontInput(TXQDesignSurface *Designer, TXQGraphic *objSelect);

    // The six grids in page order.
    QList<QTableWidget *> Grids() const;
    // Shows the symbol of a cell in the sample.
    void GridSelectCell(QTableWidget *grid, int row, int column);
    // Enters the symbol the sample shows.
    void btnInputClick();
    // "닫기": the collected text onto the clipboard in clipboard mode, then close.
    void SpeedButton1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidget *MakeGrid(const char *name, const QString &symbols, int columns, int rows, bool scrolls,
                           const QString &hint);
};
