#pragma once
// Metafile pictures to SVG with libwmf and libemf2svg. Meant for the helper
// program only: the libraries trust the bytes they are given.
#include <QByteArray>
#include <QStringList>

// Whether the header and records of a picture are consistent with its bytes:
// the sizes and offsets it claims lie inside it, records chain to the end
// record. Pictures that fail are not handed to the libraries.
bool WmfLayoutPlausible(const QByteArray &wmf);
bool EmfLayoutPlausible(const QByteArray &emf);

// SVG text of the picture, or empty when it cannot be decoded.
QByteArray DecodeWmfToSvg(const QByteArray &wmf);
QByteArray DecodeEmfToSvg(const QByteArray &emf);

// The font files the WMF converter reads as it draws text, those present: a
// helper without Landlock opens them before its confinement.
QStringList MetafileFontFiles();
