// The report line records: default records are empty, the validation report's
// nested lists fill through AddNew and GetTail, and copies of records with
// nested lists are deep, so a copy put into a list and the original it came
// from are changed and destroyed independently (no shared or doubly freed node).
#include "foundation/report_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

_MK_TITLE TitleWithTwoLevels() {
  _MK_TITLE title;
  title.text = "Power";
  title.subtitles.AddNew();
  _MK_STITLE& sub = title.subtitles.GetTail();
  sub.text = "Rack 1";
  sub.messages.Add(_MK_MSG{"WARNING", "PDU overloaded"});
  title.messages.Add(_MK_MSG{"", "check the supply"});
  return title;
}

TEST(ReportRecords, DefaultRecordsAreEmpty) {
  const _MK_TITLE title;
  EXPECT_TRUE(title.text.empty());
  EXPECT_TRUE(title.subtitles.IsEmpty());
  EXPECT_TRUE(title.messages.IsEmpty());
  const _MK_ITEMORDER order;
  EXPECT_EQ(order.quantity, 0);
  EXPECT_EQ(order.extraCount, 0);
  EXPECT_TRUE(order.partNumber.empty() && order.description.empty() && order.extraText.empty());
  const _MK_ITEMCABLE cable;
  EXPECT_TRUE(cable.cablePartNumber.empty() && cable.toPosition.empty());
}

TEST(ReportRecords, ValidationTreeFillsThroughAddNewAndGetTail) {
  DLIST<_MK_TITLE> titles;
  titles.AddNew();
  titles.GetTail() = TitleWithTwoLevels();
  titles.AddNew();
  titles.GetTail().text = "Cabling";

  ASSERT_EQ(titles.GetCount(), 2u);
  const _MK_TITLE& power = titles.GetAt(0);
  ASSERT_EQ(power.subtitles.GetCount(), 1u);
  EXPECT_EQ(power.subtitles.GetAt(0).text, "Rack 1");
  EXPECT_EQ(power.subtitles.GetAt(0).messages.GetAt(0).kind, "WARNING");
  EXPECT_EQ(power.subtitles.GetAt(0).messages.GetAt(0).text, "PDU overloaded");
  EXPECT_EQ(power.messages.GetAt(0).text, "check the supply");
  EXPECT_TRUE(titles.GetAt(1).subtitles.IsEmpty());
}

TEST(ReportRecords, CopyOfATitleIsDeep) {
  DLIST<_MK_TITLE> titles;
  {
    _MK_TITLE original = TitleWithTwoLevels();
    titles.Add(original);  // the list holds a copy; the original dies here
    original.subtitles.GetAt(0).messages.GetAt(0).text = "changed";
  }
  _MK_TITLE& kept = titles.GetAt(0);
  EXPECT_EQ(kept.subtitles.GetAt(0).messages.GetAt(0).text, "PDU overloaded");

  _MK_TITLE copy = kept;
  copy.subtitles.GetAt(0).messages.AddNew();
  copy.messages.RemoveAll();
  EXPECT_EQ(kept.subtitles.GetAt(0).messages.GetCount(), 1u);
  EXPECT_EQ(kept.messages.GetCount(), 1u);

  kept = copy;  // assignment replaces the nested lists with copies
  EXPECT_EQ(kept.subtitles.GetAt(0).messages.GetCount(), 2u);
  EXPECT_TRUE(kept.messages.IsEmpty());
  titles.RemoveAll();
  EXPECT_EQ(copy.subtitles.GetAt(0).messages.GetCount(), 2u);
}

TEST(ReportRecords, LineRecordsTravelThroughListsByValue) {
  DLIST<_MK_ITEMORDER> order;
  order.Add(_MK_ITEMORDER{"pn-1", "Server 2U", "", 3, 0});
  DLIST<_MK_ITEMPOS> pos;
  pos.Add(_MK_ITEMPOS{"pn-2", "Rack 42U", "New", "Rack 1"});
  DLIST<_MK_ITEMCABLE> cables;
  cables.Add(_MK_ITEMCABLE{"c-1", "FC 5 m", "Server", "U12", "Switch", "Port 3"});
  DLIST<_MK_ITEMWRK> floor;
  floor.Add(_MK_ITEMWRK{"pn-3", "UPS", "Existing"});

  DLIST<_MK_ITEMCABLE> copied = cables;
  copied.GetAt(0).toPosition = "Port 4";

  EXPECT_EQ(order.GetAt(0).quantity, 3);
  EXPECT_EQ(pos.GetAt(0).location, "Rack 1");
  EXPECT_EQ(cables.GetAt(0).toPosition, "Port 3");
  EXPECT_EQ(copied.GetAt(0).fromPosition, "U12");
  EXPECT_EQ(floor.GetTail().status, "Existing");

  DLISTITER<_MK_ITEMWRK> it(floor);
  EXPECT_EQ(it.First().description, "UPS");
}

}  // namespace
