// Result codes shared by the operations of every subsystem.
#pragma once

namespace status {

constexpr int kPlaced = 0;                   // containers, groups, a rack added to the suite
constexpr int kNotTaken = 1;                 // the suite does not take this kind of object
constexpr int kDone = 7;                     // done; also a rule program's "EXIT"
constexpr int kHalt = 8;                     // a rule program's "HALT"
constexpr int kSaved = 0x20000001;
constexpr int kFreeSpaceCollected = 0x20000002;
constexpr int kLoaded = 0x20000003;
constexpr int kDoesNotFit = 0x10000001;
constexpr int kFloorFull = 0x10000002;       // the floor already holds more than 1024 objects
constexpr int kCatalogNotOpened = 0x10000003;
constexpr int kFileDialogCancelled = 0x10000004;
constexpr int kNoConnectionCandidate = 0x10000005;
constexpr int kSaveFailed = 0x10000006;      // save cancelled or failed
constexpr int kCablesNoLongerFit = 0x10000007;
constexpr int kMoveDeclined = 0x10000008;
constexpr int kSpaceOccupied = 0x10000009;
constexpr int kNotParsed = 0x1000000a;       // file not parsed or not valid
constexpr int kLoadedWithMissing = 0x1000000b;
constexpr int kTooHeavy = 0x1000000c;
constexpr int kOptionWithoutRow = 0x1000000d;

}  // namespace status
