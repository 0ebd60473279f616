#pragma once
// What the conversion of a foreign table into a merge-data file needs beside
// the readers: target column names and types, group names, and the value
// written for each source value. Pure functions, no database.
#include "ForeignReader.h"

// The three member columns every merge-data file reserves.
bool IsReservedMemberColumn(const QString &name);
// A source column's name in the member table: a reserved name gets "_"
// appended; every other name (a reserved word followed by a blank too) stays.
QString ForeignTargetColumnName(const QString &sourceName);

// The Access type text a source column is created with: "VARCHAR(n)"
// ("VARCHAR" when the size is unknown), "LONG", "DOUBLE", "CURRENCY",
// "DATETIME", "MEMO", "LOGICAL"; decimal numbers become "DOUBLE", raw bytes
// "BINARY" and columns of unknown kind "MEMO".
QString ForeignColumnAccessType(const TForeignColumn &column);
// Column definitions copied from a source table: "[name] TYPE" for each
// column in order, joined by ", ", with reserved names renamed.
QString ForeignColumnsToSQL(const std::vector<TForeignColumn> &columns);

// The group a source table becomes: a workbook sheet without its trailing
// "$" (xls, xlsx in any letter case), a CSV table up to its "#", any other
// table by its own name.
QString ForeignGroupName(const QString &table, const QString &extension);

// Decimal text of a packed decimal: precision (total digits), sign, number
// of decimal places and the digits (values 0 to 9, most significant first).
// A precision of 0 or above 64 gives an empty text. Leading zeros of the
// integer part are dropped, every decimal digit is kept.
QString BcdToText(int precision, bool negative, int places, const QByteArray &digits);
// The same for a decimal already in text form ("-0012.50").
QString DecimalTextToText(const QString &decimal);

// The value to store for a source value of the given kind in a target column
// of the given Access type text ("VARCHAR(255)", "LONG", ...). Text columns
// get the source value as text: integers as decimal text, floats in the
// general format with 15 significant digits, currency with two decimals,
// decimals by their digits (an empty number an empty text), dates as yyyy-MM-dd
// (null 1899-12-30), times as HH:mm:ss (null midnight), date-times as both
// (the time left out at midnight), text and bytes as they are (null empty);
// booleans and other kinds as they are, null staying null. Typed columns
// get the value in their own type, null staying null.
QVariant ConvertForeignValue(const QVariant &value, TForeignFieldKind sourceKind, const QString &targetType);
