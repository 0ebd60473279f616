// The per-label layers of a page as a print run reads them: the flags and
// the layer files the page keeps while labels are edited one at a time.
#include "XQDPrintRun.h"
#include "XQDesigner.h"

#include <stdexcept>

namespace {

class PageLayers : public TXQLabelLayers {
public:
    explicit PageLayers(TXQDesigner &page) : FPage(page) {}

    bool Labels(int Slot) const override { return FPage.LabelDesigned(Slot); }
    int CurrentLabel() const override { return FPage.CurrentLabel(); }
    bool IncludeMaster() const override { return FPage.IncludeMaster(); }
    void CurrentLabelToTempClipFile() override
    {
        // A page without a folder has no layer files: only what it shows.
        if (FPage.TempDir().isEmpty())
            return;
        if (!FPage.CurrentLabelToTempClipFile())
            throw std::runtime_error(FPage.LastFileError().toStdString());
    }
    std::vector<std::unique_ptr<TXQGraphic>> ReadLayer(int Slot) override
    {
        std::vector<std::unique_ptr<TXQGraphic>> objects;
        // A flagged layer that cannot be read stops the run: printing the
        // label without it would look like a finished sheet.
        if (!FPage.ListFromTempClipFile(objects, Slot, false))
            throw std::runtime_error(FPage.LastFileError().toStdString());
        return objects;
    }

private:
    TXQDesigner &FPage;
};

} // namespace

std::unique_ptr<TXQLabelLayers> NewPageLayers(TXQDesigner &Page)
{
    return std::make_unique<PageLayers>(Page);
}
