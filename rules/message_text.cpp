/*
 * Turns the arguments of a message action into finished text, reading tokens from the
 * interpreter's cursor and looking names up in its working memory. ReadMessageText takes the key,
 * gathers one string after another into a parameter list and hands both to the model services for
 * formatting. It calls itself for a nested message and ReadObjectText for the text of an object.
 * Both readers move the same cursor, so the order of the reads is the grammar itself.
 */
#include "rules/message_text.h"

#include <charconv>
#include <vector>

#include "foundation/message_list.h"
#include "model/icomponent.h"
#include "model/model_services.h"
#include "model/rack_preferences.h"
#include "model/simple_data.h"
#include "foundation/services.h"
#include "rules/builtin_support.h"
#include "rules/rule_cursor.h"
#include "rules/rule_interpreter.h"
#include "rules/rule_memory.h"

namespace rules {
namespace {

// Millimetres in one rack unit: EIA positions are shown in units.
constexpr double kRackUnitMm = 44.45;

// A number with up to 7 significant digits, without trailing zeros or a
// trailing full stop, whatever the locale ("12", "12.5").
std::string FormatUnits(double units) {
  // Seven significant digits with sign, point and exponent fit easily in 32 characters, so the
  // error code is not looked at. From 10000000 upwards the general format switches to an exponent.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, units, std::chars_format::general, 7);
  // to_chars writes no terminating zero; the end comes from result.ptr.
  return std::string(buffer, result.ptr);
}

const IComponent* AsComponent(const CVisualObject* object) {
  return object != nullptr && object->IsA("COMPONENT", false) ? dynamic_cast<const IComponent*>(object)
                                                              : nullptr;
}

}  // namespace

int ReservedSpaceCount(const CRuleInterpreter& in) {
  const IComponent* space = in.GetMemory().FindFirstComponentOfType("EIASPACE");
  if (space == nullptr) return 0;
  std::vector<CSpaceNode*> reserved;
  space->GetReservedSpaces(reserved);
  // Integer division drops an odd node: 5 nodes count as 2.
  return static_cast<int>(reserved.size() / 2);
}

// object text: keyword "," Name
std::string ReadObjectText(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  // The whole object text is read before any lookup, so the cursor ends behind the name even when
  // nothing is found and the caller's next token still lines up.
  const TokenCode keyword = cursor.NextToken(kKeywordClass);
  cursor.NextToken(kOpComma);
  cursor.NextToken(kIdentifier);
  const std::string name = cursor.TokenText();
  const CRuleMemory& memory = in.GetMemory();

  if (keyword == kKwComponentAddedName) {
    const IComponent* added = memory.FindNewComponent(name);
    return added != nullptr ? added->GetDescription() : std::string();
  }
  if (keyword == kKwSimpleDataPn || keyword == kKwSimpleDataName) {
    const CSimpleData* item = memory.GetNamedValue(name);
    if (item == nullptr) return {};
    return keyword == kKwSimpleDataPn ? item->GetPartNumber() : item->GetPartDescription();
  }
  const CVisualObject* object = memory.FindObject(name);
  if (object == nullptr) return {};
  const IComponent* component = AsComponent(object);
  switch (keyword) {
    case kKwLocationName:
      return object->IsA("RACK", false) ? object->GetName() : object->GetLocation();
    case kKwShortName:
      return object->GetDescription();
    case kKwLongName:
      return object->GetTooltipText(nullptr);
    case kKwEiaLowerLimit:
      // A position of 66.675 mm gives 66.675 / 44.45 = "1.5".
      return component != nullptr ? FormatUnits(component->GetEiaLPos() / kRackUnitMm) : std::string();
    case kKwEiaHigherLimit:
      return component != nullptr ? FormatUnits(component->GetEiaHPos() / kRackUnitMm) : std::string();
    default:
      return {};
  }
}

// message text: key { "," parameter }
std::string ReadMessageText(CRuleInterpreter& in) {
  CRuleCursor& cursor = in.Cursor();
  cursor.NextToken(kIdentifier);
  const std::string key = cursor.TokenText();
  std::vector<std::string> params;
  while (cursor.NextToken(0) == kOpComma) {
    switch (cursor.NextToken(0)) {
      case kKwAuxiliar: {
        // Held while the nested text is read. If it is refused, the parameters gathered so far are
        // dropped and the cursor stays behind the keyword.
        const CRuleInterpreter::NestingScope scope(in);
        if (!scope) return CMessageList::kDefaultText;
        cursor.NextToken(kOpOpenParen);
        params.push_back(ReadMessageText(in));
        cursor.NextToken(kOpCloseParen);
        break;
      }
      case kKwName:
        cursor.NextToken(kOpOpenParen);
        params.push_back(ReadObjectText(in));
        cursor.NextToken(kOpCloseParen);
        break;
      case kKwComponentAddedName:
        // ReadObjectText reads the keyword itself, so it is put back first.
        cursor.Unget();
        params.push_back(ReadObjectText(in));
        params.push_back(std::to_string(ReservedSpaceCount(in)));
        break;
      case kKwReservedSpaces:
        params.push_back(std::to_string(ReservedSpaceCount(in)));
        break;
      case kKwPreferencestr: {
        IDocServices* document = in.GetDocument();
        const CRackPreferences* preferences = RackPreferencesOf(in);
        // Without a document or preferences an empty string still takes the place, keeping later
        // parameters in position and the count unchanged.
        params.push_back(document != nullptr && preferences != nullptr
                             ? preferences->GetPreferenceText(*document)
                             : std::string());
        break;
      }
      default:
        params.push_back(cursor.TokenText());
        break;
    }
  }
  // The loop ends by reading one token too many, such as the ")" that a nested call's caller
  // expects next.
  cursor.Unget();

  const CModelServices* services = in.GetServices();
  return services != nullptr ? services->FormatMessageText(key, params) : CMessageList::kDefaultText;
}

}  // namespace rules
