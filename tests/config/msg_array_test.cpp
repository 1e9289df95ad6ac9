/*
 * Tests TMsgArray, a catalogue that stores each message as one entry of eight "||"-separated
 * fields: identifier, text, caption, buttons, don't-show state, icon, default button and last
 * result. Mirror lists of single fields are rebuilt from the entries, and writing a mirror
 * rewrites the entries. The catalogue finds a message by identifier regardless of case, decodes
 * percent escapes in its text, fills printf-style formats and passes a TMsgDialog to a presenter.
 * Here the presenter is scripted: it records each dialog and answers with queued button presses.
 * The system button captions are process-wide, so the fixture resets them before and after each
 * test.
 */
#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vb {
namespace {

// Builds an entry from its eight fields.
std::string Entry(std::string id, std::string text, std::string caption, std::string buttons,
                  std::string state, std::string icon, std::string default_button = "",
                  std::string last = "") {
  // Every field, the last included, ends with "||". For example, Entry("A", "t", "", "", "", "")
  // yields "A" and "t" followed by six empty fields.
  return id + "||" + text + "||" + caption + "||" + buttons + "||" + state + "||" + icon + "||" +
         default_button + "||" + last + "||";
}

class MsgArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // System captions are global state, so clearing them here keeps one test's captions from
    // leaking into the next.
    ResetMsgSystemCaptions();
    catalogue.SetPresenter(&presenter);
  }
  void TearDown() override { ResetMsgSystemCaptions(); }

  // A catalogue of one entry, with system captions in use as the program has it.
  void UseOne(std::string entry) {
    // Replaces the whole catalogue, so a loop that calls this starts each case fresh.
    catalogue.SetMessagesArray({std::move(entry)});
    catalogue.SetUseSystemCaptions(true);
  }

  TScriptedMsgPresenter presenter;
  TMsgArray catalogue;
};

TEST(MsgArrayFields, AreReadByPositionAndTrimmed) {
  struct Case {
    const char* entry;
    int field;
    const char* expected;
  };
  // Fields are numbered from 1. Two adjacent separators give an empty field, and a field past the
  // end is empty too. A last field with no closing separator runs to the end of the entry, and a
  // single '|' is not a separator.
  const Case cases[] = {
      {"MsgSave||Do you want to save project before?||||YES+NO+*CANCEL||D||QUESTION||||||", 1,
       "MsgSave"},
      {"MsgSave||Do you want to save project before?||||YES+NO+*CANCEL||D||QUESTION||||||", 4,
       "YES+NO+*CANCEL"},
      {"MsgSave||Do you want to save project before?||||YES+NO+*CANCEL||D||QUESTION||||||", 3, ""},
      {"MsgSave||Do you want to save project before?||||YES+NO+*CANCEL||D||QUESTION||||||", 8, ""},
      {"  Id  ||  padded text \t||", 2, "padded text"},
      {"Id||last field runs to the end", 2, "last field runs to the end"},
      {"Id||short", 5, ""},
      {"Id||a|b||c", 2, "a|b"},
      {"Id||||||||||||||NO", 8, "NO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " #" + std::to_string(c.field));
    EXPECT_EQ(TMsgArray::EntryField(c.entry, c.field), c.expected);
  }
}

TEST_F(MsgArrayTest, MirrorsAndIndexFollowTheEntries) {
  // The state field is normalized to one letter: "n" becomes N, "Yes" becomes Y, and anything
  // else, empty included, becomes D. Text stays raw, escapes included.
  catalogue.SetMessagesArray({
      Entry("First", "One%0D%0ATwo", "Title", "", "", ""),
      Entry("Second", "b", "", "", "n", "", "", "NO"),
      Entry("third", "c", "", "", "Yes", ""),
      Entry("Fourth", "d", "", "", "maybe", ""),
      Entry("FIRST", "duplicate", "", "", "D", ""),
  });
  EXPECT_EQ(catalogue.MessagesText(),
            (std::vector<std::string>{"One%0D%0ATwo", "b", "c", "d", "duplicate"}));
  EXPECT_EQ(catalogue.MessagesCaption(), (std::vector<std::string>{"Title", "", "", "", ""}));
  EXPECT_EQ(catalogue.DontShowAgainText(), (std::vector<std::string>{"D", "N", "Y", "D", "D"}));
  EXPECT_EQ(catalogue.LastDialogsResult(), (std::vector<std::string>{"", "NO", "", "", ""}));
  // Lookup ignores case. The duplicate "FIRST" at index 4 never wins over the earlier "First".
  EXPECT_EQ(catalogue.MsgIndex("first"), 0);
  EXPECT_EQ(catalogue.MsgIndex("THIRD"), 2);
  EXPECT_EQ(catalogue.MsgIndex("Fifth"), -1);

  // A new array rebuilds the index, so the old identifiers no longer resolve.
  catalogue.SetMessagesArray({Entry("Fifth", "e", "", "", "", "")});
  EXPECT_EQ(catalogue.MsgIndex("fifth"), 0);
  EXPECT_EQ(catalogue.MsgIndex("first"), -1);
}

TEST_F(MsgArrayTest, ChangingAMirrorRewritesEveryEntry) {
  // The first entry has only six fields and an unknown state, and writing any mirror rewrites both
  // entries in full eight-field form.
  catalogue.SetMessagesArray(
      {"Old||old text||cap||YES+NO||bogus||QUESTION", Entry("Other", "keep me", "", "", "N", "")});
  // A shorter list leaves the entries past its end as they were.
  catalogue.SetMessagesText({"  new text  "});
  // The text is trimmed, and "bogus" is saved back as D.
  EXPECT_EQ(catalogue.MessagesArray()[0], "Old||new text||cap||YES+NO||D||QUESTION||||||");
  EXPECT_EQ(catalogue.MessagesArray()[1], "Other||keep me||||||N||||||||");
  EXPECT_EQ(catalogue.MessagesText(), (std::vector<std::string>{"new text", "keep me"}));

  // Only Y and N survive as given; "whatever" is stored as D.
  catalogue.SetDontShowAgainText({"yes", "whatever"});
  EXPECT_EQ(catalogue.DontShowAgainText(), (std::vector<std::string>{"Y", "D"}));
  EXPECT_EQ(TMsgArray::EntryField(catalogue.MessagesArray()[0], 5), "Y");
  EXPECT_EQ(TMsgArray::EntryField(catalogue.MessagesArray()[1], 5), "D");

  // SetMirrorLine changes one line of one mirror. The entry's state is already D from the step
  // above.
  catalogue.SetMirrorLine(TMsgMirror::Caption, 1, "Caption 2");
  EXPECT_EQ(catalogue.MessagesArray()[1], "Other||keep me||Caption 2||||D||||||||");
  EXPECT_EQ(catalogue.MsgText("other"), "keep me");
}

// Only CR and LF escapes are decoded. "%%" and the format specifiers stay for MsgTextFmt, which
// turns "%%" into "%" and pads 7 with "%-4d" to "7   ".
TEST_F(MsgArrayTest, TextsAreDecodedAndFormatted) {
  catalogue.SetMessagesArray({Entry("Two", "Line 1%0D%0ALine 2", "", "", "D", ""),
                              Entry("Fmt", "%s: %d%%%0A%-4d]", "", "", "D", "")});
  EXPECT_EQ(catalogue.MsgText("two"), "Line 1\r\nLine 2");
  EXPECT_EQ(catalogue.MsgText("Fmt"), "%s: %d%%\n%-4d]");
  EXPECT_EQ(catalogue.MsgTextFmt("fmt", {std::string("a.txt"), int64_t{5}, int64_t{7}}),
            "a.txt: 5%\n7   ]");
}

// MsgText reports the identifier it could not find. The other three calls report the index -1 that
// the failed lookup produced.
TEST_F(MsgArrayTest, UnknownIdentifiersRaiseThePartsTexts) {
  LoadProgramMessages(catalogue);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { catalogue.MsgText("MsgNothing"); }, "Invalid message ID [MsgNothing]"},
      {[&] { catalogue.MsgTextFmt("MsgNothing", {}); }, "Invalid message index [-1]"},
      {[&] { catalogue.ShowMsg("MsgNothing"); }, "Invalid message index [-1]"},
      {[&] { catalogue.ShowMsgFmt("MsgNothing", {int64_t{1}}, true); },
       "Invalid message index [-1]"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EMsgArrayError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A failed lookup reaches no presenter.
  EXPECT_TRUE(presenter.Shown().empty());
}

TEST_F(MsgArrayTest, ProgramCatalogueHasItsEntriesAndTexts) {
  LoadProgramMessages(catalogue);
  // A question of the program reaches the presenter as the platform's box
  // with its text, icon and buttons, "Cancel" the default.
  EXPECT_EQ(catalogue.ShowMsg("MsgSave"), TModalResult::Cancel);
  ASSERT_EQ(presenter.Shown().size(), 1u);
  const TMsgDialog& save = presenter.Shown().back();
  EXPECT_EQ(save.Text, "Do you want to save the project first?");
  EXPECT_EQ(save.Caption, "Question");
  EXPECT_EQ(save.Icon, TMsgIconKind::Question);
  EXPECT_TRUE(save.SystemBox);
  ASSERT_EQ(save.Buttons.size(), 3u);
  EXPECT_EQ(save.Buttons[save.DefaultButton].ModalResult, TModalResult::Cancel);
  // Every program entry leaves caption, default and last result empty and has state D.
  for (const std::string& entry : catalogue.MessagesArray()) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(TMsgArray::EntryField(entry, 3), "");
    EXPECT_EQ(TMsgArray::EntryField(entry, 5), "D");
    EXPECT_EQ(TMsgArray::EntryField(entry, 7), "");
    EXPECT_EQ(TMsgArray::EntryField(entry, 8), "");
  }
  struct Case {
    const char* id;
    std::vector<TFormatArg> args;
    const char* expected;
  };
  const Case cases[] = {
      {"MsgUnableRead",
       {std::string("a.txt"), std::string("denied")},
       "Unable to read file \"a.txt\": denied"},
      {"MsgCompRes", {int64_t{42}}, "Compare result: 42"},
      {"MsgProc", {int64_t{10}, int64_t{3}}, "Processing (iteration: 10, article: 3)"},
      {"MsgProcOf",
       {int64_t{10}, int64_t{100}, int64_t{3}, int64_t{5}},
       "Processing (iteration: 10 of 100, article: 3 of 5)"},
      {"MsgStTime", {std::string("00:01:02")}, "Time: 00:01:02"},
      {"MsgStAvgM", {int64_t{12}}, "Avg match: 12%"},
      {"MsgStMaxC1",
       {int64_t{100}, int64_t{90}, int64_t{95}},
       "Max characters (full/no SP/no CRLF): 100/90/95"},
      {"MsgArticle", {int64_t{7}}, "Article: 7"},
      {"MsgCmp", {int64_t{1}, int64_t{4}}, "Comparing articles (1 of 4)"},
      {"MsgNoLang", {}, "*.lngopt file doesn't exist! Program may work incorrectly."},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogue.MsgTextFmt(c.id, c.args), c.expected) << c.id;
}

TEST_F(MsgArrayTest, ChoosesBetweenSystemBoxAndOwnDialog) {
  struct Case {
    const char* buttons;
    const char* state;
    const char* icon;
    bool use_system_captions;
    bool system_box;
    const char* caption;
    size_t default_button;
  };
  // The platform box is used only when the state is not N, system captions are in use, and every
  // button and icon is one the box supports. ALL, MAYBE, APPLICATION and WINLOGO force the own
  // dialog. The caption follows the icon, and button and icon names ignore case and spaces around
  // "+". A '*' marks the default button, and an unknown icon such as "12" gives an empty caption.
  const Case cases[] = {
      {"YES+NO", "D", "QUESTION", true, true, "Question", 0},
      {"YES+NO", "N", "QUESTION", true, false, "Question", 0},
      {"YES+NO", "D", "QUESTION", false, false, "Question", 0},
      {"", "D", "INFORMATION", true, true, "Information", 0},
      {"OK+*CANCEL", "D", "HAND", true, true, "Error", 1},
      {"IGNORE + *abort + Retry", "D", "exclamation", true, true, "Warning", 1},
      {"RETRY+CANCEL", "", "12", true, true, "", 0},
      {"YES+NO+CANCEL", "D", "", true, true, "", 0},
      {"YES+NO", "D", "APPLICATION", true, false, "Velbrook", 0},
      {"YES+NO", "D", "WINLOGO", true, false, "", 0},
      {"YES+NO+ALL", "D", "WARNING", true, false, "Warning", 0},
      {"OK+MAYBE", "D", "ASTERISK", true, false, "Information", 0},
      {"NO+*YES", "D", "QUESTION", true, true, "Question", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons) + " / " + c.state + " / " + c.icon);
    catalogue.SetMessagesArray({Entry("Msg", "text", "", c.buttons, c.state, c.icon)});
    catalogue.SetUseSystemCaptions(c.use_system_captions);
    catalogue.ShowMsg("msg");
    ASSERT_FALSE(presenter.Shown().empty());
    const TMsgDialog& shown = presenter.Shown().back();
    EXPECT_EQ(shown.SystemBox, c.system_box);
    EXPECT_EQ(shown.Caption, c.caption);
    EXPECT_EQ(shown.DefaultButton, c.default_button);
    // The "do not ask" check box is shown only for state N.
    EXPECT_EQ(shown.CheckBoxVisible, std::string(c.state) == "N");
  }
}

TEST_F(MsgArrayTest, SaveQuestionIsASystemBoxThatLeavesTheEntryAlone) {
  LoadProgramMessages(catalogue);
  const std::vector<std::string> before = catalogue.MessagesArray();
  presenter.PressButton("YES");
  // The identifier ignores case, and the pressed name "YES" gives Yes. The dialog carries the
  // catalogue's own spelling, "MsgSave".
  EXPECT_EQ(catalogue.ShowMsg("msgsave"), TModalResult::Yes);
  const TMsgDialog& shown = presenter.Shown().back();
  EXPECT_TRUE(shown.SystemBox);
  EXPECT_EQ(shown.Identifier, "MsgSave");
  EXPECT_EQ(shown.Text, "Do you want to save the project first?");
  EXPECT_EQ(shown.Picture, TMsgPicture::Question);
  ASSERT_EQ(shown.Buttons.size(), 3u);
  EXPECT_EQ(shown.Buttons[2].Name, "CANCEL");
  EXPECT_EQ(shown.DefaultButton, 2u);
  // A system box never writes its answer back into the entry.
  EXPECT_EQ(catalogue.MessagesArray(), before);
  // Untouched by the script, the box answers with its default button.
  EXPECT_EQ(catalogue.ShowMsg("MsgSave"), TModalResult::Cancel);
  // A message with no buttons answers Ok.
  EXPECT_EQ(catalogue.ShowMsgFmt("MsgCompRes", {int64_t{37}}, true), TModalResult::Ok);
  EXPECT_EQ(presenter.Shown().back().Text, "Compare result: 37");
}

TEST_F(MsgArrayTest, RemembersTheAnswerOnceTheUserTicksDoNotAsk) {
  UseOne(Entry("Ask", "Line 1%0D%0ALine 2", "", "YES+NO", "N", "QUESTION"));
  // The button name ignores case. Ticking the box makes the catalogue save state Y and the answer
  // NO into fields 5 and 8.
  presenter.PressButton("no", /*check_box=*/true);
  EXPECT_EQ(catalogue.ShowMsg("ask"), TModalResult::No);
  const TMsgDialog& first = presenter.Shown().back();
  EXPECT_FALSE(first.SystemBox);
  EXPECT_EQ(first.Text, "Line 1\r\nLine 2");
  EXPECT_TRUE(first.CheckBoxVisible);
  EXPECT_FALSE(first.CheckBoxChecked);
  EXPECT_EQ(first.CheckBoxCaption, "Do not ask me again");
  EXPECT_EQ(catalogue.MessagesArray()[0], "Ask||Line 1%0D%0ALine 2||||YES+NO||Y||QUESTION||||NO||");
  EXPECT_EQ(catalogue.DontShowAgainText()[0], "Y");
  EXPECT_EQ(catalogue.LastDialogsResult()[0], "NO");

  // Not shown again: the remembered answer comes back.
  EXPECT_EQ(catalogue.ShowMsg("Ask"), TModalResult::No);
  EXPECT_EQ(presenter.Shown().size(), 1u);

  // Shown anyway, with the box ticked; unticking it asks again next time.
  presenter.PressButton("YES", /*check_box=*/false);
  EXPECT_EQ(catalogue.ShowMsg("Ask", /*show_anyway=*/true), TModalResult::Yes);
  ASSERT_EQ(presenter.Shown().size(), 2u);
  // The box is now shown ticked because the state is Y. Unticking it sets N again.
  EXPECT_TRUE(presenter.Shown().back().CheckBoxChecked);
  EXPECT_EQ(catalogue.DontShowAgainText()[0], "N");
  EXPECT_EQ(catalogue.LastDialogsResult()[0], "YES");
}

TEST_F(MsgArrayTest, RememberedAnswerWithoutLastResultIsTheDefaultButton) {
  struct Case {
    const char* buttons;
    const char* default_field;
    int expected;
  };
  // With state Y and no remembered answer, the result is the button marked '*', or the one named
  // in field 7 regardless of case, or else the first button. A custom button gives None, and an
  // empty button list gives Ok.
  const Case cases[] = {
      {"YES+*NO", "", TModalResult::No},
      {"YES+NO", "no", TModalResult::No},
      {"RETRY+CANCEL", "", TModalResult::Retry},
      {"OK+MAYBE", "MAYBE", TModalResult::None},
      {"", "", TModalResult::Ok},
  };
  for (const Case& c : cases) {
    UseOne(Entry("Q", "text", "", c.buttons, "Y", "", c.default_field));
    EXPECT_EQ(catalogue.ShowMsg("Q"), c.expected) << c.buttons;
  }
  // A remembered answer never reaches the presenter.
  EXPECT_TRUE(presenter.Shown().empty());
}

TEST_F(MsgArrayTest, CustomAndHelpButtonsRaiseTheirEvents) {
  UseOne(Entry("Custom", "text", "", "OK+MAYBE+HELP", "D", ""));
  std::vector<std::string> events;
  catalogue.OnShow = [&](TMsgArray&, int, const std::string& id) {
    events.push_back("show " + id);
  };
  catalogue.OnClose = [&](TMsgArray&, int, const std::string& id) {
    events.push_back("close " + id);
  };
  catalogue.OnHelp = [&](TMsgArray&, int, const std::string&) { events.push_back("help"); };
  catalogue.OnCustomButtonClick = [&](TMsgArray&, int, const TMsgButton& b, const std::string&) {
    events.push_back("custom " + b.Name);
  };
  catalogue.OnButtonCreate = [&](TMsgArray&, const TMsgDialog&, const TMsgButton& b,
                                 const std::string&) { events.push_back("create " + b.Caption); };
  // Scripted presses are used in order, one per ShowMsg call.
  presenter.PressButton("HELP");
  presenter.PressButton("maybe");
  catalogue.ShowMsg("Custom");
  EXPECT_EQ(catalogue.ShowMsg("Custom"), TModalResult::None);
  const TMsgDialog& shown = presenter.Shown().back();
  EXPECT_FALSE(shown.SystemBox);
  EXPECT_EQ(shown.Buttons[1].Caption, "MAYBE");
  EXPECT_EQ(shown.Buttons[1].Kind, kMsgCustomButton);
  EXPECT_EQ(shown.Buttons[2].Caption, "&Help");
  // Each showing raises show, then create once per button, then the click event, then close. The
  // Help button raises help rather than custom, and gets its caption from the caption table.
  EXPECT_EQ(events, (std::vector<std::string>{"show Custom", "create OK", "create MAYBE",
                                              "create &Help", "help", "close Custom", "show Custom",
                                              "create OK", "create MAYBE", "create &Help",
                                              "custom MAYBE", "close Custom"}));
  // A custom button's name is still recorded as the last result.
  EXPECT_EQ(catalogue.LastDialogsResult()[0], "MAYBE");
}

TEST_F(MsgArrayTest, AFailedDialogAnswersZeroAndChangesNothing) {
  // Both paths are checked: state D goes to the platform box and state N to the own dialog.
  for (const char* state : {"D", "N"}) {  // system box, then own dialog
    SCOPED_TRACE(state);
    UseOne(Entry("Q", "text", "", "YES+NO", state, "QUESTION", "", "YES"));
    const std::string before = catalogue.MessagesArray()[0];
    presenter.Fail();
    EXPECT_EQ(catalogue.ShowMsg("Q"), TModalResult::None);
    // The entry keeps its old last result "YES" and its state.
    EXPECT_EQ(catalogue.MessagesArray()[0], before);
  }
  TMsgArray without_presenter;
  without_presenter.SetMessagesArray({Entry("Q", "text", "", "YES+NO", "N", "")});
  // A catalogue with no presenter also answers None rather than failing.
  EXPECT_EQ(without_presenter.ShowMsg("Q"), TModalResult::None);
}

TEST_F(MsgArrayTest, SystemCaptionsReplaceButtonCaptionsOnlyWhileInUse) {
  TScriptedMsgPresenter system;
  // The empty second caption falls back to the default "&No" once captions are in use.
  system.SetSystemCaptions({{"&Ja", "", "OK!"}, 75, 23});
  catalogue.SetPresenter(&system);
  EXPECT_EQ(catalogue.ButtonCaptions(), DefaultMsgButtonCaptions());
  catalogue.SetUseSystemCaptions(true);
  EXPECT_EQ(catalogue.ButtonCaptions()[0], "&Ja");
  EXPECT_EQ(catalogue.ButtonCaptions()[1], "&No");
  EXPECT_EQ(catalogue.ButtonCaptions()[2], "OK!");
  EXPECT_EQ(MsgSystemCaptions().ButtonWidth, 75);

  // Captions already known are not replaced by later findings.
  MergeMsgSystemCaptions({{"&Oui", "&Non"}, 60, 30});
  EXPECT_EQ(MsgSystemCaptions().Captions[0], "&Ja");
  EXPECT_EQ(MsgSystemCaptions().Captions[1], "&Non");
  EXPECT_EQ(MsgSystemCaptions().ButtonHeight, 30);

  UseOne(Entry("Q", "text", "", "YES+NO", "N", ""));
  catalogue.ShowMsg("Q");
  EXPECT_EQ(system.Shown().back().Buttons[0].Caption, "&Ja");
  catalogue.SetUseSystemCaptions(false);
  // Turning captions off restores the defaults, even though the global captions are kept.
  EXPECT_EQ(catalogue.ButtonCaptions(), DefaultMsgButtonCaptions());
}

TEST(ConsoleMsgPresenter, PrintsTheMessageAndAnswersWithTheDefault) {
  std::ostringstream out;
  TConsoleMsgPresenter console(out);
  TMsgArray catalogue;
  LoadProgramMessages(catalogue);
  catalogue.SetPresenter(&console);
  // MsgSure defaults to No. Replacing the first text changes MsgSave, which is therefore the first
  // program entry.
  EXPECT_EQ(catalogue.ShowMsg("MsgSure"), TModalResult::No);
  catalogue.SetMessagesText({"\xC2\xFB \xF3\xE2\xE5\xF0\xE5\xED\xFB?%0D%0A..."});  // Cyrillic
  EXPECT_EQ(catalogue.ShowMsg("MsgSave"), TModalResult::Cancel);
  // Each line printed is "caption: text". The CR LF pair comes out as one newline, and the
  // expected bytes differ from the stored ones, so the console re-encodes the text it prints.
  EXPECT_EQ(out.str(),
            "Question: Are you sure?\n"
            "Question: \xD0\x92\xD1\x8B "
            "\xD1\x83\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBD\xD1\x8B?\n...\n");
}

}  // namespace
}  // namespace vb
