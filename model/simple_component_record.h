// What the exchange-file reader reads of one "SIMPLE_COMPONENT" before the
// configuration makes an option part of it: the part's texts and flags, its
// nested parts and its extended attributes. A value: copies are deep.
#pragma once

#include <string>
#include <vector>

#include "model/ext_info_record.h"

struct CSimpleComponentRecord {
  bool mountable = false;
  bool replaced = false;
  /// "DATA_ID"; -1 for none.
  int dataId = -1;
  int counter = 0;
  std::string partNumber;
  std::string description;
  std::string serialNumber;
  std::string selfId;
  std::string selfIdType;
  std::string includedBy;
  std::string componentType;
  std::string status;
  std::string location;
  /// The catalog row the part number matched; "-1" when none did.
  std::string gid = "-1";
  std::vector<CSimpleComponentRecord> children;
  std::vector<CExtInfoRecord> extInfo;
};
