#pragma once
// A text object given its text as the user gives it: a serial text takes it
// as its template and shows it with its tokens replaced; every other kind
// shows it as it is.
#include "XQDFxLabel.h"

namespace testsupport {

inline void GiveText(TXQCustomLabel &t, const QString &text)
{
    if (t.ObjectType() == otFxLabel) {
        auto &serial = static_cast<TXQFxLabel &>(t);
        serial.SetTokenStr(text);
        serial.SetCaption(serial.Tokenize(text, serial.StartNo()));
    } else {
        t.SetCaption(text);
    }
}

} // namespace testsupport
