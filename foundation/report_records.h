// The line records that the reports collect before they paginate: plain values
// whose copies are deep (the nested lists of the validation report included),
// so a record copied into a list and the original never share a node.
//
// The record names are the reports' own spellings; they begin with an
// underscore and a capital, which no header of the toolchain uses.
#pragma once

#include <string>

#include "foundation/dlist.h"

/// One message line of the validation report.
struct _MK_MSG {
  std::string kind;  // the rule message's kind ("WARNING", "MESSAGE_TITLE"), empty for the default line
  std::string text;
};

/// A subcategory of the validation report with its messages.
struct _MK_STITLE {
  std::string text;
  DLIST<_MK_MSG> messages;
};

/// A category of the validation report: its subcategories, then the messages
/// filed directly under it.
struct _MK_TITLE {
  std::string text;
  DLIST<_MK_STITLE> subtitles;
  DLIST<_MK_MSG> messages;
};

/// A line of the parts list to order.
struct _MK_ITEMORDER {
  std::string partNumber;
  std::string description;
  std::string extraText;  // carried with the line; no report fills it
  int quantity = 0;
  int extraCount = 0;     // carried with the line; no report fills it
};

/// A line of the parts list by position and of the rack pictures.
struct _MK_ITEMPOS {
  std::string partNumber;
  std::string description;
  std::string status;
  std::string location;
};

/// A line of the connection report.
struct _MK_ITEMCABLE {
  std::string cablePartNumber;
  std::string cableDescription;
  std::string fromComponent;
  std::string fromPosition;
  std::string toComponent;
  std::string toPosition;
};

/// A line of the workspace report: a component standing on the floor.
struct _MK_ITEMWRK {
  std::string partNumber;
  std::string description;
  std::string status;
};

// The lists are compiled once, in report_records.cpp.
extern template class DLIST<_MK_MSG>;
extern template class DLIST<_MK_STITLE>;
extern template class DLIST<_MK_TITLE>;
extern template class DLIST<_MK_ITEMORDER>;
extern template class DLIST<_MK_ITEMPOS>;
extern template class DLIST<_MK_ITEMCABLE>;
extern template class DLIST<_MK_ITEMWRK>;
extern template class DLISTITER<_MK_MSG>;
extern template class DLISTITER<_MK_STITLE>;
extern template class DLISTITER<_MK_TITLE>;
extern template class DLISTITER<_MK_ITEMORDER>;
extern template class DLISTITER<_MK_ITEMPOS>;
extern template class DLISTITER<_MK_ITEMCABLE>;
extern template class DLISTITER<_MK_ITEMWRK>;
