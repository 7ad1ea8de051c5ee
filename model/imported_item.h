// Whether a placed object came in with an imported option part: its host
// component holds an option item that was not included by the program itself.
#pragma once

class CVisualObject;

/// True when the object's host has an option item whose INCLUDED_BY is not
/// "VJ". Until option parts exist no component holds option items, so every
/// object answers false.
bool IsImportedItem(const CVisualObject& object);
