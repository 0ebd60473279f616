#pragma once
// The A4 sheet of 3 x 7 address labels the window tests lay onto a page, as
// the sheet dialog hands a product over.
#include "MainDocument.h"
#include "XQDesigner.h"
#include "label_sheet_helpers.h"

using labeltest::A4Labels3x7;
