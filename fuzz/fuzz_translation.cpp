// Language files of the interface translation: any bytes load into a
// dictionary whose every entry has a source and a target and is found again
// by its source; a window translated or collected from them keeps its shape,
// and the collected texts written back read as blocks without translation.
#include <map>

#include "config/interface_translator.h"
#include "config/translation_file.h"
#include "fuzz_support.h"

namespace {

// Every node reports the same name and the drop-down combo kind. Texts live in a map by property
// name, so only CAPTION and HINT are ever present.
struct Node : vb::TTranslationNode {
  std::map<std::string, std::string> texts;
  std::vector<std::string> items;
  std::vector<Node> children;
  std::string Name() const override { return "node"; }
  vb::TTranslationNodeKind Kind() const override { return vb::TTranslationNodeKind::DropDownCombo; }
  std::optional<std::string> Text(std::string_view p) const override {
    auto it = texts.find(std::string(p));
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  void SetText(std::string_view p, const std::string& v) override { texts[std::string(p)] = v; }
  // Only the "Items" property has lines; asking for any other one gets nothing.
  std::optional<std::vector<std::string>> Lines(std::string_view p) const override {
    if (p != "Items") return std::nullopt;
    return items;
  }
  // The property name is ignored because only "Items" has lines. A translator that writes a list
  // of another length is a finding.
  void SetLines(std::string_view, const std::vector<std::string>& l) override {
    vb::fuzz::Check(l.size() == items.size(), "a list changed its length");
    items = l;
  }
  void ForEachChild(const std::function<void(vb::TTranslationNode&)>& visit) override {
    for (Node& c : children) visit(c);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vb::TTranslationDictionary dictionary;
  vb::TTranslationDirectives directives;
  // The dictionary may hold fewer entries than the blocks counted, but never more.
  const int count = vb::ParseTranslationText(bytes, "EN", "RU", dictionary, directives);
  vb::fuzz::Check(count >= 0 && static_cast<size_t>(count) >= dictionary.Size(),
                  "more entries than blocks");
  for (const auto& entry : dictionary.Entries()) {
    vb::fuzz::Check(!entry.Source.empty() && !entry.Target.empty(), "an entry without both texts");
    vb::fuzz::Check(dictionary.Find(entry.Source) != nullptr, "an entry not found by its source");
  }

  // The same bytes go to disk, so the translator reads them from a file and its EntryCount can be
  // compared with count.
  const std::string file = vb::fuzz::WriteScratch("fuzz.lng", bytes);
  const std::string collected = (vb::fuzz::Scratch() / "collected.lng").string();
  // A collected file left by an earlier input is removed, so the exists check below sees only this
  // run's output.
  std::remove(collected.c_str());
  vb::ReadDefaultLanguage(file);
  bool untranslated_only = false;
  {
    // Scoped so the translator has been destroyed before the collected file is read back.
    vb::TInterfaceTranslator translator;
    translator.SetLanguageFile(file);
    translator.AddProgramProperties();
    translator.SetCollectedFile(collected);
    Node form;
    // The input's lines become the window's texts.
    std::string line;
    // At most 4096 bytes are used. Each '\n'-ended line becomes a child with that caption and a
    // two-item list; the rest after the last '\n' becomes the form's HINT. "a\nb" gives one child
    // "a" and HINT "b".
    for (char c : bytes.substr(0, 4096)) {
      if (c != '\n') {
        line += c;
        continue;
      }
      Node child;
      child.texts["CAPTION"] = line;
      child.items = {line, "Items"};
      form.children.push_back(std::move(child));
      line.clear();
    }
    form.texts["HINT"] = line;
    translator.TranslateForm("RU", form);
    vb::fuzz::Check(translator.EntryCount() == count, "the file and the text read differently");
    for (const auto& entry : translator.Collected())
      vb::fuzz::Check(entry.Source.find_first_of("\r\n") == std::string::npos,
                      "a collected text with a line break");
    translator.Finish();
    // Only these two modes promise a file of untranslated texts; in other modes the re-read check
    // is skipped.
    untranslated_only =
        translator.Collecting() == vb::TTranslationCollecting::Untranslated ||
        translator.Collecting() == vb::TTranslationCollecting::UntranslatedWithNames;
  }
  if (untranslated_only && std::filesystem::exists(collected)) {
    vb::TTranslationDictionary written;
    vb::TTranslationDirectives none;
    vb::fuzz::Check(
        vb::ParseTranslationText(vb::fuzz::ReadScratch(collected), "EN", "RU", written, none) == 0,
        "a collected text came back with a translation");
  }
  return 0;
}
