// Message texts: a message file loaded, then every key of the shipped English
// file looked up, filled with none to three parameters and shown through the
// silent prompt; the input is also filled as a template itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/log_file.h"
#include "foundation/message_list.h"
#include "fuzz/fuzz_support.h"
#include "platform/prompt.h"

namespace {

std::vector<std::string> ShippedKeys() {
  std::ifstream in(std::string(TOVRIN_SOURCE_DIR) + "/data/Messages/English.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> keys;
  const std::regex key("KEY=\"([A-Z_0-9]+)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1]);
  fuzz::Check(!keys.empty(), "the shipped messages have keys");
  return keys;
}

const std::vector<std::string>& Keys() {
  static const std::vector<std::string> keys = ShippedKeys();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::CopyToScratch("data/Messages/Messages.xsd", "Messages/Messages.xsd");
  Keys();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  fuzz::WriteScratch("Messages/Fuzz.xml", input);
  platform::CSilentPrompt prompt;
  CMessageList messages(&fuzz::NullLog(), fuzz::ScratchDir(), nullptr, &prompt);
  messages.Load("Fuzz");
  std::string text;
  for (const std::string& key : Keys()) {
    if (!messages.GetMessageText(key, text)) continue;
    for (std::size_t n = 0; n <= 3; ++n) {
      std::vector<std::string> params(n, "p");
      messages.GetFormattedText(key, params, text);
    }
    messages.ShowError(key);
    messages.Ask(key);
  }
  // The input as a template: its first line, filled with as many words as it
  // has markers, and with one too few.
  const std::string format(input.substr(0, std::min<std::size_t>(input.find('\n'), 4096)));
  std::size_t markers = 0;
  for (std::size_t at = format.find("%s"); at != std::string::npos; at = format.find("%s", at + 2)) ++markers;
  std::vector<std::string> items{format};
  items.resize(1 + std::min<std::size_t>(markers, 64), "");
  CMessageList::FormatText(items, text);
  if (items.size() > 1) {
    items.pop_back();
    CMessageList::FormatText(items, text);
  }
  return 0;
}
