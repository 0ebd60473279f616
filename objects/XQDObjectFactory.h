#pragma once
// The kind table: for every object kind its class, the settings the factory
// gives it, its display name and its default size on a page.
#include "XQDObject.h"

#include <memory>

// The display name a kind's objects carry (empty for kinds that are no object).
QString ObjectKindName(TObjectType kind);
// True when the kind's class exists in this build. Kinds that are no object
// (otSheet, otDesigner, otGroupInfo, otNone) answer False as well.
bool ObjectKindBuilt(TObjectType kind);
// Width and height in millimetres of an object placed by a click.
void ObjectDefaultSize(TObjectType kind, long double &width, long double &height);

// A creator for a kind whose class lives in a library built on this one
// (barcodes, texts, pictures): that library registers it at start, and the
// factory then makes the kind like its own.
using TDesignObjectCreator = std::unique_ptr<TXQGraphic> (*)(TXQDesignSurface *surface);
void RegisterDesignObjectKind(TObjectType kind, TDesignObjectCreator create);

// A new, invisible object of the kind owned by the caller, with the kind's
// settings; nullptr for the non-object kinds and for kinds whose class is not
// built yet (ObjectKindBuilt says which).
std::unique_ptr<TXQGraphic> CreateDesignObject(TObjectType kind, TXQDesignSurface *surface);
