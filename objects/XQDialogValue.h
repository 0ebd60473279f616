#pragma once
// A property dialog shows a stored value only as its box can: completed with
// a check digit, brought into the box's range or rotation steps, cut to its
// length, or as the box's own default where the value is none it offers.
// Confirming a dialog as it opened must write back what the object holds, so
// a value is taken from a box only where the user changed what the box showed
// when the dialog opened.

// Field takes Confirmed when it differs from Opened (what the box showed as
// the dialog opened); otherwise Field keeps what it holds.
template <class T, class U>
void TakeIfChanged(T &Field, const U &Opened, const U &Confirmed)
{
    if (!(Confirmed == Opened))
        Field = Confirmed;
}

// As TakeIfChanged where the dialog showed the object's own values (Edited);
// where it showed a new object's starting values, Field takes Confirmed.
template <class T, class U>
void TakeConfirmed(bool Edited, T &Field, const U &Opened, const U &Confirmed)
{
    if (Edited)
        TakeIfChanged(Field, Opened, Confirmed);
    else
        Field = Confirmed;
}
