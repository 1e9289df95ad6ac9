/*
 * Tests the interface translator. It reads a language file made of blocks, each an "EN:>" source
 * line followed by lines for other languages, then walks a component tree and replaces captions,
 * hints and list items with the chosen language's text. FakeNode models the tree with property
 * maps keyed by upper-case name, and MarkedWindow holds one child for each marking rule. Further
 * tests cover directives that switch to collecting untranslated texts into numbered files, and the
 * release of the dictionary after twenty idle seconds. They also cover message catalogue texts,
 * the refusal to overwrite files in use, and the choice of language from the environment and the
 * file.
 */
#include "config/interface_translator.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/files_in_use.h"
#include "config/interface_language.h"
#include "config/msg_array.h"
#include "config/msg_array_node.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "config/translation_file.h"
#include "config/wreg_test_support.h"
#include "text/cp1251.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;
using NodeKind = TTranslationNodeKind;

// A component tree in memory: texts and lists by upper-case property name.
struct FakeNode : TTranslationNode {
  FakeNode(std::string n, std::map<std::string, std::string> t = {})
      : name(std::move(n)), texts(std::move(t)) {}
  std::string name;
  std::map<std::string, std::string> texts;
  std::map<std::string, std::vector<std::string>> lists;
  std::vector<std::unique_ptr<FakeNode>> children;
  // Nodes not owned by this one, visited after the owned children, so a catalogue node can join
  // the walk.
  std::vector<TTranslationNode*> extra;
  // A selected value of -1 means no item is selected.
  int tag = 0, help = 0, selected = -1;
  bool windowed = false;
  NodeKind kind = NodeKind::Plain;

  FakeNode& Add(std::unique_ptr<FakeNode> child) {
    children.push_back(std::move(child));
    return *children.back();
  }
  std::string Name() const override { return name; }
  int Tag() const override { return tag; }
  bool Windowed() const override { return windowed; }
  int HelpContext() const override { return help; }
  NodeKind Kind() const override { return kind; }
  // Property names are upper-cased before lookup, so Caption and CAPTION reach the same entry.
  // nullopt means the node has no such property, which is not the same as an empty text.
  std::optional<std::string> Text(std::string_view p) const override {
    auto it = texts.find(AnsiUpperCase(p));
    if (it == texts.end()) return std::nullopt;
    return it->second;
  }
  void SetText(std::string_view p, const std::string& v) override { texts[AnsiUpperCase(p)] = v; }
  std::optional<std::vector<std::string>> Lines(std::string_view p) const override {
    auto it = lists.find(AnsiUpperCase(p));
    if (it == lists.end()) return std::nullopt;
    return it->second;
  }
  void SetLines(std::string_view p, const std::vector<std::string>& l) override {
    lists[AnsiUpperCase(p)] = l;
    selected = -1;  // as a real combo box does when its items are replaced
  }
  void ForEachChild(const std::function<void(TTranslationNode&)>& visit) override {
    for (auto& c : children) visit(*c);
    for (auto* e : extra) visit(*e);
  }
  int SelectedIndex() const override { return selected; }
  void SetSelectedIndex(int i) override { selected = i; }
  // at() throws when the node has no caption, so a test reading a caption that was never set fails
  // loudly.
  std::string Caption() const { return texts.at("CAPTION"); }
};

std::unique_ptr<FakeNode> Captioned(std::string name, std::string caption) {
  return std::make_unique<FakeNode>(std::move(name),
                                    std::map<std::string, std::string>{{"CAPTION", caption}});
}

// Blocks end at an empty line, "//" lines are comments, and %0D%0A codes a line break. The last
// block has no closing empty line, and the [Languages] block lists languages and the default.
const char* const kRussianFile =
    "[Languages]\r\n$EN = English\r\n$RU = Russian\r\nDefault = RU\r\n\r\n"
    "// main window\r\n"
    "EN:>File\r\nRU:>\xD4\xE0\xE9\xEB\r\n\r\n"
    "EN:>Line one%0D%0ALine two\r\nRU:>\xD1\xF2\xF0\xEE\xEA\xE0 1%0D%0A\xD1\xF2\xF0\xEE\xEA\xE0 "
    "2\r\n\r\n"
    "EN:>Keep%0D%0Acodes\r\nRU:>K%0D%0Ac\r\n\r\n"
    "EN:>Break here\r\nRU:>One%0D%0ATwo\r\n\r\n"
    "EN:>No target\r\nRU:>\r\n\r\n"
    "EN:>Split\r\n// a comment neither ends nor continues the block\r\nRU:>Razdel\r\n\r\n"
    "EN:>Twice\r\nRU:>First\r\nRU:>Second\r\n\r\n"
    "EN:>\xC0\xE1\xE2\r\nRU:>Cyr\r\n\r\n"
    "EN:>Sequential\r\nRU:>Seq-RU\r\n\r\n"
    "EN:>Random\r\nRU:>Rnd-RU\r\n\r\n"
    "EN:>Unfinished\r\nRU:>Never read";

class TranslatorFile : public ::testing::Test {
 protected:
  // Writes the body as app.lng, points the fixture's translator at it, and returns the path.
  std::string Write(const std::string& body) {
    const std::string file = dir.File("app.lng");
    WriteFileBytes(file, body);
    translator.SetLanguageFile(file);
    return file;
  }
  TempDir dir;
  TInterfaceTranslator translator;
};

TEST_F(TranslatorFile, LooksUpTrimmedCaseInsensitiveAndDecodesOnlyMultiLineTexts) {
  Write(kRussianFile);
  FakeNode form("frm");
  translator.TranslateForm("RU", form);
  // Nine entries: eleven EN blocks, minus "No target" with its empty RU line and "Unfinished" with
  // no closing empty line.
  EXPECT_EQ(translator.EntryCount(), 9);
  // %0D%0A becomes CR LF only in entries whose English side holds it too. "Line one\r\nLine two"
  // matches the coded English text, while "Break here" keeps the codes in its one-line target.
  const struct {
    std::string in, out;
    bool found;
  } cases[] = {
      {"File", "\xD4\xE0\xE9\xEB", true},
      {"FILE", "\xD4\xE0\xE9\xEB", true},       // case-insensitive
      {"  File \t", "\xD4\xE0\xE9\xEB", true},  // looked up trimmed, replaced whole
      {"\xE0\xC1\xE2", "Cyr", true},            // Cyrillic case pairs too
      {"Line one\r\nLine two", "\xD1\xF2\xF0\xEE\xEA\xE0 1\r\n\xD1\xF2\xF0\xEE\xEA\xE0 2", true},
      {"Keep\r\ncodes", "K\r\nc", true},
      {"Break here", "One%0D%0ATwo", true},     // a one-line text keeps the codes
      {"No target", "No target", false},        // empty target: stays English
      {"Split", "Razdel", true},                // comment inside a block
      {"Twice", "Second", true},                // the last line of a language counts
      {"Unfinished", "Unfinished", false},      // last block without an empty line
      {"Default = RU", "Default = RU", false},  // the [Languages] block yields nothing
      {"   ", "   ", false},
  };
  for (const auto& c : cases) {
    const auto r = translator.Translate(c.in);
    EXPECT_EQ(r.Text, c.out) << c.in;
    EXPECT_EQ(r.Found, c.found) << c.in;
  }
}

TEST_F(TranslatorFile, DirectivesCountOnlyInTheFirstNineLines) {
  const struct {
    std::string head;
    TTranslationCollecting collecting;
    TTranslationOutputMode output;
  } cases[] = {
      {"//saveuntr\r\n", TTranslationCollecting::Untranslated, TTranslationOutputMode::NewFile},
      {"  //saveuntrobj  \r\n//fileappend\r\n", TTranslationCollecting::UntranslatedWithNames,
       TTranslationOutputMode::Append},
      {"\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n//saveall\r\n//filerewrite\r\n",
       TTranslationCollecting::All,
       TTranslationOutputMode::NewFile},  // line 9 counts, line 10 does not
      {"//saveuntr please\r\n", TTranslationCollecting::Off, TTranslationOutputMode::NewFile},
      {"//SAVEUNTR\r\n", TTranslationCollecting::Off, TTranslationOutputMode::NewFile},
  };
  for (const auto& c : cases) {
    TTranslationDictionary dictionary;
    TTranslationDirectives directives;
    ParseTranslationText(c.head + "EN:>A\r\nRU:>B\r\n\r\n", "EN", "RU", dictionary, directives);
    EXPECT_EQ(directives.Collecting.value_or(TTranslationCollecting::Off), c.collecting) << c.head;
    EXPECT_EQ(directives.Output.value_or(TTranslationOutputMode::NewFile), c.output) << c.head;
  }
}

// A symlink to the settings file or the language file must be refused in both Rewrite and Append
// mode, with an error naming the real target, and the target's bytes must stay the same.
TEST_F(TranslatorFile, CollectedTextsNeverReplaceAFileInUse) {
  // The settings file and the language file in use, reached by a link.
  const std::string settings = dir.File("user.reg");
  const std::string language = Write(kRussianFile);
  WriteFileBytes(settings, "REGEDIT4\r\n");
  const int owner = 0;
  SetFilesInUse(&owner, TFileInUse::Settings, {settings});
  SetFilesInUse(&owner, TFileInUse::Language, {language});
  for (const std::string& target : {settings, language}) {
    const std::string link = dir.File("link.new");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    const std::string before = ReadFileBytes(target);
    for (const TTranslationOutputMode mode :
         {TTranslationOutputMode::Rewrite, TTranslationOutputMode::Append}) {
      std::string error;
      EXPECT_FALSE(WriteCollectedTexts(link, mode, "EN", "XX", {{"Load project", ""}}, &error));
      EXPECT_NE(error.find("in use (" + target + ")"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFileBytes(target), before);
  }
  DropFilesInUse(&owner);
}

// -1 means nothing was loaded, which is not the same as a loaded file with no entries.
TEST_F(TranslatorFile, MissingFileOrEmptyLanguageTranslatesNothing) {
  translator.SetLanguageFile(dir.File("none.lng"));
  FakeNode form("frm", {{"CAPTION", "File"}});
  translator.TranslateForm("RU", form);
  EXPECT_EQ(translator.EntryCount(), -1);
  EXPECT_EQ(form.Caption(), "File");
  Write(kRussianFile);
  translator.TranslateForm("", form);
  EXPECT_EQ(translator.FileReads(), 1);  // an empty target never reads the file
  EXPECT_EQ(form.Caption(), "File");
}

// Texts built in code go through the same dictionary, read once for them and
// the windows alike; nothing changes without a target or while collecting.
TEST_F(TranslatorFile, TextsBuiltInCodeShareTheDictionary) {
  // " file " is trimmed and matched without regard to case. The TranslateForm call reuses that
  // load, so the read count stays 1. Unknown text, an empty target, or collecting mode return the
  // input unchanged.
  Write(kRussianFile);
  EXPECT_EQ(translator.TranslateText("RU", " file "), "\xD4\xE0\xE9\xEB");
  FakeNode form("frm", {{"CAPTION", "File"}});
  translator.TranslateForm("RU", form);
  EXPECT_EQ(translator.FileReads(), 1);
  EXPECT_EQ(translator.TranslateText("RU", "Unknown %1"), "Unknown %1");
  EXPECT_EQ(translator.TranslateText("", "File"), "File");
  translator.SetCollecting(TTranslationCollecting::Untranslated);
  EXPECT_EQ(translator.TranslateText("RU", "File"), "File");
}

// A window with every kind of mark.
struct MarkedWindow {
  // Children are added in the order the test indexes them: 0 plain, 1 tag 9999, 2 windowed with
  // help -1, 3 "__" prefix, 4 "_" prefix, 5 tag 9998, 6 edit, 7 drop-down combo, 8 editable combo.
  MarkedWindow() : form("frmMain", {{"CAPTION", "File"}}) {
    form.Add(Captioned("mFile", "File"));
    auto& never = form.Add(Captioned("stsMain", "File"));
    never.tag = 9999;
    never.Add(Captioned("inner", "File"));
    auto& help = form.Add(Captioned("lbSynWords", "File"));
    help.windowed = true;
    help.help = -1;
    form.Add(Captioned("__hidden", "File")).Add(Captioned("below", "File"));
    auto& own = form.Add(Captioned("_own", "File"));
    own.Add(Captioned("below", "File"));
    auto& children = form.Add(Captioned("pnl", "File"));
    children.tag = 9998;
    children.Add(Captioned("below", "File"));
    auto& edit = form.Add(std::make_unique<FakeNode>(
        "edt", std::map<std::string, std::string>{{"TEXT", "File"}, {"HINT", "File"}}));
    edit.kind = NodeKind::Edit;
    auto& combo = form.Add(
        std::make_unique<FakeNode>("combo", std::map<std::string, std::string>{{"TEXT", "File"}}));
    combo.kind = NodeKind::DropDownCombo;
    combo.lists["ITEMS"] = {"Sequential", "Random", "Parallel"};
    combo.selected = 1;
    auto& editable = form.Add(
        std::make_unique<FakeNode>("comboE", std::map<std::string, std::string>{{"TEXT", "File"}}));
    editable.kind = NodeKind::Combo;
  }
  FakeNode& Child(size_t i) { return *form.children[i]; }
  FakeNode form;
};

TEST_F(TranslatorFile, WalkHonoursTagsNamesAndHelpContexts) {
  Write(kRussianFile);
  translator.AddProgramProperties();
  MarkedWindow w;
  translator.TranslateForm("RU", w.form);
  const std::string ru = "\xD4\xE0\xE9\xEB";
  EXPECT_EQ(w.form.Caption(), ru);
  EXPECT_EQ(w.Child(0).Caption(), ru);
  EXPECT_EQ(w.Child(1).Caption(), "File");               // Tag 9999
  EXPECT_EQ(w.Child(1).children[0]->Caption(), "File");  // ... with all it owns
  EXPECT_EQ(w.Child(2).Caption(), "File");               // help context -1
  EXPECT_EQ(w.Child(3).Caption(), "File");               // "__"
  EXPECT_EQ(w.Child(3).children[0]->Caption(), "File");
  EXPECT_EQ(w.Child(4).Caption(), ru);  // "_": itself only
  EXPECT_EQ(w.Child(4).children[0]->Caption(), "File");
  EXPECT_EQ(w.Child(5).Caption(), "File");  // Tag 9998: its children only
  EXPECT_EQ(w.Child(5).children[0]->Caption(), ru);
  EXPECT_EQ(w.Child(6).texts["TEXT"], "File");  // an edit's text is the user's
  EXPECT_EQ(w.Child(6).texts["HINT"], ru);
  EXPECT_EQ(w.Child(7).texts["TEXT"], "File");
  EXPECT_EQ(w.Child(7).lists["ITEMS"], (std::vector<std::string>{"Seq-RU", "Rnd-RU", "Parallel"}));
  // FakeNode::SetLines resets the selection to -1, so the kept index 1 shows that the translator
  // restores the selection after replacing the items. "Parallel" has no entry and stays in
  // English.
  EXPECT_EQ(w.Child(7).selected, 1);        // selection kept
  EXPECT_EQ(w.Child(8).texts["TEXT"], ru);  // an editable combo's text is translated
}

// The idle time runs from the last use, not from the first read. Use at 19 s restarts it; at 38 s
// only 19 s have passed, so the dictionary is kept. At 39 s, 20 s have passed and it is released,
// so using it at 40 s reads the file a second time.
TEST_F(TranslatorFile, DictionaryIsReadOncePerTwentySeconds) {
  Write(kRussianFile);
  FakeNode a("a", {{"CAPTION", "File"}}), b("b", {{"CAPTION", "File"}});
  const auto t0 = TInterfaceTranslator::Clock::time_point{} + std::chrono::hours(1);
  translator.TranslateForm("RU", a, "EN", t0);
  translator.ReleaseIfDue(t0 + std::chrono::seconds(19));
  translator.TranslateForm("RU", b, "EN", t0 + std::chrono::seconds(19));
  EXPECT_EQ(translator.FileReads(), 1);
  translator.ReleaseIfDue(t0 + std::chrono::seconds(38));  // 19 s after the last: still kept
  EXPECT_TRUE(translator.Loaded());
  translator.ReleaseIfDue(t0 + std::chrono::seconds(39));
  EXPECT_FALSE(translator.Loaded());
  translator.TranslateForm("RU", a, "EN", t0 + std::chrono::seconds(40));
  EXPECT_EQ(translator.FileReads(), 2);
  EXPECT_EQ(b.Caption(), "\xD4\xE0\xE9\xEB");
}

TEST_F(TranslatorFile, MessageCatalogueTextsAndCaptionsAreTranslated) {
  Write(std::string(kRussianFile) +
        "\r\n\r\nEN:>Do you want to save the project first?\r\nRU:>Save-RU\r\n\r\n"
        "EN:>Question\r\nRU:>Q-RU\r\n\r\n");
  translator.AddProgramProperties();
  TMsgArray catalogue;
  LoadProgramMessages(catalogue);
  TMsgArrayNode node(catalogue);
  FakeNode form("frmMain");
  form.extra.push_back(&node);
  // The catalogue node sits in extra, so the walk reaches the message texts and captions through
  // it, and ShowMsg later shows the translated pair.
  translator.TranslateForm("RU", form);
  TScriptedMsgPresenter presenter;
  catalogue.SetPresenter(&presenter);
  catalogue.ShowMsg("MsgSave");
  ASSERT_EQ(presenter.Shown().size(), 1u);
  EXPECT_EQ(presenter.Shown()[0].Text, "Save-RU");
  EXPECT_EQ(presenter.Shown()[0].Caption, "Q-RU");
  EXPECT_EQ(catalogue.MsgText("MsgNoText"), "Text not found!");
}

// Each run uses a fresh translator; the first writes .new and the second writes an identical
// .1.new. "File" is translated so it is not collected, and "ALPHA" repeats "Alpha". "12 - 34" has
// no letters, and the Cyrillic text is trimmed. In the hint, '%' is written as %% and CR LF as
// %0D%0A.
TEST_F(TranslatorFile, CollectingKeepsTextsAndWritesNumberedSortedFiles) {
  const std::string file = Write("//saveuntr\r\n" + std::string(kRussianFile));
  for (int run = 0; run < 2; ++run) {
    TInterfaceTranslator collector;
    collector.SetLanguageFile(file);
    FakeNode form("frmMain", {{"CAPTION", "zeta"}, {"HINT", "Two%\r\nlines"}});
    form.Add(Captioned("a", "File"));  // translated: not collected
    form.Add(Captioned("b", "Alpha"));
    form.Add(Captioned("c", "ALPHA"));         // once, without regard to case
    form.Add(Captioned("d", "12 - 34"));       // no letters: ignored
    form.Add(Captioned("e", "  \xC0\xE1  "));  // Cyrillic counts
    collector.TranslateForm("RU", form);
    EXPECT_EQ(form.Caption(), "zeta");
    EXPECT_EQ(form.children[0]->Caption(), "File");  // collecting translates nothing
  }
  EXPECT_EQ(ReadFileBytes(file + ".new"),
            "[Languages]\r\n$EN = #1\r\n$RU = #2 (Default)\r\nDefault = RU\r\n\r\n"
            "EN:>Alpha\r\nRU:>\r\n\r\n"
            "EN:>Two%%0D%0Alines\r\nRU:>\r\n\r\n"
            "EN:>zeta\r\nRU:>\r\n\r\n"
            "EN:>\xC0\xE1\r\nRU:>\r\n\r\n"
            "\r\n");
  EXPECT_EQ(ReadFileBytes(file + ".1.new"), ReadFileBytes(file + ".new"));
}

// With names, each entry is written as component.PROPERTY=text, and translating the form twice
// adds nothing new. "File" is translated, so mFile is skipped.
TEST_F(TranslatorFile, CollectingWithNamesAndUnusedEntries) {
  const std::string named =
      Write("//saveuntrobj\r\n//filerewrite\r\nEN:>File\r\nRU:>F\r\n\r\nEN:>Edit\r\nRU:>E\r\n\r\n");
  {
    TInterfaceTranslator collector;
    collector.SetLanguageFile(named);
    FakeNode form("frmMain", {{"CAPTION", "Open"}});
    form.Add(Captioned("mOpen", "Open"));
    form.Add(Captioned("mFile", "File"));
    collector.TranslateForm("RU", form);
    collector.TranslateForm("RU", form);
  }
  EXPECT_EQ(ReadFileBytes(named + ".new"),
            "[Languages]\r\n$EN = #1\r\n$RU = #2 (Default)\r\nDefault = RU\r\n\r\n"
            "EN:>frmMain.CAPTION=Open\r\nRU:>\r\n\r\nEN:>mOpen.CAPTION=Open\r\nRU:>\r\n\r\n\r\n");

  // //saveunused writes to .unused the entries never looked up; "file" matched File, so only Edit
  // is listed.
  const std::string unused =
      Write("//saveunused\r\nEN:>File\r\nRU:>F\r\n\r\nEN:>Edit\r\nRU:>E\r\n\r\n");
  {
    TInterfaceTranslator collector;
    collector.SetLanguageFile(unused);
    FakeNode form("frmMain", {{"CAPTION", "file"}});
    collector.TranslateForm("RU", form);
  }
  EXPECT_EQ(ReadFileBytes(unused + ".unused"),
            "[Languages]\r\n$EN = #1\r\n$RU = #2 (Default)\r\nDefault = "
            "RU\r\n\r\nEN:>Edit\r\nRU:>E\r\n\r\n\r\n");
}

// A collected file in a missing folder makes Finish return false with the file name in the error.
TEST_F(TranslatorFile, FinishReportsAFileThatCannotBeWritten) {
  Write(kRussianFile);
  translator.SetCollecting(TTranslationCollecting::Untranslated);
  translator.SetCollectedFile(dir.File("missing/folder/out.lng"));
  FakeNode form("frm", {{"CAPTION", "Untranslated"}});
  translator.TranslateForm("RU", form);
  std::string error;
  EXPECT_FALSE(translator.Finish(&error));
  EXPECT_NE(error.find("out.lng"), std::string::npos);
}

// The collected texts never replace the language file in use, however it
// is named, nor anything that is not a regular file; appending keeps what
// the file held.
TEST_F(TranslatorFile, CollectedTextsNeverReplaceTheLanguageFileOrOddTargets) {
  const std::string language = Write(kRussianFile);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  for (const std::string& target : {language, dir.File("./app.lng"), dir.File("fifo")}) {
    TInterfaceTranslator collector;
    collector.SetLanguageFile(language);
    collector.SetCollecting(TTranslationCollecting::Untranslated);
    collector.SetCollectedFile(target);
    FakeNode form("frm", {{"CAPTION", "Untranslated"}});
    collector.TranslateForm("RU", form);
    std::string error;
    EXPECT_FALSE(collector.Finish(&error)) << target;
    // rfind with position 0 checks only whether the error starts with the target path followed by
    // ": ". This holds for the language file, the same file spelled with "./", and a FIFO.
    EXPECT_EQ(error.rfind(target + ": ", 0), 0u) << error;
  }
  EXPECT_EQ(ReadFileBytes(language), kRussianFile);

  const std::string appended = dir.File("more.lng");
  WriteFileBytes(appended, "[Languages]\r\nDefault = RU\r\n\r\nEN:>Old\r\nRU:>Staryi\r\n\r\n");
  ASSERT_TRUE(
      WriteCollectedTexts(appended, TTranslationOutputMode::Append, "EN", "RU", {{"New", ""}}));
  // Appending keeps the old header and block and adds the new block, followed by a final empty
  // line.
  EXPECT_EQ(ReadFileBytes(appended),
            "[Languages]\r\nDefault = RU\r\n\r\nEN:>Old\r\nRU:>Staryi\r\n\r\n"
            "EN:>New\r\nRU:>\r\n\r\n\r\n");
}

// The program's own language variable comes first: "EN" means no translation, and lower case is
// accepted. Next comes the file's Default. Otherwise the locale decides, in the order LC_ALL,
// LC_MESSAGES, LANG, and only if the file has that language. A missing file always gives "".
TEST(InterfaceLanguage, ChoiceFromEnvironmentFileAndLocale) {
  TempDir dir;
  const std::string with_default = dir.File("default.lng"), without = dir.File("plain.lng");
  WriteFileBytes(with_default, "[Languages]\r\nDefault = de\r\n\r\nEN:>File\r\nDE:>Datei\r\n\r\n");
  WriteFileBytes(without, "[Languages]\r\n$RU = Russian\r\n\r\nEN:>File\r\nRU:>F\r\n\r\n");
  const struct {
    std::string file;
    std::map<std::string, std::string> env;
    std::string language;
  } cases[] = {
      {with_default, {}, "DE"},
      {with_default, {{"VELBROOK_UI_LANG", "EN"}}, ""},
      {with_default, {{"VELBROOK_UI_LANG", "ru"}}, "RU"},
      {without, {}, ""},
      {without, {{"LANG", "ru_RU.UTF-8"}}, "RU"},
      {without, {{"LANG", "de_DE.UTF-8"}}, ""},                   // no German texts
      {without, {{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, ""},  // LC_ALL wins
      {without, {{"LC_MESSAGES", "ru_UA"}, {"LANG", "en_GB.UTF-8"}}, "RU"},
      {without, {{"LANG", "en_US.UTF-8"}}, ""},
      {dir.File("none.lng"), {{"LANG", "ru_RU.UTF-8"}}, ""},
  };
  for (const auto& c : cases) {
    // The lambda answers only from the row's map, so the result does not depend on the process
    // environment.
    const TEnvironment env = [&c](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(ChooseInterfaceLanguage(c.file, env), c.language) << c.file;
  }
  std::vector<std::string> languages;
  // Without a Default line the result is empty, and languages gets one "code,name" string per "$"
  // line.
  EXPECT_EQ(ReadDefaultLanguage(without, &languages), "");
  EXPECT_EQ(languages, std::vector<std::string>{"RU,Russian"});
}

// The name beside the executable replaces a .exe extension or appends .lng. That file is preferred
// and is also returned when neither file exists; the share folder's file is used only when it
// exists and the beside file does not.
TEST(InterfaceLanguage, FileBesideTheExecutableThenTheInstalledOne) {
  TempDir dir;
  EXPECT_EQ(LanguageFileBeside("/opt/vb/velbrook"), "/opt/vb/velbrook.lng");
  EXPECT_EQ(LanguageFileBeside("/opt/vb/velbrook.exe"), "/opt/vb/velbrook.lng");
  const std::string exe = dir.File("bin_velbrook");
  EXPECT_EQ(FindLanguageFile(exe, dir.File("share")), dir.File("bin_velbrook.lng"));
  std::filesystem::create_directories(dir.File("share"));
  WriteFileBytes(dir.File("share/velbrook.lng"), "x");
  EXPECT_EQ(FindLanguageFile(exe, dir.File("share")), dir.File("share/velbrook.lng"));
  WriteFileBytes(dir.File("bin_velbrook.lng"), "x");
  EXPECT_EQ(FindLanguageFile(exe, dir.File("share")), dir.File("bin_velbrook.lng"));
}

// A language file that is a folder or a FIFO is named and never read: no
// abort, no wait, and the interface stays in English.
TEST(InterfaceLanguage, AFileThatIsNoRegularFileIsNamedAndNotRead) {
  TempDir dir;
  const std::string folder = dir.File("folder.lng"), fifo = dir.File("fifo.lng");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  WriteFileBytes(dir.File("good.lng"), "[Languages]\r\nDefault = de\r\n");
  // A folder and a FIFO each get their own message, while a readable file and an absent one both
  // report no problem.
  EXPECT_EQ(LanguageFileProblem(folder),
            "language file \"" + folder + "\" cannot be used: it is a folder, not a file");
  EXPECT_EQ(LanguageFileProblem(fifo),
            "language file \"" + fifo + "\" cannot be used: it is not a regular file");
  EXPECT_EQ(LanguageFileProblem(dir.File("good.lng")), "");
  EXPECT_EQ(LanguageFileProblem(dir.File("absent.lng")), "");
  for (const std::string& file : {folder, fifo}) {
    EXPECT_EQ(ChooseInterfaceLanguage(file,
                                      [](const char* name) -> std::optional<std::string> {
                                        if (std::string(name) == "LANG") return "ru_RU.UTF-8";
                                        return std::nullopt;
                                      }),
              "")
        << file;
    EXPECT_EQ(ReadDefaultLanguage(file), "") << file;
  }
}

}  // namespace
}  // namespace vb
