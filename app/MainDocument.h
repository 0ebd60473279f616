#pragma once
// Rules of the document commands that need no window: names, the zoom kept
// on opening, and which file commands a state enables.
#include "DesignFileHead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The question asked before a file the user has is replaced by one we write.
QString ReplaceExistingFileQuestion(const QString &fileName);
// Only names ending "DGF" (any case) enter the recent lists.
bool IsRecentDesignName(const QString &fileName);
// Files of 2048000 bytes and more open at zoom 100; smaller ones keep the
// remembered zoom.
bool KeepsZoomOnOpen(qint64 fileSize);
// The file-menu state: what SetFileMenuEnabled reads.
struct TFileMenuState {
    bool doc = false;            // a document is open
    bool anyModified = false;    // a page in use has unsaved changes
    bool currentInUse = false;   // the current slot is in use
    bool mixedSheet = false;     // the current page has a mixed die-cut sheet
    int pages = 0;               // pages in use
    bool memberTableOpen = false; // the member table of the labels is open
};
struct TFileMenuEnabled {
    bool save = false;
    bool sheetChange = false;
    bool landscape = false;
    bool docCommands = false; // close, save as, preview, clip-file open, zoom, inserts
    bool fieldInsert = false;
};
TFileMenuEnabled FileMenuEnabled(const TFileMenuState &s);

// A filter of the Windows form ("text|patterns|text|patterns") as Qt's name
// filters; patterns split by ";" become blank-separated.
QStringList QtNameFilters(const QString &filter);
