#pragma once
// The print road as the main window offers it: the link that lends the
// road the window's pages, member table, print state and print settings for
// one command, and the printer offset dialog for the settings dialog.
#include "PrintRoad.h"

class QWidget;
class Tfrm_Main;

class TMainPrintRoadLink : public TPrintRoadLink {
public:
    // Takes the window's print fields; the destructor gives them back.
    explicit TMainPrintRoadLink(Tfrm_Main &main);
    ~TMainPrintRoadLink() override;
    TMainPrintRoadLink(const TMainPrintRoadLink &) = delete;
    TMainPrintRoadLink &operator=(const TMainPrintRoadLink &) = delete;

    int SlotCount() const override;
    TXQDesigner *Page(int slot) const override;
    int CurrentSlot() const override;
    void MakeSlotCurrent(int slot) override;
    TXQDataSet *MemberTable() const override;
    TPrintRoadState &State() override { return m_state; }
    TPrintEnvSettings &Env() override { return m_env; }
    QString DesignFileName() const override;
    QWidget *Owner() override;

private:
    Tfrm_Main &m;
    TPrintRoadState &m_state;
    TPrintEnvSettings m_env;
};

// Whether a print or preview command of the window is running its road.
bool PrintRoadRunning(const Tfrm_Main &main);

// The printer offset dialog of the window's current page, owned by owner
// (the settings dialog); true when it ended with OK.
bool ShowPrinterOffsetDialog(Tfrm_Main &main, QWidget *owner);
