#pragma once
// What a page bound to merge data asks of the window that shows the data, as
// the data module asks the main window through IMainWindowLink: the binding
// it shows now. The window implements it; a bound page keeps no copy of it,
// so nothing has to keep two copies equal.
#include "XQPageSheetRecord.h"

#include <optional>

class IPageBindingSource {
public:
    virtual ~IPageBindingSource() = default;
    // The data mode, file, select mode, group of the member shown and index
    // fields of the merge data shown; nullopt while no merge-data file is
    // shown.
    virtual std::optional<TXQDataBinding> ShownBinding() const = 0;
};
