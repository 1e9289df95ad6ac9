/*
 * Builds the program's default message entries from a table of identifier, text, buttons and icon,
 * and loads them into a catalogue. Each row becomes an eight-field entry with an empty caption,
 * default button and last result, and "D" in the do-not-ask field.
 */
#include "config/program_messages.h"

namespace vb {

std::vector<std::string> ProgramMessageEntries() {
  struct Row {
    const char* id;
    const char* text;
    const char* buttons;
    const char* icon;
  };
  // Texts holding %s or %d are meant for ShowMsgFmt or MsgTextFmt with arguments. In a buttons
  // field "+" separates names and "*" marks the starred button that BuildDialog reports, as in
  // "YES+*NO".
  static const Row rows[] = {
      {"MsgSave", "Do you want to save the project first?", "YES+NO+*CANCEL", "QUESTION"},
      {"MsgNearMatch",
       "It is necessary to verify one or more synonyms. They are highlighted in the list.", "",
       "INFORMATION"},
      {"MsgNeedMore", "Please, specify one or more articles!", "", "WARNING"},
      {"MsgUnableRead", "Unable to read file \"%s\": %s", "", "WARNING"},
      {"MsgShowDet", "Do you want to see the detailed report?", "YES+*NO", "QUESTION"},
      {"MsgSure", "Are you sure?", "YES+*NO", "QUESTION"},
      {"MsgCompRes", "Compare result: %d%", "", "INFORMATION"},
      {"MsgSynSearch", "Searching synonyms", "", "INFORMATION"},
      {"MsgProc", "Processing (iteration: %d, article: %d)", "", "INFORMATION"},
      {"MsgProcOf", "Processing (iteration: %d of %d, article: %d of %d)", "", "INFORMATION"},
      {"MsgStTime", "Time: %s", "", ""},
      {"MsgStCntM", "Articles: %d", "", ""},
      {"MsgStMaxM", "Max match: %d%%", "", ""},
      {"MsgStMinM", "Min match: %d%%", "", ""},
      {"MsgStAvgM", "Avg match: %d%%", "", ""},
      {"MsgStMaxC1", "Max characters (full/no SP/no CRLF): %d/%d/%d", "", ""},
      {"MsgStMinC1", "Min characters (full/no SP/no CRLF): %d/%d/%d", "", ""},
      {"MsgStAvgC1", "Avg characters (full/no SP/no CRLF): %d/%d/%d", "", ""},
      {"MsgArticle", "Article: %d", "", ""},
      {"MsgNoLang", "*.lngopt file doesn't exist! Program may work incorrectly.", "", "WARNING"},
      {"MsgNoText", "Text not found!", "", "WARNING"},
      {"MsgCalcSh", "Calculating shingles (%d of %d)", "", ""},
      {"MsgCmp", "Comparing articles (%d of %d)", "", ""},
  };
  std::vector<std::string> entries;
  // JoinEntry ends each of the eight fields with "||", in the order identifier, text, caption,
  // buttons, do-not-ask, icon, default button, last result.
  for (const Row& row : rows)
    entries.push_back(
        TMsgArray::JoinEntry({row.id, row.text, "", row.buttons, "D", row.icon, "", ""}));
  return entries;
}

void LoadProgramMessages(TMsgArray& catalogue) {
  // Replaces the catalogue's entries with these defaults, whose last-result fields are empty.
  catalogue.SetMessagesArray(ProgramMessageEntries());
  // Brings in the known system captions, which a standard button set needs before it can be shown
  // as the platform's own message box.
  catalogue.SetUseSystemCaptions(true);
}

}  // namespace vb
