// The synonym word list and its commands: items and their store indices,
// the comma rule, the memo, Add / Delete / Delete all / memo edits with the
// selection they leave, and agreement with what the template parser builds.
#include <gtest/gtest.h>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "project/synonym_list.h"

namespace vb {
namespace {

// Counts modification and show notifications. The comma rule is set before the lines are loaded
// and rebuilt, so it is in force for them.
struct Fixture {
  TSynonymList list;
  int modified = 0;
  int shown = 0;
  Fixture(std::vector<std::string> lines, bool commas = true) {
    list.ModifiedListeners().AddListener([this] { ++modified; });
    list.ShowListeners().AddListener([this] { ++shown; });
    list.SetCommasAreSeparators(commas);
    list.Store().SetLines(std::move(lines));
    list.Rebuild();
  }
  std::vector<std::string> Texts() const { return list.KeywordTexts(); }
  // The store index of each item, in list order.
  std::vector<int32_t> Values() const {
    std::vector<int32_t> v;
    for (const TSynonymItem& item : list.Items()) v.push_back(item.StoreIndex);
    return v;
  }
  void SelectAndShow(std::string_view text) {
    list.SelectText(text);
    list.Show();
  }
};

TEST(SynonymList, ItemsAreTrimmedLowerCaseFirstFieldsSortedWithTheirStoreIndex) {
  Fixture f({"  Zebra ||z", "apple||a", "Mango", "\xC0\xC1\xC2||x", "apple||b", "||empty"});
  EXPECT_EQ(f.Texts(),
            (std::vector<std::string>{"", "apple", "apple", "mango", "zebra", "\xE0\xE1\xE2"}));
  EXPECT_EQ(f.Values(), (std::vector<int32_t>{5, 1, 4, 2, 0, 3}));
  EXPECT_EQ(f.list.IndexOfText("APPLE"), 1);         // the first of two equal items
  EXPECT_EQ(f.list.IndexOfText("\xC0\xC1\xC2"), 5);  // Cyrillic without regard to case
  EXPECT_EQ(f.list.IndexOfText("appl"), -1);
  EXPECT_EQ(f.list.Selected(), -1);
}

// With commas as separators the store lines are rewritten: "large, great" becomes "large|| great"
// with its space kept, and "a,b||c" gets the key "a".
TEST(SynonymList, CommaRuleAppliesWhileTheMarkerIsEmpty) {
  Fixture commas({"big||large, great", "a,b||c"});
  EXPECT_EQ(commas.list.Store().Lines(),
            (std::vector<std::string>{"big||large|| great", "a||b||c"}));
  EXPECT_EQ(commas.Texts(), (std::vector<std::string>{"a", "big"}));
  Fixture kept({"big||large, great", "a,b||c"}, false);
  EXPECT_EQ(kept.list.Store().Line(0), "big||large, great");
  EXPECT_EQ(kept.Texts(), (std::vector<std::string>{"a,b", "big"}));
}

TEST(SynonymList, ShowFillsTheMemoFromTheSelectedLine) {
  struct Case {
    const char* line;
    std::vector<std::string> memo;
  };
  // The memo is the fields after the first, so an empty middle field shows as an empty memo line.
  const Case cases[] = {
      {"Cat", {}},  // no "||": the whole line is the item, the memo is empty
      {"word||", {}},
      {"cat||cat||feline||kitty", {"cat", "feline", "kitty"}},
      {"cat||||kitty", {"", "kitty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f({c.line});
    f.list.Select(0);
    f.list.Show();
    EXPECT_TRUE(f.list.MemoEnabled());
    EXPECT_EQ(f.list.MemoLines(), c.memo);
    EXPECT_EQ(f.list.SelectedKeyword(), f.list.Item(0).Text);
  }
  Fixture none({"a||b"});
  // With no selection, Show leaves the memo disabled and empty.
  none.list.Show();
  EXPECT_FALSE(none.list.MemoEnabled());
  EXPECT_TRUE(none.list.MemoLines().empty());
  EXPECT_EQ(none.list.SelectedKeyword(), std::nullopt);
  EXPECT_EQ(none.list.KeywordTexts(), std::vector<std::string>{"a"});
}

TAddSynonymRequest Request(std::string selected, std::string caret, bool lowerCase,
                           decltype(TAddSynonymRequest::AskWord) ask = {}) {
  TAddSynonymRequest request;
  request.SelectedText = std::move(selected);
  request.WordAtCaret = std::move(caret);
  request.LowerCase = lowerCase;
  request.AskWord = std::move(ask);
  return request;
}

// The selected text is used before the word at the caret, which is used before asking. LowerCase
// trims and lower-cases, so "  Big Cat " becomes "big cat||big cat". A word already present in any
// case only moves the selection to it.
TEST(SynonymList, AddSynonym) {
  struct Case {
    const char* what;
    TAddSynonymRequest request;
    bool added;
    std::vector<std::string> store;
    std::string selected;
  };
  // The answer is fixed per case; each ask also checks the prompt and the 255 limit.
  auto asks = [](std::optional<std::string> answer) {
    return [answer](const std::string& prompt, size_t maxLength) {
      EXPECT_EQ(prompt, "Add synonym");
      EXPECT_EQ(maxLength, 255u);
      return answer;
    };
  };
  const std::vector<Case> cases = {
      {"selection, lower-cased",
       Request("  Big Cat ", "", true),
       true,
       {"Friend||friend", "big cat||big cat"},
       "big cat"},
      {"existing in another case",
       Request("FRIEND", "", true),
       false,
       {"Friend||friend"},
       "friend"},
      {"as typed", Request("Paris ", "", false), true, {"Friend||friend", "Paris ||Paris "}, ""},
      {"word at caret",
       Request("", "Caret", true),
       true,
       {"Friend||friend", "Caret||Caret"},
       "caret"},
      {"asked", Request("", "", true, asks("Dog")), true, {"Friend||friend", "Dog||Dog"}, "dog"},
      {"asking cancelled",
       Request("", "", true, asks(std::nullopt)),
       false,
       {"Friend||friend"},
       "friend"},
      {"asked empty", Request("", "", true, asks("")), false, {"Friend||friend"}, "friend"},
      {"nothing to ask with", Request("", "", true), false, {"Friend||friend"}, "friend"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f({"Friend||friend"});
    f.SelectAndShow("friend");
    EXPECT_EQ(f.list.AddSynonym(c.request), c.added);
    EXPECT_EQ(f.list.Store().Lines(), c.store);
    EXPECT_EQ(f.list.SelectedText(), c.selected);
    // Modified is notified once per added line and not at all otherwise.
    EXPECT_EQ(f.modified, c.added ? 1 : 0);
  }
  // Added as typed, "Paris " is not found again, so it is added twice.
  Fixture f({});
  const TAddSynonymRequest paris = Request("Paris ", "", false);
  EXPECT_TRUE(f.list.AddSynonym(paris));
  EXPECT_TRUE(f.list.AddSynonym(paris));
  EXPECT_EQ(f.list.Store().Count(), 2u);
  EXPECT_FALSE(f.list.MemoEnabled());
}

// Edits rewrite the line from the first field plus the trimmed non-blank memo lines. The first
// edit changes nothing in the memo, yet it still rewrites "Friend" as "friend" and counts as a
// modification.
TEST(SynonymList, MemoEditsRewriteTheSelectedLine) {
  Fixture f({"zzz||z", "Friend||friend||pal"});
  f.SelectAndShow("friend");
  ASSERT_EQ(f.list.MemoLines(), (std::vector<std::string>{"friend", "pal"}));
  EXPECT_TRUE(f.list.EditFromMemo({"friend", "pal"}));
  EXPECT_EQ(f.list.Store().Line(1), "friend||friend||pal");
  EXPECT_TRUE(f.list.EditFromMemo({" chum ", "   ", "", "mate"}));
  EXPECT_EQ(f.list.Store().Line(1), "friend||chum||mate");
  EXPECT_TRUE(f.list.EditFromMemo({}));
  EXPECT_EQ(f.list.Store().Line(1), "friend||");
  EXPECT_EQ(f.modified, 3);
  // Without a selection the memo is disabled and an edit writes nothing.
  f.list.Select(-1);
  f.list.Show();
  EXPECT_FALSE(f.list.EditFromMemo({"x"}));
  EXPECT_EQ(f.list.Store().Lines(), (std::vector<std::string>{"zzz||z", "friend||"}));
  EXPECT_EQ(f.modified, 3);
}

TEST(SynonymList, DeleteSelectsTheSamePositionOrTheOneBefore) {
  Fixture f({"c||c", "a||a", "b||b"});
  f.list.Store().SetNearMatch(2, true);
  f.list.Rebuild();
  f.SelectAndShow("a");
  EXPECT_TRUE(f.list.DeleteSelected());  // store line 1 goes; "b" moves to index 1 with its flag
  EXPECT_EQ(f.list.Store().Lines(), (std::vector<std::string>{"c||c", "b||b"}));
  EXPECT_TRUE(f.list.IsNearMatch(1));
  EXPECT_FALSE(f.list.IsNearMatch(0));
  EXPECT_EQ(f.list.SelectedText(), "b");
  EXPECT_EQ(f.list.MemoLines(), std::vector<std::string>{"b"});
  f.SelectAndShow("c");
  // Deleting the last item selects the one before it.
  EXPECT_TRUE(f.list.DeleteSelected());  // the last item: the new last one is selected
  EXPECT_EQ(f.list.SelectedText(), "b");
  EXPECT_TRUE(f.list.DeleteSelected());  // the only item
  EXPECT_EQ(f.list.Selected(), -1);
  EXPECT_FALSE(f.list.MemoEnabled());
  EXPECT_TRUE(f.list.MemoLines().empty());
  EXPECT_FALSE(f.list.DeleteSelected());
  EXPECT_EQ(f.modified, 3);
}

// DeleteAll asks "MsgSure" before deleting. The first ask gets No by default, and an empty list
// returns false without asking, so only 2 asks are shown.
TEST(SynonymList, DeleteAllAsksFirst) {
  TScriptedMsgPresenter presenter;
  TMsgArray messages;
  LoadProgramMessages(messages);
  messages.SetPresenter(&presenter);
  Fixture f({"a||a", "b||b"});
  f.SelectAndShow("a");
  EXPECT_FALSE(f.list.DeleteAll(messages));  // the default answer is No
  EXPECT_EQ(f.list.Count(), 2u);
  presenter.PressButton("YES");
  EXPECT_TRUE(f.list.DeleteAll(messages));
  EXPECT_TRUE(f.list.Empty());
  EXPECT_TRUE(f.list.Store().Empty());
  EXPECT_FALSE(f.list.MemoEnabled());
  EXPECT_EQ(f.modified, 1);
  EXPECT_FALSE(f.list.DeleteAll(messages));  // empty list: not even asked
  EXPECT_EQ(presenter.Shown().size(), 2u);
  EXPECT_EQ(presenter.Shown()[0].Identifier, "MsgSure");
}

TEST(SynonymList, AppendedItemsAreFoundUntilTheNextRebuild) {
  Fixture f({"m||m"});
  const size_t index = f.list.Store().Append("a||a||x", true);
  // AppendItem adds at the end without sorting (position 1 after "m") until Rebuild sorts it to 0;
  // the near-match flag given to the store line is seen only after the rebuild.
  EXPECT_EQ(f.list.AppendItem("a", static_cast<int32_t>(index)), 1u);
  EXPECT_EQ(f.list.IndexOfText("A"), 1);
  EXPECT_FALSE(f.list.IsNearMatch(1));  // the set is collected by the rebuild
  f.list.Rebuild();
  EXPECT_EQ(f.Texts(), (std::vector<std::string>{"a", "m"}));
  EXPECT_TRUE(f.list.IsNearMatch(1));
}

// The parser builds its own word list from the store lines; the panel's
// must be the same, item for item.
TEST(SynonymList, AgreesWithTheParsersWordList) {
  std::vector<std::string> lines;
  const char* heads[] = {"b", "B ", "a b", "\xC0", "\xE0",     "_x",
                         "a", "A",  "",    "zz",   "\xDF\xFF", "ab"};
  // Three rounds of the same heads, with blanks, case variants and high bytes, give many equal
  // texts, so the order of ties by store index is also compared.
  for (int round = 0; round < 3; ++round)
    for (const char* head : heads)
      lines.push_back(std::string(head) + "||" + std::to_string(lines.size()));
  Fixture f(lines, false);
  const TSynonymSource source = f.list.ToSynonymSource(true);
  const TSynonymSource parser = TSynonymSource::FromStoreLines(lines, true);
  EXPECT_EQ(source.StoreLines, parser.StoreLines);
  EXPECT_TRUE(source.NotUseOriginalWord);
  ASSERT_EQ(source.Words.size(), parser.Words.size());
  for (size_t i = 0; i < source.Words.size(); ++i) {
    EXPECT_EQ(source.Words[i].Text, parser.Words[i].Text) << i;
    EXPECT_EQ(source.Words[i].StoreIndex, parser.Words[i].StoreIndex) << i;
  }
}

TEST(SynonymList, JoinTrimmedLines) {
  // Each line is trimmed and blank ones are dropped before joining, so nothing gives "".
  EXPECT_EQ(JoinTrimmedLines({" a ", "", "  ", "\tb", "c"}, "||"), "a||b||c");
  EXPECT_EQ(JoinTrimmedLines({}, ","), "");
  EXPECT_EQ(JoinTrimmedLines({" ", ""}, ","), "");
}

}  // namespace
}  // namespace vb
