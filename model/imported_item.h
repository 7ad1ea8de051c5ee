// Whether a placed object came in with an imported option part: its host
// component holds an option item that was not included by the program itself.
#pragma once

class CVisualObject;

/// True when the object's host component (a card's mother board) stands for
/// an option part whose INCLUDED_BY is not exactly "VJ"; false when it stands
/// for none or one the program made itself.
bool IsImportedItem(const CVisualObject& object);
