// The whole vocabulary of the rule language: token kinds, the class masks that
// let one test accept a whole class of tokens, and the operator, keyword and
// built-in tables with their codes. Lexer, program, interpreter and any dump
// read these tables; nothing else spells a word of the language.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rules {

/// The code of a program token: a token kind, an operator, a keyword or a
/// built-in. Codes are single bits or a class bit plus a number, so that one
/// test can ask for a whole class; the comparison class needs the top bit,
/// hence unsigned.
using TokenCode = std::uint32_t;

// Token kinds of a compiled program (the lexer is configured with these).
inline constexpr TokenCode kUnrecognised = 0;  // unrecognised run, "/*", "*/", open string
inline constexpr TokenCode kHexNumber = 0x100;
inline constexpr TokenCode kString = 0x20000;  // text without quotes, "~" turned into "\n"
inline constexpr TokenCode kIdentifier = 0x1000000;
inline constexpr TokenCode kInteger = 0x2000000;
inline constexpr TokenCode kReal = 0x4000000;
/// Delivered by every read past the last token. It carries no class bit and
/// differs from kUnrecognised, so that loops which read or skip tokens can stop
/// on it instead of reading "nothing" forever.
inline constexpr TokenCode kEndOfProgram = 0x1;
/// The tab width of rule files: a tab moves the column on by this plus one.
inline constexpr int kRuleTabWidth = 8;

// Class masks: an expected kind equal to one of these accepts every token
// whose code carries the bit.
inline constexpr TokenCode kLogicalClass = 0x10000000;     // "||", "&&"
inline constexpr TokenCode kBuiltinClass = 0x20000000;     // every built-in name
inline constexpr TokenCode kKeywordClass = 0x40000000;     // every keyword
inline constexpr TokenCode kComparisonClass = 0x80000000;  // "==" "!=" "<" "<=" ">" ">="

// Operators. "/*" and "*/" are cut as operators but kept as unrecognised
// tokens (the language has no block comments); "//" starts a line comment.
enum Operator : TokenCode {
  kOpOr = 0x10000070,            // "||"
  kOpAnd = 0x10000071,           // "&&"
  kOpOpenParen = 0x8000000,      // "("
  kOpCloseParen = 0x100000,      // ")"
  kOpOpenBrace = 0x200000,       // "{"
  kOpCloseBrace = 0x400000,      // "}"
  kOpComma = 0x800000,           // ","
  kOpSemicolon = 0x10000,        // ";"
  kOpOpenBracket = 0x40000,      // "["
  kOpCloseBracket = 0x80000,     // "]"
  kOpNot = 0x1000,               // "!"
  kOpEqual = 0x80000080,         // "=="
  kOpNotEqual = 0x80000081,      // "!="
  kOpLess = 0x80000082,          // "<"
  kOpLessEqual = 0x80000083,     // "<="
  kOpGreater = 0x80000084,       // ">"
  kOpGreaterEqual = 0x80000085,  // ">="
  kOpBlockCommentOpen = 0x400,   // "/*"
  kOpBlockCommentClose = 0x800,  // "*/"
  kOpLineComment = 0x200,        // "//"
};

// Keywords: class bit 0x40000000 and a number; the gaps are codes no word uses.
enum Keyword : TokenCode {
  kKwIf = 0x40000001,                       // "if"
  kKwReturn = 0x40000002,                   // "return"
  kKwIn = 0x40000003,                       // "IN"
  kKwExit = 0x40000004,                     // "EXIT"
  kKwAdd = 0x40000005,                      // "ADD"
  kKwSpace = 0x40000006,                    // "space"
  kKwHalt = 0x40000007,                     // "HALT"
  kKwAddTop = 0x40000008,                   // "AddTop"
  kKwAddBottom = 0x40000009,                // "AddBottom"
  kKwPlus = 0x4000000A,                     // "PLUS"
  kKwFollowchain = 0x4000000B,              // "FOLLOWCHAIN"
  kKwConnector = 0x4000000C,                // "CONNECTOR"
  kKwSearchcomp = 0x4000000D,               // "SEARCHCOMP"
  kKwSearchcable = 0x4000000E,              // "SEARCHCABLE"
  kKwAvailablecon = 0x4000000F,             // "AVAILABLECON"
  kKwOnly = 0x40000010,                     // "ONLY"
  kKwAll = 0x40000011,                      // "ALL"
  kKwHighestToLowest = 0x40000012,          // "HIGHEST_TO_LOWEST"
  kKwLowestToHighest = 0x40000013,          // "LOWEST_TO_HIGHEST"
  kKwLeftToRight = 0x40000014,              // "LEFT_TO_RIGHT"
  kKwRightToLeft = 0x40000015,              // "RIGHT_TO_LEFT"
  kKwCenterOut = 0x40000016,                // "CENTER_OUT"
  kKwHighest = 0x40000017,                  // "HIGHEST"
  kKwLowest = 0x40000018,                   // "LOWEST"
  kKwRightMost = 0x40000019,                // "RIGHT_MOST"
  kKwLeftMost = 0x4000001A,                 // "LEFT_MOST"
  kKwClosest = 0x4000001B,                  // "CLOSEST"
  kKwClosestBelow = 0x4000001C,             // "CLOSEST_BELOW"
  kKwClosestAbove = 0x4000001D,             // "CLOSEST_ABOVE"
  kKwClosestLeft = 0x4000001E,              // "CLOSEST_LEFT"
  kKwClosestRight = 0x4000001F,             // "CLOSEST_RIGHT"
  kKwCentral = 0x40000020,                  // "CENTRAL"
  kKwAuxiliar = 0x40000021,                 // "AUXILIAR"
  kKwName = 0x40000022,                     // "NAME"
  kKwLocationName = 0x40000023,             // "LOCATION_NAME"
  kKwShortName = 0x40000024,                // "SHORT_NAME"
  kKwLongName = 0x40000025,                 // "LONG_NAME"
  kKwForEach = 0x40000026,                  // "ForEach"
  kKwUsedcon = 0x40000027,                  // "USEDCON"
  kKwPosition = 0x40000028,                 // "POSITION"
  kKwYposition = 0x40000029,                // "YPOSITION"
  kKwXposition = 0x4000002A,                // "XPOSITION"
  kKwZposition = 0x4000002B,                // "ZPOSITION"
  kKwEiaLowerLimit = 0x4000002C,            // "EIA_LOWER_LIMIT"
  kKwEiaHigherLimit = 0x4000002D,           // "EIA_HIGHER_LIMIT"
  kKwComponentAddedName = 0x4000002E,       // "COMPONENT_ADDED_NAME"
  kKwTilt = 0x4000002F,                     // "TILT"
  kKwForwardExtension = 0x40000030,         // "FORWARD_EXTENSION"
  kKwWeight = 0x40000031,                   // "WEIGHT"
  kKwPreferencestr = 0x40000032,            // "PREFERENCESTR"
  kKwFwdExt = 0x40000033,                   // "FWD_EXT"
  kKwSearchlevel = 0x40000034,              // "SEARCHLEVEL"
  kKwUnderscoreComp1Conn = 0x40000035,      // "_COMP1_CONN"
  kKwUnderscoreComp2Conn = 0x40000036,      // "_COMP2_CONN"
  kKwChecknot = 0x40000037,                 // "CHECKNOT"
  kKwUnswitch = 0x40000038,                 // "UNSWITCH"
  kKwSearchconnected = 0x40000039,          // "SEARCHCONNECTED"
  kKwOr = 0x4000003A,                       // "OR"
  kKwSingle = 0x4000003B,                   // "SINGLE"
  kKwMultiple = 0x4000003C,                 // "MULTIPLE"
  kKwAllConnections = 0x4000003D,           // "ALL_CONNECTIONS"
  kKwGroupsOf = 0x4000003E,                 // "GROUPS_OF"
  kKwCablesPerGroup = 0x4000003F,           // "CABLES_PER_GROUP"
  kKwReservedSpaces = 0x40000040,           // "RESERVED_SPACES"
  kKwConnect = 0x40000041,                  // "CONNECT"
  kKwRange = 0x40000042,                    // "range"
  kKwIncludeCards = 0x40000043,             // "INCLUDE_CARDS"
  kKwSame = 0x40000044,                     // "SAME"
  kKwSearchchains = 0x40000045,             // "SEARCHCHAINS"
  kKwForeignChain = 0x40000046,             // "FOREIGN_CHAIN"
  kKwSearchmultipleconnected = 0x40000047,  // "SEARCHMULTIPLECONNECTED"
  kKwSearchconntype = 0x40000049,           // "SEARCHCONNTYPE"
  kKwOrderBy = 0x4000005A,                  // "ORDER_BY"
  kKwSameconnfamily = 0x4000005B,           // "SAMECONNFAMILY"
  kKwTwoBays = 0x4000005C,                  // "TWO_BAYS"
  kKwThreeBays = 0x4000005D,                // "THREE_BAYS"
  kKwFourBays = 0x4000005E,                 // "FOUR_BAYS"
  kKwSet = 0x4000005F,                      // "SET"
  kKwRsmLeft = 0x40000060,                  // "RSM_LEFT"
  kKwRsmRight = 0x40000061,                 // "RSM_RIGHT"
  kKwRsmLeftRight = 0x40000062,             // "RSM_LEFT_RIGHT"
  kKwPrintPreferences = 0x40000063,         // "PRINT_PREFERENCES"
  kKwFamily = 0x40000064,                   // "FAMILY"
  kKwDensity = 0x40000065,                  // "DENSITY"
  kKwAutoOnPlacement = 0x40000066,          // "AUTO_ON_PLACEMENT"
  kKwAutoOffPlacement = 0x40000067,         // "AUTO_OFF_PLACEMENT"
  kKwAutoConnectPlacement = 0x40000068,     // "AUTO_CONNECT_PLACEMENT"
  kKwAutoAdded = 0x40000069,                // "AUTO_ADDED"
  kKwUpgradeComponent = 0x4000006A,         // "UPGRADE_COMPONENT"
  kKwSimpleData = 0x4000006B,               // "SIMPLE_DATA"
  kKwSimpleDataPn = 0x4000006C,             // "SIMPLE_DATA_PN"
  kKwSimpleDataName = 0x4000006D,           // "SIMPLE_DATA_NAME"
  kKwCheckInside = 0x4000006E,              // "CHECK_INSIDE"
  kKwSetStatus = 0x4000006F,                // "set_status"
  kKwIntern = 0x40000070,                   // "INTERN"
  kKwExtern = 0x40000071,                   // "EXTERN"
  kKwCheckAbove = 0x40000072,               // "check_above"
  kKwCheckBelow = 0x40000073,               // "check_below"
  kKwFreeSpaces = 0x40000074,               // "FREE_SPACES"
  kKwEmpty = 0x40000075,                    // "EMPTY"
  kKwUGap = 0x40000076,                     // "U_GAP"
  kKwNativeconn = 0x40000077,               // "NATIVECONN"
  kKwAdapterconn = 0x40000078,              // "ADAPTERCONN"
};

// Built-ins: class bit 0x20000000 and a number; the role in the table says
// whether the interpreter evaluates one in a condition or runs it as a statement.
enum Builtin : TokenCode {
  kBiFind = 0x20000001,                      // "Find" (condition)
  kBiPlace = 0x20000002,                     // "Place" (action)
  kBiAddShelf = 0x20000003,                  // "AddShelf" (action)
  kBiSortByDensity = 0x20000004,             // "SortByDensity" (action)
  kBiAddGroup = 0x20000005,                  // "AddGroup" (action)
  kBiDelete = 0x20000006,                    // "Delete" (action)
  kBiAddToGroup = 0x20000007,                // "AddToGroup" (action)
  kBiPlaceAll = 0x20000008,                  // "PlaceAll" (action)
  kBiCanExecuteRule = 0x20000009,            // "CanExecuteRule" (condition)
  kBiDeleteRule = 0x2000000A,                // "DeleteRule" (action)
  kBiFindGroup = 0x2000000B,                 // "FindGroup" (condition)
  kBiAddToMemory = 0x2000000C,               // "AddToMemory" (action)
  kBiMode = 0x2000000D,                      // "Mode" (condition)
  kBiComponentAdded = 0x2000000E,            // "ComponentAdded" (condition)
  kBiExtract = 0x20000010,                   // "Extract" (action)
  kBiPlaceRotate = 0x20000011,               // "PlaceRotate" (action)
  kBiPlaceAllRotate = 0x20000012,            // "PlaceAllRotate" (action)
  kBiShowError = 0x20000013,                 // "ShowError" (action)
  kBiNotPlaced = 0x20000014,                 // "NotPlaced" (condition)
  kBiPlaceWithAuto = 0x20000015,             // "PlaceWithAuto" (none)
  kBiSendToFloor = 0x20000016,               // "SendToFloor" (action)
  kBiAskUser = 0x20000017,                   // "AskUser" (condition)
  kBiDeleteMatch = 0x20000018,               // "DeleteMatch" (action)
  kBiFindConnection = 0x20000019,            // "FindConnection" (condition)
  kBiFindInChain = 0x2000001A,               // "FindInChain" (condition)
  kBiFindLoop = 0x2000001B,                  // "FindLoop" (condition)
  kBiFindConDevice = 0x2000001C,             // "FindConDevice" (condition)
  kBiConnectRack = 0x2000001D,               // "ConnectRack" (action)
  kBiConnect = 0x2000001E,                   // "Connect" (action)
  kBiFindMatch = 0x2000001F,                 // "FindMatch" (condition)
  kBiDeleteConnection = 0x20000020,          // "DeleteConnection" (action)
  kBiConnectRedundant = 0x20000021,          // "ConnectRedundant" (action)
  kBiAddMessage = 0x20000022,                // "AddMessage" (action)
  kBiValidateRack = 0x20000023,              // "ValidateRack" (action)
  kBiFindIn = 0x20000024,                    // "FindIn" (condition)
  kBiCheckStability = 0x20000025,            // "CheckStability" (condition)
  kBiPreference = 0x20000026,                // "Preference" (condition)
  kBiPlaceAllAlt = 0x20000027,               // "PlaceAllAlt" (action)
  kBiComp1 = 0x20000028,                     // "COMP1" (condition)
  kBiComp1Conn = 0x20000029,                 // "COMP1_CONN" (condition)
  kBiComp2 = 0x2000002A,                     // "COMP2" (condition)
  kBiComp2Conn = 0x2000002B,                 // "COMP2_CONN" (condition)
  kBiFindCable = 0x2000002C,                 // "FIND_CABLE" (condition)
  kBiCableConn1 = 0x2000002D,                // "CABLE_CONN1" (condition)
  kBiCableConn2 = 0x2000002E,                // "CABLE_CONN2" (condition)
  kBiFindLevel = 0x20000030,                 // "FindLevel" (condition)
  kBiFindCompConnected = 0x20000031,         // "FindCompConnected" (condition)
  kBiFindCablesPerGroupUsed = 0x20000032,    // "FindCablesPerGroupUsed" (condition)
  kBiComponentSelected = 0x20000033,         // "ComponentSelected" (condition)
  kBiSlotContainer = 0x20000034,             // "SlotContainer" (condition)
  kBiDeleteIncompatible = 0x20000035,        // "DeleteIncompatible" (action)
  kBiFindInSelected = 0x20000036,            // "FindInSelected" (condition)
  kBiConnectItSelf = 0x20000037,             // "ConnectItSelf" (action)
  kBiFindChainsConnected = 0x20000038,       // "FindChainsConnected" (condition)
  kBiRackAutoConnect = 0x20000039,           // "RackAutoConnect" (condition)
  kBiCurrentCountry = 0x2000003A,            // "CurrentCountry" (condition)
  kBiAddBy = 0x2000003B,                     // "AddBy" (condition)
  kBiFilterByBay = 0x2000003C,               // "FilterByBay" (none)
  kBiSortBy = 0x2000003D,                    // "SortBy" (action)
  kBiDeleteAutoAdded = 0x2000003E,           // "DeleteAutoAdded" (action)
  kBiNumCables = 0x2000003F,                 // "NUM_CABLES" (condition)
  kBiRemoveContainer = 0x20000040,           // "RemoveContainer" (action)
  kBiIsImported = 0x20000041,                // "IsImported" (condition)
  kBiSetNames = 0x20000042,                  // "SetNames" (action)
  kBiComponentToDelete = 0x20000043,         // "ComponentToDelete" (condition)
  kBiCurrentContainer = 0x20000044,          // "CurrentContainer" (condition)
  kBiDeleteComponentInto = 0x20000045,       // "DeleteComponentInto" (action)
  kBiAddCompatible = 0x20000047,             // "AddCompatible" (action)
  kBiCreateComponentShell = 0x20000048,      // "CreateComponentShell" (action)
  kBiCurrentSolution = 0x20000049,           // "CurrentSolution" (condition)
  kBiNotPlacedComponentAdded = 0x2000004F,   // "NotPlacedComponentAdded" (condition)
  kBiDeleteComponentsOfFamily = 0x20000050,  // "DeleteComponentsOfFamily" (action)
  kBiCountUsUsed = 0x20000051,               // "CountUsUsed" (condition)
};

/// How the interpreter uses a built-in. kNone names are recognised but neither
/// dispatcher knows them ("FilterByBay" is a clause inside "PlaceAllRotate").
enum class BuiltinRole { kCondition, kAction, kNone };

struct OperatorEntry {
  std::string_view text;
  TokenCode code;
};
struct KeywordEntry {
  std::string_view text;
  TokenCode code;
};
struct BuiltinEntry {
  std::string_view text;
  TokenCode code;
  BuiltinRole role;
};

inline constexpr std::size_t kOperatorCount = 20;
inline constexpr std::size_t kKeywordCount = 103;
inline constexpr std::size_t kBuiltinCount = 73;

/// The operators in the order they are entered into the lexer.
inline constexpr std::array<OperatorEntry, kOperatorCount> kOperators = {{
    {"||", kOpOr},
    {"&&", kOpAnd},
    {"(", kOpOpenParen},
    {")", kOpCloseParen},
    {"{", kOpOpenBrace},
    {"}", kOpCloseBrace},
    {",", kOpComma},
    {";", kOpSemicolon},
    {"[", kOpOpenBracket},
    {"]", kOpCloseBracket},
    {"!", kOpNot},
    {"==", kOpEqual},
    {"!=", kOpNotEqual},
    {"<", kOpLess},
    {"<=", kOpLessEqual},
    {">", kOpGreater},
    {">=", kOpGreaterEqual},
    {"/*", kOpBlockCommentOpen},
    {"*/", kOpBlockCommentClose},
    {"//", kOpLineComment},
}};

/// The keywords by ascending code; matched case-sensitively.
inline constexpr std::array<KeywordEntry, kKeywordCount> kKeywords = {{
    {"if", kKwIf},
    {"return", kKwReturn},
    {"IN", kKwIn},
    {"EXIT", kKwExit},
    {"ADD", kKwAdd},
    {"space", kKwSpace},
    {"HALT", kKwHalt},
    {"AddTop", kKwAddTop},
    {"AddBottom", kKwAddBottom},
    {"PLUS", kKwPlus},
    {"FOLLOWCHAIN", kKwFollowchain},
    {"CONNECTOR", kKwConnector},
    {"SEARCHCOMP", kKwSearchcomp},
    {"SEARCHCABLE", kKwSearchcable},
    {"AVAILABLECON", kKwAvailablecon},
    {"ONLY", kKwOnly},
    {"ALL", kKwAll},
    {"HIGHEST_TO_LOWEST", kKwHighestToLowest},
    {"LOWEST_TO_HIGHEST", kKwLowestToHighest},
    {"LEFT_TO_RIGHT", kKwLeftToRight},
    {"RIGHT_TO_LEFT", kKwRightToLeft},
    {"CENTER_OUT", kKwCenterOut},
    {"HIGHEST", kKwHighest},
    {"LOWEST", kKwLowest},
    {"RIGHT_MOST", kKwRightMost},
    {"LEFT_MOST", kKwLeftMost},
    {"CLOSEST", kKwClosest},
    {"CLOSEST_BELOW", kKwClosestBelow},
    {"CLOSEST_ABOVE", kKwClosestAbove},
    {"CLOSEST_LEFT", kKwClosestLeft},
    {"CLOSEST_RIGHT", kKwClosestRight},
    {"CENTRAL", kKwCentral},
    {"AUXILIAR", kKwAuxiliar},
    {"NAME", kKwName},
    {"LOCATION_NAME", kKwLocationName},
    {"SHORT_NAME", kKwShortName},
    {"LONG_NAME", kKwLongName},
    {"ForEach", kKwForEach},
    {"USEDCON", kKwUsedcon},
    {"POSITION", kKwPosition},
    {"YPOSITION", kKwYposition},
    {"XPOSITION", kKwXposition},
    {"ZPOSITION", kKwZposition},
    {"EIA_LOWER_LIMIT", kKwEiaLowerLimit},
    {"EIA_HIGHER_LIMIT", kKwEiaHigherLimit},
    {"COMPONENT_ADDED_NAME", kKwComponentAddedName},
    {"TILT", kKwTilt},
    {"FORWARD_EXTENSION", kKwForwardExtension},
    {"WEIGHT", kKwWeight},
    {"PREFERENCESTR", kKwPreferencestr},
    {"FWD_EXT", kKwFwdExt},
    {"SEARCHLEVEL", kKwSearchlevel},
    {"_COMP1_CONN", kKwUnderscoreComp1Conn},
    {"_COMP2_CONN", kKwUnderscoreComp2Conn},
    {"CHECKNOT", kKwChecknot},
    {"UNSWITCH", kKwUnswitch},
    {"SEARCHCONNECTED", kKwSearchconnected},
    {"OR", kKwOr},
    {"SINGLE", kKwSingle},
    {"MULTIPLE", kKwMultiple},
    {"ALL_CONNECTIONS", kKwAllConnections},
    {"GROUPS_OF", kKwGroupsOf},
    {"CABLES_PER_GROUP", kKwCablesPerGroup},
    {"RESERVED_SPACES", kKwReservedSpaces},
    {"CONNECT", kKwConnect},
    {"range", kKwRange},
    {"INCLUDE_CARDS", kKwIncludeCards},
    {"SAME", kKwSame},
    {"SEARCHCHAINS", kKwSearchchains},
    {"FOREIGN_CHAIN", kKwForeignChain},
    {"SEARCHMULTIPLECONNECTED", kKwSearchmultipleconnected},
    {"SEARCHCONNTYPE", kKwSearchconntype},
    {"ORDER_BY", kKwOrderBy},
    {"SAMECONNFAMILY", kKwSameconnfamily},
    {"TWO_BAYS", kKwTwoBays},
    {"THREE_BAYS", kKwThreeBays},
    {"FOUR_BAYS", kKwFourBays},
    {"SET", kKwSet},
    {"RSM_LEFT", kKwRsmLeft},
    {"RSM_RIGHT", kKwRsmRight},
    {"RSM_LEFT_RIGHT", kKwRsmLeftRight},
    {"PRINT_PREFERENCES", kKwPrintPreferences},
    {"FAMILY", kKwFamily},
    {"DENSITY", kKwDensity},
    {"AUTO_ON_PLACEMENT", kKwAutoOnPlacement},
    {"AUTO_OFF_PLACEMENT", kKwAutoOffPlacement},
    {"AUTO_CONNECT_PLACEMENT", kKwAutoConnectPlacement},
    {"AUTO_ADDED", kKwAutoAdded},
    {"UPGRADE_COMPONENT", kKwUpgradeComponent},
    {"SIMPLE_DATA", kKwSimpleData},
    {"SIMPLE_DATA_PN", kKwSimpleDataPn},
    {"SIMPLE_DATA_NAME", kKwSimpleDataName},
    {"CHECK_INSIDE", kKwCheckInside},
    {"set_status", kKwSetStatus},
    {"INTERN", kKwIntern},
    {"EXTERN", kKwExtern},
    {"check_above", kKwCheckAbove},
    {"check_below", kKwCheckBelow},
    {"FREE_SPACES", kKwFreeSpaces},
    {"EMPTY", kKwEmpty},
    {"U_GAP", kKwUGap},
    {"NATIVECONN", kKwNativeconn},
    {"ADAPTERCONN", kKwAdapterconn},
}};

/// The built-ins by ascending code; matched case-sensitively.
inline constexpr std::array<BuiltinEntry, kBuiltinCount> kBuiltins = {{
    {"Find", kBiFind, BuiltinRole::kCondition},
    {"Place", kBiPlace, BuiltinRole::kAction},
    {"AddShelf", kBiAddShelf, BuiltinRole::kAction},
    {"SortByDensity", kBiSortByDensity, BuiltinRole::kAction},
    {"AddGroup", kBiAddGroup, BuiltinRole::kAction},
    {"Delete", kBiDelete, BuiltinRole::kAction},
    {"AddToGroup", kBiAddToGroup, BuiltinRole::kAction},
    {"PlaceAll", kBiPlaceAll, BuiltinRole::kAction},
    {"CanExecuteRule", kBiCanExecuteRule, BuiltinRole::kCondition},
    {"DeleteRule", kBiDeleteRule, BuiltinRole::kAction},
    {"FindGroup", kBiFindGroup, BuiltinRole::kCondition},
    {"AddToMemory", kBiAddToMemory, BuiltinRole::kAction},
    {"Mode", kBiMode, BuiltinRole::kCondition},
    {"ComponentAdded", kBiComponentAdded, BuiltinRole::kCondition},
    {"Extract", kBiExtract, BuiltinRole::kAction},
    {"PlaceRotate", kBiPlaceRotate, BuiltinRole::kAction},
    {"PlaceAllRotate", kBiPlaceAllRotate, BuiltinRole::kAction},
    {"ShowError", kBiShowError, BuiltinRole::kAction},
    {"NotPlaced", kBiNotPlaced, BuiltinRole::kCondition},
    {"PlaceWithAuto", kBiPlaceWithAuto, BuiltinRole::kNone},
    {"SendToFloor", kBiSendToFloor, BuiltinRole::kAction},
    {"AskUser", kBiAskUser, BuiltinRole::kCondition},
    {"DeleteMatch", kBiDeleteMatch, BuiltinRole::kAction},
    {"FindConnection", kBiFindConnection, BuiltinRole::kCondition},
    {"FindInChain", kBiFindInChain, BuiltinRole::kCondition},
    {"FindLoop", kBiFindLoop, BuiltinRole::kCondition},
    {"FindConDevice", kBiFindConDevice, BuiltinRole::kCondition},
    {"ConnectRack", kBiConnectRack, BuiltinRole::kAction},
    {"Connect", kBiConnect, BuiltinRole::kAction},
    {"FindMatch", kBiFindMatch, BuiltinRole::kCondition},
    {"DeleteConnection", kBiDeleteConnection, BuiltinRole::kAction},
    {"ConnectRedundant", kBiConnectRedundant, BuiltinRole::kAction},
    {"AddMessage", kBiAddMessage, BuiltinRole::kAction},
    {"ValidateRack", kBiValidateRack, BuiltinRole::kAction},
    {"FindIn", kBiFindIn, BuiltinRole::kCondition},
    {"CheckStability", kBiCheckStability, BuiltinRole::kCondition},
    {"Preference", kBiPreference, BuiltinRole::kCondition},
    {"PlaceAllAlt", kBiPlaceAllAlt, BuiltinRole::kAction},
    {"COMP1", kBiComp1, BuiltinRole::kCondition},
    {"COMP1_CONN", kBiComp1Conn, BuiltinRole::kCondition},
    {"COMP2", kBiComp2, BuiltinRole::kCondition},
    {"COMP2_CONN", kBiComp2Conn, BuiltinRole::kCondition},
    {"FIND_CABLE", kBiFindCable, BuiltinRole::kCondition},
    {"CABLE_CONN1", kBiCableConn1, BuiltinRole::kCondition},
    {"CABLE_CONN2", kBiCableConn2, BuiltinRole::kCondition},
    {"FindLevel", kBiFindLevel, BuiltinRole::kCondition},
    {"FindCompConnected", kBiFindCompConnected, BuiltinRole::kCondition},
    {"FindCablesPerGroupUsed", kBiFindCablesPerGroupUsed, BuiltinRole::kCondition},
    {"ComponentSelected", kBiComponentSelected, BuiltinRole::kCondition},
    {"SlotContainer", kBiSlotContainer, BuiltinRole::kCondition},
    {"DeleteIncompatible", kBiDeleteIncompatible, BuiltinRole::kAction},
    {"FindInSelected", kBiFindInSelected, BuiltinRole::kCondition},
    {"ConnectItSelf", kBiConnectItSelf, BuiltinRole::kAction},
    {"FindChainsConnected", kBiFindChainsConnected, BuiltinRole::kCondition},
    {"RackAutoConnect", kBiRackAutoConnect, BuiltinRole::kCondition},
    {"CurrentCountry", kBiCurrentCountry, BuiltinRole::kCondition},
    {"AddBy", kBiAddBy, BuiltinRole::kCondition},
    {"FilterByBay", kBiFilterByBay, BuiltinRole::kNone},
    {"SortBy", kBiSortBy, BuiltinRole::kAction},
    {"DeleteAutoAdded", kBiDeleteAutoAdded, BuiltinRole::kAction},
    {"NUM_CABLES", kBiNumCables, BuiltinRole::kCondition},
    {"RemoveContainer", kBiRemoveContainer, BuiltinRole::kAction},
    {"IsImported", kBiIsImported, BuiltinRole::kCondition},
    {"SetNames", kBiSetNames, BuiltinRole::kAction},
    {"ComponentToDelete", kBiComponentToDelete, BuiltinRole::kCondition},
    {"CurrentContainer", kBiCurrentContainer, BuiltinRole::kCondition},
    {"DeleteComponentInto", kBiDeleteComponentInto, BuiltinRole::kAction},
    {"AddCompatible", kBiAddCompatible, BuiltinRole::kAction},
    {"CreateComponentShell", kBiCreateComponentShell, BuiltinRole::kAction},
    {"CurrentSolution", kBiCurrentSolution, BuiltinRole::kCondition},
    {"NotPlacedComponentAdded", kBiNotPlacedComponentAdded, BuiltinRole::kCondition},
    {"DeleteComponentsOfFamily", kBiDeleteComponentsOfFamily, BuiltinRole::kAction},
    {"CountUsUsed", kBiCountUsUsed, BuiltinRole::kCondition},
}};

/// The code of an identifier's text: its keyword code, else its built-in code,
/// else kIdentifier. Case-sensitive ("if" is a keyword, "If" an identifier).
TokenCode LookupWord(std::string_view text);

/// The role of a built-in code; kNone for a code that is not a built-in.
BuiltinRole RoleOfBuiltin(TokenCode code);

}  // namespace rules
