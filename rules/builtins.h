// The condition and action built-ins, one function each, grouped by the file
// that implements them. Every one follows the interpreter's calling
// convention: the dispatcher has read the name and "(", the built-in reads its
// own arguments through the interpreter, and the dispatcher then expects ")"
// (and ";" after an action). A condition answers true or false; an action
// leaves its effects in the configuration and the working memory.
//
// A new built-in is a function here and one row of the table in
// builtin_table.cpp.
#pragma once

class CRuleInterpreter;

namespace rules::builtins {

// context_conditions.cpp: why the program runs and what its memory holds.
bool CanExecuteRule(CRuleInterpreter& in);
bool Mode(CRuleInterpreter& in);
bool Preference(CRuleInterpreter& in);
bool AskUser(CRuleInterpreter& in);
bool CurrentCountry(CRuleInterpreter& in);
bool CurrentSolution(CRuleInterpreter& in);
bool RackAutoConnect(CRuleInterpreter& in);
bool AddBy(CRuleInterpreter& in);
bool ComponentSelected(CRuleInterpreter& in);
bool SlotContainer(CRuleInterpreter& in);
bool CurrentContainer(CRuleInterpreter& in);
bool ComponentAdded(CRuleInterpreter& in);
bool NotPlaced(CRuleInterpreter& in);
bool NotPlacedComponentAdded(CRuleInterpreter& in);
bool ComponentToDelete(CRuleInterpreter& in);
bool IsImported(CRuleInterpreter& in);
bool CountUsUsed(CRuleInterpreter& in);
bool FindGroup(CRuleInterpreter& in);

// search_conditions.cpp: searches over objects, and a rack's stability.
bool Find(CRuleInterpreter& in);
bool FindIn(CRuleInterpreter& in);
bool FindInSelected(CRuleInterpreter& in);
bool CheckStability(CRuleInterpreter& in);

// chain_conditions.cpp: walks along chains of connections from the pair.
bool FindInChain(CRuleInterpreter& in);
bool FindCompConnected(CRuleInterpreter& in);
bool FindChainsConnected(CRuleInterpreter& in);
bool FindLevel(CRuleInterpreter& in);
bool FindLoop(CRuleInterpreter& in);
bool FindConDevice(CRuleInterpreter& in);

// connection_conditions.cpp: the connection key, connector rows and cables.
bool FindConnection(CRuleInterpreter& in);
bool FindMatch(CRuleInterpreter& in);
bool Comp1(CRuleInterpreter& in);
bool Comp2(CRuleInterpreter& in);
bool Comp1Conn(CRuleInterpreter& in);
bool Comp2Conn(CRuleInterpreter& in);
bool CableConn1(CRuleInterpreter& in);
bool CableConn2(CRuleInterpreter& in);
bool FindCable(CRuleInterpreter& in);
bool NumCables(CRuleInterpreter& in);
bool FindCablesPerGroupUsed(CRuleInterpreter& in);

// connection_actions.cpp: connecting sets of components, the rack cabling,
// removing connections.
void Connect(CRuleInterpreter& in);
void ConnectItSelf(CRuleInterpreter& in);
void ConnectRedundant(CRuleInterpreter& in);
void ConnectRack(CRuleInterpreter& in);
void DeleteConnection(CRuleInterpreter& in);

// memory_actions.cpp: actions on the working memory and on catalog rows.
void DeleteRule(CRuleInterpreter& in);
void AddToMemory(CRuleInterpreter& in);
void CreateComponentShell(CRuleInterpreter& in);
void Extract(CRuleInterpreter& in);
void SortBy(CRuleInterpreter& in);
void SortByDensity(CRuleInterpreter& in);
void AddCompatible(CRuleInterpreter& in);
void DeleteIncompatible(CRuleInterpreter& in);
void DeleteMatch(CRuleInterpreter& in);

// placement_actions.cpp: components into and out of racks, containers,
// groups, the suite and the floor.
void Place(CRuleInterpreter& in);
void PlaceAll(CRuleInterpreter& in);
void PlaceRotate(CRuleInterpreter& in);
void PlaceAllAlt(CRuleInterpreter& in);
void PlaceAllRotate(CRuleInterpreter& in);
void SendToFloor(CRuleInterpreter& in);
void AddShelf(CRuleInterpreter& in);
void AddGroup(CRuleInterpreter& in);
void AddToGroup(CRuleInterpreter& in);
void RemoveContainer(CRuleInterpreter& in);

// deletion_actions.cpp: deletion, naming and message actions.
void Delete(CRuleInterpreter& in);
void DeleteComponentInto(CRuleInterpreter& in);
void DeleteComponentsOfFamily(CRuleInterpreter& in);
void DeleteAutoAdded(CRuleInterpreter& in);
void SetNames(CRuleInterpreter& in);
void ShowError(CRuleInterpreter& in);
void AddMessage(CRuleInterpreter& in);
void ValidateRack(CRuleInterpreter& in);

}  // namespace rules::builtins
