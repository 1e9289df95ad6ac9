/*
 * Translates trees of TTranslationNode objects from a dictionary loaded on demand from
 * languageFile_, or collects their texts when a collecting mode is on. TranslateForm and
 * TranslateText reload the dictionary when the source and target pair changes, then walk the
 * nodes. Each property text goes through Pass, which either looks it up with Translate or records
 * it with Collect. Collected texts are written once by Finish, which the destructor also calls.
 * Release drops the cached dictionary so the next call reads the file again.
 */
#include "config/interface_translator.h"

#include <filesystem>
#include <system_error>

#include <exception>
#include <utility>

#include "text/cp1251.h"
#include "text/strings.h"

namespace vb {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Worth a translator's look: a Latin letter or any character above 127.
bool HasWordCharacters(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code > 127 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  }
  return false;
}

bool IsCombo(TTranslationNodeKind kind) {
  return kind == TTranslationNodeKind::Combo || kind == TTranslationNodeKind::DropDownCombo;
}

}  // namespace

TInterfaceTranslator::TInterfaceTranslator()
    : properties_{"CAPTION", "HINT", "TEXT", "TITLE", "CAPTIONS"} {}

TInterfaceTranslator::~TInterfaceTranslator() { Finish(); }

void TInterfaceTranslator::AddProgramProperties() {
  for (const char* name :
       {"Columns", "Panels", "AgainCheckCaption", "ErrorCaption", "InformationCaption",
        "QuestionCaption", "WarningCaption", "MessagesText", "Strings", "Items"})
    properties_.emplace_back(name);
}

void TInterfaceTranslator::Release() {
  // Clearing loaded_ forces the next translate call to read the file again, even for the same
  // language pair.
  releaseAt_.reset();
  dictionary_.Clear();
  loaded_ = false;
  dictionaryKey_.clear();
  entryCount_ = 0;
}

void TInterfaceTranslator::Load() {
  TTranslationDirectives directives;
  entryCount_ =
      LoadTranslationFile(languageFile_, lastSource_, lastTarget_, dictionary_, directives);
  ++fileReads_;
  loaded_ = true;
  // Directives written in the file override the output and collecting modes set before the load.
  if (directives.Output) outputMode_ = *directives.Output;
  if (directives.Collecting) collecting_ = *directives.Collecting;
  // In Unused mode, unused_ is seeded once with every entry, keyed by its upper-cased source.
  // Collect removes each text it meets, so whatever remains at Finish was never used. The
  // unusedSeeded_ flag keeps a reload from bringing back entries already removed.
  if (collecting_ == TTranslationCollecting::Unused && !unusedSeeded_ && entryCount_ > 0) {
    unusedSeeded_ = true;
    for (auto& entry : dictionary_.Entries())
      unused_.emplace(AnsiUpperCase(entry.Source), std::move(entry));
  }
}

void TInterfaceTranslator::TranslateForm(std::string_view target, TTranslationNode& form,
                                         std::string_view source, Clock::time_point now) {
  if (target == currentLanguage_) return;
  lastTarget_ = target;
  lastSource_ = source;
  releaseAt_.reset();
  // The cache key joins source and target, so switching from "EN" to "RU" and then to "DE" reloads
  // the dictionary each time.
  if (!loaded_ || dictionaryKey_ != lastSource_ + lastTarget_) {
    dictionaryKey_ = lastSource_ + lastTarget_;
    Load();
  }
  // When not collecting and the dictionary is empty, the tree is not walked at all.
  if (collecting_ != TTranslationCollecting::Off || entryCount_ > 0) {
    // A form tagged kTagChildrenOnly keeps its own properties, but its children are still
    // translated.
    if (form.Tag() != kTagChildrenOnly) TranslateProperties(form);
    WalkChildren(form);
  }
  // The release time is cleared while work runs and set kReleaseDelay after the caller's now.
  releaseAt_ = now + kReleaseDelay;
}

std::string TInterfaceTranslator::TranslateText(std::string_view target, std::string_view text,
                                                std::string_view source, Clock::time_point now) {
  // In any collecting mode, standalone texts come back unchanged and are not recorded.
  if (target == currentLanguage_ || collecting_ != TTranslationCollecting::Off)
    return std::string(text);
  lastTarget_ = target;
  lastSource_ = source;
  releaseAt_.reset();
  if (!loaded_ || dictionaryKey_ != lastSource_ + lastTarget_) {
    dictionaryKey_ = lastSource_ + lastTarget_;
    Load();
  }
  Lookup found = Translate(text);
  releaseAt_ = now + kReleaseDelay;
  return std::move(found.Text);
}

TInterfaceTranslator::Lookup TInterfaceTranslator::Translate(std::string_view text) const {
  Lookup result{std::string(text), false};
  // The lookup uses the trimmed text. A miss returns the original text with its spaces, while a
  // hit returns the target without them.
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return result;
  bool multi_line = false;
  const std::string encoded = EncodeTranslationText(trimmed, &multi_line);
  const TTranslationDictionary::Entry* entry = dictionary_.Find(encoded);
  if (!entry || entry->Target.empty()) return result;
  result.Found = true;
  // A multi-line source is encoded for the lookup, so its target is decoded back into lines.
  result.Text = multi_line ? DecodeTranslationText(entry->Target) : entry->Target;
  return result;
}

std::string TInterfaceTranslator::Pass(const TTranslationNode& node, std::string_view property,
                                       const std::string& text) {
  Lookup found = Translate(text);
  // While collecting, the original text is returned, so forms keep their source texts and every
  // pass records the same strings.
  if (collecting_ == TTranslationCollecting::Off) return std::move(found.Text);
  Collect(node, property, text, found.Found);
  return text;
}

void TInterfaceTranslator::Collect(const TTranslationNode& node, std::string_view property,
                                   const std::string& text, bool found) {
  if (text.empty() || !HasWordCharacters(text)) return;
  const std::string entry = EncodeTranslationText(Trim(text));
  // The upper-cased key makes the duplicate check case-insensitive.
  const std::string key = AnsiUpperCase(entry);
  switch (collecting_) {
    case TTranslationCollecting::Untranslated:
      if (!found && collectedKeys_.insert(key).second) collected_.push_back({entry, {}});
      break;
    case TTranslationCollecting::UntranslatedWithNames: {
      if (found || collectedKeys_.count(key)) break;
      std::string prefix = node.Name();
      // Node "btnOk", property "CAPTION" and text "OK" give "btnOk.CAPTION=OK"; a node without a
      // name gives just "OK".
      if (!prefix.empty() && !property.empty()) prefix += "." + std::string(property);
      const std::string line = prefix.empty() ? entry : prefix + "=" + entry;
      // The same object and property translated twice is listed once.
      if (collectedKeys_.insert(AnsiUpperCase(line)).second) collected_.push_back({line, {}});
      break;
    }
    case TTranslationCollecting::All:
      if (collectedKeys_.insert(key).second) {
        const TTranslationDictionary::Entry* known = dictionary_.Find(entry);
        // All mode lists every distinct text, with its known target or an empty one.
        collected_.push_back({entry, known ? known->Target : std::string()});
      }
      break;
    case TTranslationCollecting::Unused:
      unused_.erase(key);
      break;
    case TTranslationCollecting::Off:
      break;
  }
}

void TInterfaceTranslator::TranslateListProperty(TTranslationNode& node,
                                                 const std::string& property) {
  auto lines = node.Lines(property);
  if (!lines) return;
  bool changed = false;
  for (std::string& line : *lines) {
    std::string next = Pass(node, property, line);
    if (next != line) {
      line = std::move(next);
      changed = true;
    }
  }
  // SetLines is called only when some line actually changed.
  if (changed) node.SetLines(property, *lines);
}

void TInterfaceTranslator::TranslateProperties(TTranslationNode& node) {
  const TTranslationNodeKind kind = node.Kind();
  // The selection is remembered before the combo's texts are rewritten and restored if it moved.
  const int selected = IsCombo(kind) ? node.SelectedIndex() : -1;
  for (const std::string& name : properties_) {
    try {
      // The text of edits and drop-down combos is skipped, so what the user typed stays untouched.
      if (AnsiLowerCase(name) == "text" &&
          (kind == TTranslationNodeKind::Edit || kind == TTranslationNodeKind::DropDownCombo))
        continue;
      // A property that has a text is treated as one string; otherwise it is tried as a list of
      // lines.
      if (auto text = node.Text(name)) {
        std::string next = Pass(node, name, *text);
        if (next != *text) node.SetText(name, next);
      } else {
        TranslateListProperty(node, name);
      }
    } catch (const std::exception&) {
      // A property that cannot be read or written is left as it is.
    }
  }
  if (IsCombo(kind) && node.SelectedIndex() != selected) node.SetSelectedIndex(selected);
}

void TInterfaceTranslator::WalkChildren(TTranslationNode& container) {
  container.ForEachChild([this](TTranslationNode& node) {
    const std::string name = node.Name();
    const int tag = node.Tag();
    // A node tagged kTagNeverTranslate or named with "__" is skipped together with its children. A
    // windowed node whose HelpContext is -1 or kTagNeverTranslate is skipped too.
    if (tag == kTagNeverTranslate || StartsWith(name, "__")) return;
    if (node.Windowed() && (node.HelpContext() == -1 || node.HelpContext() == kTagNeverTranslate))
      return;
    if (tag != kTagChildrenOnly) TranslateProperties(node);
    // A single "_" prefix translates the node itself but not its children.
    if (StartsWith(name, "_")) return;
    WalkChildren(node);
    const TTranslationNodeKind kind = node.Kind();
    // Combo and radio group Items are handled after the node's children, keeping a combo's
    // selection as in TranslateProperties.
    if (IsCombo(kind) || kind == TTranslationNodeKind::RadioGroup) {
      const int selected = IsCombo(kind) ? node.SelectedIndex() : -1;
      try {
        TranslateListProperty(node, "Items");
      } catch (const std::exception&) {
      }
      if (IsCombo(kind) && node.SelectedIndex() != selected) node.SetSelectedIndex(selected);
    }
  });
}

std::vector<TTranslationDictionary::Entry> TInterfaceTranslator::Collected() const {
  if (collecting_ != TTranslationCollecting::Unused) return collected_;
  std::vector<TTranslationDictionary::Entry> out;
  out.reserve(unused_.size());
  for (const auto& [key, entry] : unused_) out.push_back(entry);
  return out;
}

bool TInterfaceTranslator::Finish(std::string* error) {
  // Finish runs only once, so a second call, including the one from the destructor, returns true
  // without writing.
  if (finished_) return true;
  finished_ = true;
  if (collecting_ == TTranslationCollecting::Off) return true;
  const auto entries = Collected();
  if (entries.empty()) return true;
  const bool unused = collecting_ == TTranslationCollecting::Unused;
  // An explicitly chosen collectedFile_ is always rewritten; otherwise the mode and name derived
  // from the language file apply.
  const TTranslationOutputMode mode =
      collectedFile_.empty() ? outputMode_ : TTranslationOutputMode::Rewrite;
  const std::string file =
      collectedFile_.empty() ? CollectedTextsFileName(languageFile_, unused, mode) : collectedFile_;
  // The language file itself never takes the collected texts: that would
  // replace every translation it holds.
  std::error_code ec;
  // The error_code overload does not throw, so if either file is missing the check simply yields
  // false.
  if (!languageFile_.empty() && std::filesystem::equivalent(file, languageFile_, ec)) {
    if (error) *error = file + ": it is the language file in use; choose another file";
    return false;
  }
  if (!WriteCollectedTexts(file, mode, lastSource_, lastTarget_, entries, error)) return false;
  // writtenFile_ is set only after the texts were written successfully.
  writtenFile_ = file;
  return true;
}

}  // namespace vb
