// Connection records on the shipped sample catalog made as the auto-connector
// makes them: from the catalog's own route of a cable between two free device
// connectors, its ends set to the cable connectors that take the mates of the
// two connectors.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "catalog/connection_chain.h"
#include "catalog/database.h"
#include "catalog/partial_match.h"
#include "catalog/tconnector.h"
#include "catalog/tplug_element.h"
#include "model/basic_device.h"
#include "model/connection_info.h"
#include "model/connector_pair.h"
#include "model/device_connector.h"
#include "model/icomponent.h"

namespace modeltest {

/// The record of the one-cable route of `cable` from `a`'s connector to
/// `b`'s; null (with a test failure) when the catalog has no such route.
inline std::unique_ptr<CConnectionInfo> SampleRoute(const CDatabase& db, IComponent& a, std::string_view aGid,
                                                    IComponent& b, std::string_view bGid, std::string_view cable,
                                                    const std::string& type = "POWER_CONNECTION") {
  CDeviceConnector* from = a.FindConnector(aGid);
  CDeviceConnector* to = b.FindConnector(bGid);
  if (from == nullptr || to == nullptr) {
    ADD_FAILURE() << "no connector " << aGid << " or " << bGid;
    return nullptr;
  }
  const std::string key = CPartialMatchMap::MakeKey(from->GetMatchCount(), to->GetMatchCount());
  CConnectorPair pair1(from);
  CConnectorPair pair2(to);
  for (int side : {0, 1}) {
    const CChainList* routes = db.GetPartialMatch(side, key);
    if (routes == nullptr) continue;
    for (const auto& route : *routes) {
      if (route->GetItems().size() != 1 || route->GetItems().front().cable->GetGid() != cable) continue;
      for (const CTConnector* first : route->GetFirstEndConnectors()) {
        if (!first->IsOfType(from->GetMatchCount())) continue;
        for (const CTConnector* last : route->GetLastEndConnectors()) {
          if (!last->IsOfType(to->GetMatchCount())) continue;
          CConnectionChain chain(*route);
          chain.Items().front().end1 = first;
          chain.Items().back().end2 = last;
          chain.SetEndComponent(1, &a);
          chain.SetEndComponent(2, &b);
          chain.SetEndPair(1, &pair1);
          chain.SetEndPair(2, &pair2);
          return std::make_unique<CConnectionInfo>(type, chain);
        }
      }
    }
  }
  ADD_FAILURE() << "no route of " << cable << " for " << key;
  return nullptr;
}

}  // namespace modeltest
