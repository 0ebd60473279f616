#pragma once
// The rich-text editor of rich labels: an RTF edit box under a tool bar of
// styles, font colour, background fill, paragraph alignment (justification
// included) and the font name and size boxes. The document is read and
// written by the project's own RTF converter, so the caption the label gets
// is RTF that any reader of the format takes, with every character kept.
#include "Colors.h"
#include "GdiTypes.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTextEdit;
class QToolButton;

class TfrmCharacterEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCharacterEdit(QWidget *parent = nullptr);

    bool FUpdate = false;   // the tool bar is being set from the selection
    QString RtfDir;         // no role
    QString RtfFileName;    // the result: the document as RTF, empty without text
    int RtfIntName = 0;     // 1 when confirmed with "확인"
    bool RtfFillChk = true; // True = transparent background
    bool RtfTransparent = false;
    QString rtfRealText; // the result as plain text
    TAlignment chkAlign = taLeftJustify;
    bool mbBothSide = false; // the justify switch

    QTextEdit *RichEdit = nullptr;
    QWidget *Panel3 = nullptr;
    QPushButton *btnDesignerDEL = nullptr;
    QToolButton *btnBold = nullptr;
    QToolButton *btnItalic = nullptr;
    QToolButton *btnUnderLine = nullptr;
    QToolButton *btnStrikeOut = nullptr;
    QToolButton *btnFontColor = nullptr;
    QToolButton *btnFillColor = nullptr;
    QToolButton *btnLeft = nullptr;
    QToolButton *btnCenter = nullptr;
    QToolButton *btnRight = nullptr;
    QToolButton *btnBothSides = nullptr;
    QComboBox *CBFontName = nullptr;
    QComboBox *CBFontSize = nullptr;

    // The document from an RTF text (or plain text, taken as it is).
    void LoadText(const QString &text);
    // An empty document typing in the font of the name box.
    void ClearDocument();
    // The edit box's background.
    TColor BackgroundColor() const { return FBackColor; }
    void SetBackgroundColor(TColor c);
    // Sets the name box, which sets the typing font.
    void SetFontName(const QString &name);

    // Handlers, public so that a caller can run them as the controls do.
    void RichEditSelectionChange();
    void StyleButtonClick(QToolButton *button);
    void btnFontColorClick();
    void CBFontNameChange();
    void CBFontSizeChange();
    void AlignButtonClick(int tag);
    void btnBothSidesClick();
    void btnFillColorClick();
    void btnDesignerDELClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *ToolButton(const char *name, const QString &glyph, const QString &hint, bool toggle);
    TColor FBackColor = clWindow;
    QString FShownSize; // the size the box shows for the selection
};
