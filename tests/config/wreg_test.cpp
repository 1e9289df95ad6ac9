/*
 * Tests TWreg, a binder that saves and loads form properties. Each binding has the form
 * "component.property,value name", and a backslash in the value name puts it under a subsection or
 * subkey. With an INI file set, values go to that file. Otherwise they go to a registry store that
 * the tests find as user.reg and machine.reg in the folder set by VELBROOK_CONFIG_DIR. The fixture
 * builds Forms with one property of each kind, points that folder at a temporary one and gathers
 * reported errors in messages. Most tests set values, save, compare the stored bytes, scramble,
 * load and check the values came back.
 */
#include "config/wreg.h"

#include <filesystem>

#include <unistd.h>
#include <stdexcept>

#include <gtest/gtest.h>

#include "config/wreg_test_support.h"
#include "support/unprivileged.h"

namespace vb {
namespace {

using testing::ReadFileBytes;
using testing::RegistryFolder;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteFileBytes;

// Its enumerators are in the same order as the name list given to AddEnum for WindowState, and
// stored files name a state by those strings.
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// A main window and a second form with the kinds of property the binder
// handles, owned by an application object.
struct Forms {
  // The application owns frmMain and frmOther, so full component names start with Application, as
  // in Application.frmMain.tsLinks.
  TSimpleApplication app;
  TSimpleComponent frmMain{"frmMain", &app};
  TSimpleComponent edtArticle{"edtArticle", &frmMain};
  TSimpleComponent mLoadLast{"mLoadLast", &frmMain};
  TSimpleComponent lbLinks{"lbLinks", &frmMain};
  TSimpleComponent pcPages{"pcPages", &frmMain};
  TSimpleComponent tsArticle{"tsArticle", &frmMain};
  TSimpleComponent tsLinks{"tsLinks", &frmMain};
  TSimpleComponent tbMenu{"tbMenu", &frmMain};
  TSimpleComponent dockTop{"dockTop", &frmMain};
  TSimpleComponent dockBottom{"dockBottom", &frmMain};
  TSimpleComponent frmOther{"frmOther", &app};
  TSimpleComponent pnlMain{"pnlMain", &frmOther};
  // No owner: Font is reached only through the Font object property of edtArticle, as the path
  // edtArticle.Font.Size.
  TSimpleComponent font{"Font"};

  // The starting values below are relied on: tests expect 10 and Velbrook back when nothing else
  // was stored, and notes, article, links and fontSize are never changed by SetSaved.
  int left = 10;
  std::string caption = "Velbrook";
  TWindowState state = TWindowState::wsNormal;
  double ratio = 0.5;
  std::string notes = "a+b %";
  std::string lastProject;
  // Counts calls to the LastProject setter, so a load can be shown to set it exactly once.
  int lastProjectSets = 0;
  std::vector<std::string> article = {"{Hello|Hi},", " dear friend! "};
  bool loadLast = true;
  std::vector<std::string> links = {"/a.html [a]"};
  TBindable* activePage = nullptr;
  TBindable* currentDock = nullptr;
  int fontSize = 9;
  std::string panelCaption = "panel";

  Forms() {
    app.SetMainForm(&frmMain);
    frmMain.AddInt("Left", &left);
    frmMain.AddString("Caption", &caption);
    frmMain.AddEnum("WindowState", &state, {"wsNormal", "wsMinimized", "wsMaximized"});
    frmMain.AddFloat("Ratio", &ratio);
    frmMain.AddVariant("Notes", &notes);
    // A property of a kind the binder does not store: a load ignores its key without error and a
    // save removes that key.
    frmMain.AddOther("OnClick");
    frmMain.AddString(
        "LastProject", [this] { return lastProject; },
        [this](std::string v) {
          lastProject = std::move(v);
          ++lastProjectSets;
        });
    // BreakBetween joins lines with %0D%0A only between them, so Article has no trailing %0D%0A,
    // while the default list form used by Links ends every item with one.
    edtArticle.AddStrings("Lines", &article, TListText::BreakBetween);
    edtArticle.AddObject("Font", &font);
    font.AddInt("Size", &fontSize);
    mLoadLast.AddBool("Checked", &loadLast);
    lbLinks.AddStrings("Items", &links);
    // Component references are stored as the full owner path of the target and set back by finding
    // a component by name.
    pcPages.AddComponentRef("ActivePage", &activePage);
    tbMenu.AddComponentRef("CurrentDock", &currentDock);
    pnlMain.AddString("Caption", &panelCaption);
  }
};

class WregTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: registry sets VELBROOK_CONFIG_DIR before wreg exists,
  // and forms is built before wreg, which holds &forms.frmMain, and is destroyed after it.
  WregTest() {
    wreg.SetRegistryPath("\\Software\\Tesselin\\Velbrook");
    // Every error the binder reports is collected, so tests can require none or an exact list.
    wreg.SetErrorHandler([this](const std::string& m) { messages.push_back(m); });
  }

  RegistryFolder registry;
  TempDir dir;
  Forms forms;
  TWreg wreg{"Wreg1", &forms.frmMain};
  std::vector<std::string> messages;
  // Run through RunUnprivileged by the read-only-file test instead of directly from its body.
  void ReadOnlyFileIsNotPassedOver();
};

// One binding per stored kind. Names without a backslash go to the Common section, while
// "State\\Window state" becomes key Window state in section State (INI) or subkey State
// (registry).
const std::vector<std::string> kEveryKind = {
    "Left,Left",
    "Caption,Caption",
    "WindowState,State\\Window state",
    "Ratio,Ratio",
    "Notes,Notes",
    "edtArticle.Lines,Article",
    "mLoadLast.Checked,Load last",
    "lbLinks.Items,Links",
    "pcPages.ActivePage,Active page",
    "tbMenu.CurrentDock,Toolbars\\Menu\\Dock",
    "edtArticle.Font.Size,Font size",
};

// Moves every bound field away from its saved value, so a load that fails to set any one of them
// is caught by ExpectSaved.
void Scramble(Forms& f) {
  f.left = 0;
  f.caption.clear();
  f.state = TWindowState::wsNormal;
  f.ratio = 0;
  f.notes.clear();
  f.article.clear();
  f.loadLast = false;
  f.links.clear();
  f.activePage = nullptr;
  f.currentDock = nullptr;
  f.fontSize = 0;
}

// The values after a round trip: the first four and the two references come from SetSaved, the
// rest are the Forms defaults.
void ExpectSaved(const Forms& f) {
  EXPECT_EQ(f.left, -3);
  EXPECT_EQ(f.caption, " Title 100% ");
  EXPECT_EQ(f.state, TWindowState::wsMaximized);
  EXPECT_EQ(f.ratio, 0.1);
  EXPECT_EQ(f.notes, "a+b %");
  EXPECT_EQ(f.article, (std::vector<std::string>{"{Hello|Hi},", " dear friend! "}));
  EXPECT_TRUE(f.loadLast);
  EXPECT_EQ(f.links, (std::vector<std::string>{"/a.html [a]"}));
  EXPECT_EQ(f.activePage, &f.tsLinks);
  EXPECT_EQ(f.currentDock, &f.dockBottom);
  EXPECT_EQ(f.fontSize, 9);
}

// The caption has leading and trailing spaces and a percent sign to exercise escaping; -3
// exercises a negative integer.
void SetSaved(Forms& f) {
  f.left = -3;
  f.caption = " Title 100% ";
  f.state = TWindowState::wsMaximized;
  f.ratio = 0.1;
  f.activePage = &f.tsLinks;
  f.currentDock = &f.dockBottom;
}

// A binder with prefix Project writes every binding, in binding order, to the single section
// Project.Common of a file that did not exist.
TEST_F(WregTest, ProjectFileIsWrittenInBindingOrderInOneSection) {
  std::vector<std::string> article = {"{Hello|Hi}, dear friend!",
                                      "(((Blue River))) sells [good|fine] tools."};
  std::vector<std::string> synonyms = {"friend||friend||pal||mate", "tools||tools||instruments"};
  std::vector<std::string> links = {"/tools.html [tools,fine tools]"};
  bool wordWrap = false, option = true;
  std::string version;
  // A standalone form not owned by the application, so it is handed to SaveProperties explicitly.
  TSimpleComponent form("frmMain");
  TSimpleComponent edt("edtArticle", &form), wrap("btnWordWrap", &form),
      del("mDeleteSpaces", &form), extra("mDelExtraSpaces", &form), cap("mCapSent", &form),
      ins("mInsSpace", &form), syn("PrjSynVars", &form), lb("lbLinks", &form),
      ver("mPrjVer", &form);
  edt.AddStrings("Lines", &article, TListText::BreakBetween);
  wrap.AddBool("Checked", &wordWrap);
  // Four components bind the same bool, so all four keys read True.
  for (TSimpleComponent* c : {&del, &extra, &cap, &ins}) c->AddBool("Checked", &option);
  syn.AddStrings("Strings", &synonyms);
  lb.AddStrings("Items", &links);
  ver.AddString("Caption", &version);
  TWreg prj("WregPrj", &form);
  prj.SetINIFileSectionPrefix("Project");
  prj.SetComponents({"edtArticle.Lines,Article", "btnWordWrap.Checked,Word wrap",
                     "mDeleteSpaces.Checked,Delete spaces",
                     "mDelExtraSpaces.Checked,Delete extra spaces",
                     "mCapSent.Checked,Capital letter at begin", "mInsSpace.Checked,Insert spaces",
                     "PrjSynVars.Strings,Synonymies", "lbLinks.Items,Links",
                     "mPrjVer.Caption,Project file version"});
  prj.SetINIFile(dir.File("demo.velproj"));
  ASSERT_TRUE(prj.SaveProperties(&form));
  // Lines end in CRLF and each section ends with a blank line; an empty string is written as a key
  // with nothing after the equals sign.
  EXPECT_EQ(ReadFileBytes(dir.File("demo.velproj")),
            "[Project.Common]\r\n"
            "Article={Hello|Hi}, dear friend!%0D%0A(((Blue River))) sells [good|fine] tools.\r\n"
            "Word wrap=False\r\n"
            "Delete spaces=True\r\n"
            "Delete extra spaces=True\r\n"
            "Capital letter at begin=True\r\n"
            "Insert spaces=True\r\n"
            "Synonymies=friend||friend||pal||mate%0D%0Atools||tools||instruments%0D%0A\r\n"
            "Links=/tools.html [tools,fine tools]%0D%0A\r\n"
            "Project file version=\r\n"
            "\r\n");
  // An empty LastWriteError means the file write succeeded.
  EXPECT_TRUE(prj.LastWriteError().empty());
}

TEST_F(WregTest, IniRoundTripsEveryKindAndKeepsForeignContent) {
  const std::string file = dir.File("p.ini");
  // Seeds a foreign key (Hand), a stale Left and a foreign section, to show what a save keeps.
  WriteFileBytes(file, "[Mine.Common]\r\nHand=made\r\nLeft=1\r\n[Elsewhere]\r\nX=1\r\n");
  SetSaved(forms);
  wreg.SetComponents(kEveryKind);
  wreg.SetINIFile(file);
  wreg.SetINIFileSectionPrefix("Mine");
  ASSERT_TRUE(wreg.SaveProperties());
  const std::string saved = ReadFileBytes(file);
  // Hand stays, Left is updated in place, new keys follow in the existing section, Elsewhere is
  // untouched and new sections go at the end. Caption " Title 100% " becomes +Title 100%%+: each
  // outer space becomes + and % is doubled. Notes, a variant, is written as is. Only the trailing
  // space of the whole Article text becomes +.
  EXPECT_EQ(saved,
            "[Mine.Common]\r\n"
            "Hand=made\r\n"
            "Left=-3\r\n"
            "Caption=+Title 100%%+\r\n"
            "Ratio=0.1\r\n"
            "Notes=a+b %\r\n"
            "Article={Hello|Hi},%0D%0A dear friend!+\r\n"
            "Load last=True\r\n"
            "Links=/a.html [a]%0D%0A\r\n"
            "Active page=Application.frmMain.tsLinks\r\n"
            "Font size=9\r\n"
            "\r\n"
            "[Elsewhere]\r\n"
            "X=1\r\n"
            "\r\n"
            "[Mine.State]\r\n"
            "Window state=wsMaximized\r\n"
            "\r\n"
            "[Mine.Toolbars.Menu]\r\n"
            "Dock=Application.frmMain.dockBottom\r\n"
            "\r\n");

  Scramble(forms);
  ASSERT_TRUE(wreg.LoadProperties());
  ExpectSaved(forms);
  // A load never writes: the bytes match the saved file exactly.
  EXPECT_EQ(ReadFileBytes(file), saved);
  EXPECT_TRUE(messages.empty());
  // With an INI file set, neither registry file is created.
  EXPECT_FALSE(std::filesystem::exists(registry.UserFile()));
  EXPECT_FALSE(std::filesystem::exists(registry.MachineFile()));
}

// Each case uses a fresh Forms and binder and a file with no prefix, so the section is Common.
// Unreadable numbers give 0 rather than keep the old value. Keys must match exactly, so "left "
// and Top change nothing. Enum names match regardless of case, and unknown ones are skipped. In
// Caption a leading + is a space, %2B is decoded and the incomplete %4 stays. Notes is not decoded
// at all.
TEST_F(WregTest, IniLoadChangesOnlyWhatTheFileHoldsAndNeverRewritesIt) {
  struct Case {
    std::string binding;
    std::string line;  // in [Common]
    std::function<bool(const Forms&)> check;
  };
  const Case cases[] = {
      {"Left,Left", "Left=0x1F", [](const Forms& f) { return f.left == 31; }},
      {"Left,Left", "Left=$10", [](const Forms& f) { return f.left == 16; }},
      {"Left,Left", "Left=ten", [](const Forms& f) { return f.left == 0; }},
      {"Left,Left", "left =5", [](const Forms& f) { return f.left == 10; }},
      {"Left,Left", "Top=5", [](const Forms& f) { return f.left == 10; }},
      {"Ratio,Ratio", "Ratio=", [](const Forms& f) { return f.ratio == 0; }},
      {"Ratio,Ratio", "Ratio=1.5e3", [](const Forms& f) { return f.ratio == 1500; }},
      {"Ratio,Ratio", "Ratio=1,5", [](const Forms& f) { return f.ratio == 0; }},
      {"WindowState,WS", "WS=", [](const Forms& f) { return f.state == TWindowState::wsNormal; }},
      {"WindowState,WS", "WS=WSMINIMIZED",
       [](const Forms& f) { return f.state == TWindowState::wsMinimized; }},
      {"WindowState,WS", "WS=wsHidden",
       [](const Forms& f) { return f.state == TWindowState::wsNormal; }},
      {"Caption,Caption", "Caption=+a%2Bb%4", [](const Forms& f) { return f.caption == " a+b%4"; }},
      {"Notes,Notes", "Notes=+x%41", [](const Forms& f) { return f.notes == "+x%41"; }},
      {"lbLinks.Items,Links", "Links=", [](const Forms& f) { return f.links.empty(); }},
      {"LastProject,Last", "Last=C:%5Cp.velproj",
       [](const Forms& f) { return f.lastProject == "C:\\p.velproj" && f.lastProjectSets == 1; }},
      {"OnClick,OnClick", "OnClick=x", [](const Forms&) { return true; }},
  };
  for (const Case& c : cases) {
    Forms f;
    TWreg w("Wreg1", &f.frmMain);
    w.SetErrorHandler([this](const std::string& m) { messages.push_back(m); });
    const std::string file = dir.File("load.ini");
    // The leading blank line and the blank line after the header must survive, since the file is
    // compared byte for byte after the load.
    const std::string content = "\r\n[Common]\r\n\r\n" + c.line + "\r\n";
    WriteFileBytes(file, content);
    w.SetINIFile(file);
    w.SetComponents({c.binding});
    EXPECT_TRUE(w.LoadProperties());
    EXPECT_TRUE(c.check(f)) << c.line;
    EXPECT_EQ(ReadFileBytes(file), content) << c.line;
  }
  // Not one case, including the unreadable and unknown values, is reported as an error.
  EXPECT_TRUE(messages.empty());
}

TEST_F(WregTest, UnchangedSaveLeavesTheFileAlone) {
  const std::string file = dir.File("same.ini");
  wreg.SetComponents({"Left,Left", "Caption,Caption"});
  const std::string content =
      "; mine\r\n[Common]\r\n\r\nCaption=Velbrook\r\nLeft=10\r\n[Common]\r\nLeft=99\r\n";
  WriteFileBytes(file, content);
  wreg.SetINIFile(file);
  // The values equal those in the first Common section, so the save writes nothing and the
  // comment, blank lines and second section all remain.
  ASSERT_TRUE(wreg.SaveProperties());
  EXPECT_EQ(ReadFileBytes(file), content);

  forms.left = 11;  // now it changes: blank lines, stray lines and the repeated section go
  ASSERT_TRUE(wreg.SaveProperties());
  // Once a value differs, the file is written out anew with one Common section, keys in their
  // existing order.
  EXPECT_EQ(ReadFileBytes(file), "[Common]\r\nCaption=Velbrook\r\nLeft=11\r\n\r\n");
}

TEST_F(WregTest, LoadingAMissingIniFileReadsTheRegistry) {
  wreg.SetComponents({"Left,Left", "Caption,Caption"});
  forms.left = 77;
  // No INI file is set yet, so this save goes to the registry store.
  ASSERT_TRUE(wreg.SaveProperties());  // registry
  forms.left = 1;
  forms.caption = "changed";
  wreg.SetINIFile(dir.File("absent.velproj"));
  // A missing INI file makes the load read the registry instead, and the file is not created.
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 77);
  EXPECT_EQ(forms.caption, "Velbrook");
  EXPECT_FALSE(std::filesystem::exists(dir.File("absent.velproj")));
}

TEST_F(WregTest, RegistryRoundTripsEveryKindWithItsValueTypes) {
  SetSaved(forms);
  wreg.SetComponents(kEveryKind);
  ASSERT_TRUE(wreg.SaveProperties());
  // The default first root is HKEY_LOCAL_MACHINE, kept in the machine file.
  const std::string text = ReadFileBytes(registry.MachineFile());
  // Left is a dword holding -3 as its 32-bit two's complement fffffffd, Caption a string escaped
  // as in INI, Ratio a binary value and Notes a plain string.
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Tesselin\\Velbrook]\r\n"
                      "\"Left\"=dword:fffffffd\r\n"
                      "\"Caption\"=\"+Title 100%%+\"\r\n"
                      "\"Ratio\"=hex:9a,99,99,99,99,99,b9,3f\r\n"
                      "\"Notes\"=\"a+b %\"\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Tesselin\\Velbrook\\State]\r\n"
                      "\"Window state\"=\"wsMaximized\"\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"Dock\"=\"Application.frmMain.dockBottom\""), std::string::npos);

  Scramble(forms);
  ASSERT_TRUE(wreg.LoadProperties());
  ExpectSaved(forms);
  EXPECT_TRUE(messages.empty());
  // The first root worked, so the second root's file is never created.
  EXPECT_FALSE(std::filesystem::exists(registry.UserFile()));
}

TEST_F(WregTest, RegistryValuesThatDoNotFitArePassedOverByALoadAndReplacedByASave) {
  wreg.SetComponents({"Left,Left", "Caption,Caption", "Ratio,Ratio", "WindowState,State",
                      "mLoadLast.Checked,Load last", "LastProject,Last",
                      "edtArticle.Font.Size,Size"});
  // LastProject is added again with a setter that throws EPropertyError; the test expects no
  // message for it.
  forms.frmMain.AddString(
      "LastProject", [] { return std::string("fixed"); },
      [](std::string) { throw EPropertyError("refused"); });
  ASSERT_TRUE(wreg.SaveProperties());
  {
    TRegistry reg;
    reg.SelectRoot(kHKeyLocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook", false));
    // Writes values of the wrong type or content under the binder's names; only the expandable
    // string for Load last fits.
    reg.WriteString("Left", "12");
    reg.WriteInteger("Caption", 5);
    reg.WriteValue("Ratio", {TRegType::Binary, "1234"});
    reg.WriteString("State", "wsHidden");
    reg.WriteExpandString("Load last", "False");  // fits: expandable text is text
  }
  // Set after tampering, so any field a load wrongly changed would differ from these values.
  SetSaved(forms);
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, -3);
  EXPECT_EQ(forms.caption, " Title 100% ");
  EXPECT_EQ(forms.ratio, 0.1);
  EXPECT_EQ(forms.state, TWindowState::wsMaximized);
  EXPECT_FALSE(forms.loadLast);
  EXPECT_TRUE(messages.empty());

  {
    // A load only reads: the store keeps what it held.
    TRegistry reg;
    reg.SelectRoot(kHKeyLocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook", false));
    EXPECT_EQ(reg.ReadString("Left"), "12");
    EXPECT_EQ(reg.ReadInteger("Caption"), 5);
  }
  // A save writes every value again in its own type, replacing the wrong ones.
  ASSERT_TRUE(wreg.SaveProperties());
  TRegistry reg;
  reg.SelectRoot(kHKeyLocalMachine);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook", false));
  EXPECT_EQ(reg.ReadInteger("Left"), -3);
  EXPECT_NO_THROW(reg.ReadString("Caption"));
}

TEST_F(WregTest, TheFirstRootThatCanBeUsedIsTheStore) {
  wreg.SetComponents({"Left,Left"});
  // The system-wide file cannot be written: both operations use the user's.
  std::filesystem::create_directory(registry.MachineFile());
  forms.left = 5;
  ASSERT_TRUE(wreg.SaveProperties());
  forms.left = 0;
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 5);
  EXPECT_NE(ReadFileBytes(registry.UserFile()).find("\"Left\"=dword:00000005"), std::string::npos);

  // A root this system does not keep is passed over for the second one.
  wreg.SetRegistryRoot(TRegistryRoot::rrHKEY_CLASSES_ROOT);
  forms.left = 0;
  EXPECT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 5);

  // With no first root the second is not tried.
  wreg.SetRegistryRoot(TRegistryRoot::rrNone);
  forms.left = 0;
  EXPECT_FALSE(wreg.LoadProperties());
  EXPECT_FALSE(wreg.SaveProperties());
  EXPECT_EQ(forms.left, 0);
}

TEST_F(WregTest, NoUsableRootMeansFalseAndNothingDone) {
  const std::string notAFolder = dir.File("file");
  WriteFileBytes(notAFolder, "x");
  // The config folder names a plain file, so no root can be used.
  ScopedEnv env("VELBROOK_CONFIG_DIR", notAFolder);
  wreg.SetComponents({"Left,Left"});
  EXPECT_FALSE(wreg.SaveProperties());
  EXPECT_FALSE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 10);
  // The plain file is left untouched.
  EXPECT_EQ(ReadFileBytes(notAFolder), "x");
}

TEST_F(WregTest, ObjectReferencesAreFoundByFullOrRelativeName) {
  struct Case {
    std::string binding;
    std::string stored;
    TBindable* before;
    TBindable* after;
  };
  Forms& f = forms;
  // Names are matched without regard to case, either fully from Application, relative to the form,
  // or as a bare name. Application.tsArticle and unknown names leave the field unchanged. An empty
  // value and [[Null]] clear ActivePage, but [[Null]] leaves CurrentDock at dockTop.
  const Case cases[] = {
      {"pcPages.ActivePage,V", "Application.frmMain.tsArticle", &f.tsLinks, &f.tsArticle},
      {"pcPages.ActivePage,V", "application.FRMMAIN.tsArticle", &f.tsLinks, &f.tsArticle},
      {"pcPages.ActivePage,V", "tsArticle", &f.tsLinks, &f.tsArticle},
      {"pcPages.ActivePage,V", "frmMain.tsArticle", &f.tsLinks, &f.tsArticle},
      {"pcPages.ActivePage,V", "frmOther.pnlMain", &f.tsLinks, &f.pnlMain},
      {"pcPages.ActivePage,V", "Application.tsArticle", &f.tsLinks, &f.tsLinks},
      {"pcPages.ActivePage,V", "tsNowhere", &f.tsLinks, &f.tsLinks},
      {"pcPages.ActivePage,V", "", &f.tsLinks, nullptr},
      {"pcPages.ActivePage,V", "[[Null]]", &f.tsLinks, nullptr},
      {"tbMenu.CurrentDock,V", "[[Null]]", &f.dockTop, &f.dockTop},
      {"tbMenu.CurrentDock,V", "Application.frmMain.dockBottom", &f.dockTop, &f.dockBottom},
  };
  const std::string file = dir.File("refs.ini");
  wreg.SetINIFile(file);
  for (const Case& c : cases) {
    WriteFileBytes(file, "[Common]\r\nV=" + c.stored + "\r\n");
    // Picks the field the case's binding writes, by its component prefix.
    TBindable*& field = c.binding.starts_with("pc") ? f.activePage : f.currentDock;
    field = c.before;
    wreg.SetComponents({c.binding});
    ASSERT_TRUE(wreg.LoadProperties());
    EXPECT_EQ(field, c.after) << c.binding << " " << c.stored;
  }

  // An empty reference (and a property of a kind not stored) removes the key.
  WriteFileBytes(file, "[Common]\r\nV=Application.frmMain.tsLinks\r\nOnClick=x\r\nKeep=1\r\n");
  f.activePage = nullptr;
  wreg.SetComponents({"pcPages.ActivePage,V", "OnClick,OnClick"});
  ASSERT_TRUE(wreg.SaveProperties());
  // A null reference and an unstored kind both remove their keys; Keep is left alone.
  EXPECT_EQ(ReadFileBytes(file), "[Common]\r\nKeep=1\r\n\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(WregTest, EmptyListIsStoredAsAnEmptyValueAndEmptiesTheListOnLoad) {
  forms.links.clear();
  wreg.SetComponents({"lbLinks.Items,Links"});
  ASSERT_TRUE(wreg.SaveProperties());
  TRegistry reg;
  reg.SelectRoot(kHKeyLocalMachine);
  ASSERT_TRUE(reg.OpenKey("\\Software\\Tesselin\\Velbrook", false));
  // An empty list is a string value with no text, neither absent nor binary.
  EXPECT_EQ(reg.GetValue("Links"), (TRegValue{TRegType::String, ""}));
  forms.links = {"x"};
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_TRUE(forms.links.empty());
}

TEST_F(WregTest, PropertyPathsResolveFromTheFormOrAnotherForm) {
  TSimpleComponent dialog("dlgProperties", &forms.app);
  TWreg dialogWreg("Wreg", &dialog);
  dialogWreg.SetINIFile(dir.File("paths.ini"));
  // The binder lives on a dialog, not the main form. A path with no form name resolves on the main
  // form, one naming another form goes through it, and paths that cannot be resolved are left out
  // of the file.
  dialogWreg.SetComponents({"Left,Left",                       // the main form, as no form is given
                            "frmOther.pnlMain.Caption,Panel",  // another form's component
                            "edtArticle.Font.Size,Size",       // through an object property
                            "Left.Size,Bad1",  // through a property that is no object
                            "edtArticle.Missing,Bad2", "frmNone.pnlMain.Caption,Bad3"});
  ASSERT_TRUE(dialogWreg.SaveProperties());
  EXPECT_EQ(ReadFileBytes(dir.File("paths.ini")),
            "[Common]\r\nLeft=10\r\nPanel=panel\r\nSize=9\r\n\r\n");
  WriteFileBytes(dir.File("paths.ini"), "[Common]\r\nLeft=1\r\nPanel=x\r\nSize=2\r\n");
  ASSERT_TRUE(dialogWreg.LoadProperties());
  EXPECT_EQ(forms.left, 1);
  EXPECT_EQ(forms.panelCaption, "x");
  EXPECT_EQ(forms.fontSize, 2);
}

TEST_F(WregTest, OtherFailuresAreReportedAndTheRestGoesOn) {
  // A property whose getter throws a runtime_error, so any path through it fails.
  forms.frmMain.AddObject(
      "Broken", []() -> TPersistent* { throw std::runtime_error("boom"); }, nullptr);
  wreg.SetComponents({"Broken.Size,Broken value", "Left,Left"});
  wreg.SetINIFile(dir.File("err.ini"));
  ASSERT_TRUE(wreg.SaveProperties());
  WriteFileBytes(dir.File("err.ini"), "[Common]\r\nLeft=4\r\nBroken value=1\r\n");
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 4);
  // One message per failure, the save's with 1 and the load's with 0 before the value name, then
  // the exception text in brackets; Left is still loaded.
  EXPECT_EQ(messages, (std::vector<std::string>{"Error while accessing: 1,Broken value [boom]",
                                                "Error while accessing: 0,Broken value [boom]"}));
}

TEST_F(WregTest, AFailedIniWriteIsKeptForTheCaller) {
  wreg.SetComponents({"Left,Left"});
  const std::string file = dir.File("no such folder/p.velproj");
  wreg.SetINIFile(file);
  // A write into a missing folder still returns true; the failure is kept in LastWriteError, which
  // names the file, rather than sent to the error handler.
  EXPECT_TRUE(wreg.SaveProperties());
  EXPECT_NE(wreg.LastWriteError().find(file), std::string::npos) << wreg.LastWriteError();
  wreg.SetINIFile(dir.File("p.velproj"));
  EXPECT_TRUE(wreg.SaveProperties());
  // A later successful write clears the kept error.
  EXPECT_TRUE(wreg.LastWriteError().empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(WregTest, BinderPublishesItsOwnSettings) {
  // Property names are found regardless of case.
  TProperty* root = wreg.FindProperty("registryroot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetEnumName(), "rrHKEY_LOCAL_MACHINE");
  EXPECT_EQ(wreg.FindProperty("SecondRegistryRoot")->GetEnumName(), "rrHKEY_CURRENT_USER");
  EXPECT_EQ(TWreg().RegistryPath(), "\\Software\\Company name\\App name");
  // The Components property is a string list: setting its text splits it at CRLF, and a line
  // starting with ; is kept as an entry.
  wreg.FindProperty("Components")->GetObject()->AsStringList()->SetText("Left,Left\r\n; c\r\n");
  EXPECT_EQ(wreg.Components(), (std::vector<std::string>{"Left,Left", "; c"}));
  EXPECT_EQ(RegistryRootKey(TRegistryRoot::rrHKEY_CURRENT_CONFIG), kHKeyCurrentConfig);
  // rrNone maps to no key.
  EXPECT_FALSE(RegistryRootKey(TRegistryRoot::rrNone));
}

// A file that could not be read is named, passed over, and never written
// over: the settings go to the other root, or, with none left, are not saved.
TEST_F(WregTest, ASettingsFileThatCannotBeReadIsNamedAndKept) {
  wreg.SetComponents({"Left,Left"});
  const std::string damaged =
      "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\A]\r\nx\r\n";
  WriteFileBytes(registry.MachineFile(), damaged);
  WriteFileBytes(
      registry.UserFile(),
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\Tesselin\\Velbrook]\r\n\"Left\"=dword:00000003\r\n");
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 3);  // what the other file holds is still read
  // The unreadable file is reported once, by path and reason, instead of failing the load.
  ASSERT_EQ(wreg.LastStoreProblems().size(), 1u);
  EXPECT_EQ(wreg.LastStoreProblems()[0],
            "Settings file \"" + registry.MachineFile() +
                "\" was not read: it is damaged (line 3: bad value name)");

  forms.left = 8;
  ASSERT_TRUE(wreg.SaveProperties());
  // The save goes to the user file; the damaged machine file is kept byte for byte.
  EXPECT_EQ(ReadFileBytes(registry.MachineFile()), damaged);
  EXPECT_NE(ReadFileBytes(registry.UserFile()).find("dword:00000008"), std::string::npos);

  // Both damaged: nothing is saved, and why is said.
  WriteFileBytes(registry.UserFile(), "damaged too");
  // With both files unreadable, the save returns false, both are named and neither is written.
  EXPECT_FALSE(wreg.SaveProperties());
  EXPECT_EQ(wreg.LastStoreProblems().size(), 2u);
  EXPECT_EQ(ReadFileBytes(registry.MachineFile()), damaged);
  EXPECT_EQ(ReadFileBytes(registry.UserFile()), "damaged too");
}

// A save never goes where the next load would not look: a read-only file
// that holds the settings makes the save fail, naming it.
TEST_F(WregTest, AReadOnlyFileHoldingTheSettingsIsReadAndNotPassedOver) {
  // Permission bits do not bind a root user, so the body runs through RunUnprivileged with the
  // registry folder passed to it.
  vb::testing::RunUnprivileged({registry.Dir().Path()}, [this] { ReadOnlyFileIsNotPassedOver(); });
}

void WregTest::ReadOnlyFileIsNotPassedOver() {
  wreg.SetComponents({"Left,Left"});
  WriteFileBytes(
      registry.MachineFile(),
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Tesselin\\Velbrook]\r\n\"Left\"=dword:00000003\r\n");
  // Read-only for its owner: a load can still read it.
  std::filesystem::permissions(registry.MachineFile(), std::filesystem::perms::owner_read);
  ASSERT_TRUE(wreg.LoadProperties());
  EXPECT_EQ(forms.left, 3);
  EXPECT_TRUE(wreg.LastStoreProblems().empty());
  forms.left = 9;
  // Unlike a damaged file, a readable one is not passed over: the save fails rather than go to the
  // user file, which a later load would not read first.
  EXPECT_FALSE(wreg.SaveProperties());
  ASSERT_EQ(wreg.LastStoreProblems().size(), 1u);
  EXPECT_EQ(wreg.LastStoreProblems()[0],
            "Cannot write file \"" + registry.MachineFile() + "\": Permission denied");
  EXPECT_FALSE(std::filesystem::exists(registry.UserFile()));
}

}  // namespace
}  // namespace vb
