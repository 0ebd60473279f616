#pragma once
// Design printing: records the labels of one page into the pages of a
// preview document, one page per physical sheet, millimetres throughout.
// One design repeated (across or down first) with serial numbers and merge
// data advancing from label to label, or per-label designs onto one sheet
// page that the preview repeats. The run works on a plain document, so it
// needs no window; the page's Print wraps it with the progress dialog.
#include "XQDPrintGeometry.h"
#include "XQDesignContent.h"
#include "XQPTypes.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class TXQGraphic;
class TXQPDocument;
class TXQDataSet;

// Where a run reports how far it came, and where it lets pending window
// messages run and hears of an abort.
class TXQPrintProgress {
public:
    virtual ~TXQPrintProgress() = default;
    virtual void SetProgress(int Pages, int Labels, int TotalLabels) = 0;
    virtual void SetProgress(int Position, int Max) = 0;
    // Lets pending window messages run; true once the user asked to stop.
    virtual bool ProcessMessagesAborted() = 0;
};

// The per-label layers of a page: slot 0 is the master layer common to all
// labels, slots 1.. the labels numbered row by row.
class TXQLabelLayers {
public:
    virtual ~TXQLabelLayers() = default;
    virtual bool Labels(int Slot) const = 0;
    // The slot being edited on the page, and whether the page shows the
    // master layer with it.
    virtual int CurrentLabel() const = 0;
    virtual bool IncludeMaster() const = 0;
    // Saves the layer being edited so that reading it gives what the page
    // shows; throws std::runtime_error when it cannot be stored.
    virtual void CurrentLabelToTempClipFile() = 0;
    // The objects of a slot's layer, not placed on the page (owner: the
    // page); throws std::runtime_error when the layer cannot be read.
    virtual std::vector<std::unique_ptr<TXQGraphic>> ReadLayer(int Slot) = 0;
    // Objects read from a layer lie where the label's outline lay when they
    // were read. The page moves its outline when it is resized, which a run
    // that lets the window breathe can see; this puts them back on their
    // label where the outline lies now, as the page does with its own.
    virtual void KeepOnLabel(const QVector<TXQGraphic *> &Objects) = 0;
};

class TXQDesigner;
// The layers a page keeps in its layer files.
std::unique_ptr<TXQLabelLayers> NewPageLayers(TXQDesigner &Page);

enum class TXQPrintEnd : uint8_t {
    Nothing,    // the page's kind or direction prints nothing
    Done,       // every label recorded
    Aborted,    // the user stopped it; pages so far remain
    FirstSheet, // single-page run ended at the first full sheet
    Error       // refused or failed; Message says why
};

struct TXQPrintOutcome {
    TXQPrintEnd End = TXQPrintEnd::Nothing;
    QString Message;
    int Labels = 0; // labels recorded
    bool Ok() const { return End != TXQPrintEnd::Error; }
};

// Everything one run reads of its page.
struct TXQPrintJob {
    TXQPrintSettings *Settings = nullptr;
    TXQDesignPrintState *State = nullptr;
    TDesignType DesignType = dtDGF;
    // The page is bound to merge data, as the page says when the run starts.
    bool UsedDB = false;
    int PrintDirection = 1;
    // Sheet and outline; the offsets and page height are filled by the run.
    TXQPrintGeometry Geometry;
    const QImage *SheetPicture = nullptr;
    // The page's design objects in stacking order.
    QVector<TXQGraphic *> Objects;
    TXQDataSet *Data = nullptr;
    TXQLabelLayers *Layers = nullptr;
    TXQPrintProgress *Progress = nullptr;
    // The page's current mixed slot, which objects clip to (mnCurrMix).
    int *CurrMix = nullptr;
};

// Runs the print of a page into the document; the document's pages are kept
// when the records prelude refuses (texts 7 and 6).
TXQPrintOutcome RunDesignPrint(TXQPDocument &Document, TXQPrintJob &Job, bool isDrawSheet, bool isSinglePage,
                               bool ApplyMargin);

// The barcodes among Objects that cannot be drawn with a code they print: one
// line each, in stacking order, naming it and the first reason found over
// every record of Data (the current code alone without records). Data's
// current record is left where it was, its moves unannounced.
QStringList UndrawableBarcodes(const QVector<TXQGraphic *> &Objects, TXQDataSet *Data);

// The positions the first print position skips on the first sheet in print order.
int SkippedPositions(const TXQSheetInfo &Info, int FirstRow, int FirstCol, int Direction);
