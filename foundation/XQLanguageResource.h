#pragma once
// The numbered interface texts that design objects, their dialogs, the designer
// and the print progress ask for by number. One language, fixed at build time.
#include <QString>

// The text of an id from 1 to 166; an empty text for any id without one.
QString GetLangText(int id);
