// The links list: the entry format both ways, the page's commands with the
// selection they leave, and which of them set Modified.
#include <gtest/gtest.h>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "project/links_list.h"

namespace vb {
namespace {

// ParseLinkEntry takes the address as the trimmed text before the first " [", trims what lies
// between that bracket and the next "]" or " [", and splits it at commas without trimming the
// pieces. For example, "one, two" keeps " two", while " x " becomes "x". An entry without brackets
// is only an address, and "[]" gives no anchors.
TEST(LinkEntry, ReadBack) {
  struct Case {
    const char* entry;
    const char* address;
    std::vector<std::string> anchors;
  };
  const Case cases[] = {
      {"/tools.html [tools,fine tools]", "/tools.html", {"tools", "fine tools"}},
      {" [fine tools]", "", {"fine tools"}},
      {"/tools.html []", "/tools.html", {}},
      {"/b.html [one, two]", "/b.html", {"one", " two"}},
      {"  /plain.html  ", "/plain.html", {}},
      {"<a href=\"/x\">(%ANCHOR%)</a> [x]", "<a href=\"/x\">(%ANCHOR%)</a>", {"x"}},
      {"/a [ x ] tail", "/a", {"x"}},  // cut before the first "]"
      {"/a [x [y]", "/a", {"x"}},      // up to the next " ["
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const TLinkEntry parsed = ParseLinkEntry(c.entry);
    EXPECT_EQ(parsed.Address, c.address);
    EXPECT_EQ(parsed.Anchors, c.anchors);
  }
  // MakeLinkEntry trims each anchor and drops the ones left blank, so {"x", "  ", " y "} gives
  // "x,y". The address goes in untouched, which is why " /a " plus " []" shows two spaces.
  EXPECT_EQ(MakeLinkEntry("/a.html", {"x", "  ", " y "}), "/a.html [x,y]");
  EXPECT_EQ(MakeLinkEntry(" /a ", {}), " /a  []");
}

// The listener is added before SetEntries, and every test still starts from zero, so filling the
// list this way never counts as a modification.
struct Links {
  TLinksList list;
  int modified = 0;
  explicit Links(std::vector<std::string> entries) {
    list.ModifiedListeners().AddListener([this] { ++modified; });
    list.SetEntries(std::move(entries));
  }
};

// An empty selection adds an entry only on the links page. A selection is trimmed and lower-cased
// into the anchor, and the address stays empty. A new entry becomes the selected one, index 1
// after "/first".
TEST(LinksList, AddLinkWithAnchor) {
  struct Case {
    const char* selection;
    bool linksPage;
    bool added;
    const char* entry;
  };
  const Case cases[] = {
      {"", false, false, ""},
      {"", true, true, " []"},
      {"  Fine Tools ", false, true, " [fine tools]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    Links l({"/first [first]"});
    EXPECT_EQ(l.list.AddLinkWithAnchor(c.selection, c.linksPage), c.added);
    EXPECT_EQ(l.modified, c.added ? 1 : 0);
    if (!c.added) {
      EXPECT_EQ(l.list.Count(), 1u);
      continue;
    }
    EXPECT_EQ(l.list.Entries().back(), c.entry);
    EXPECT_EQ(l.list.Selected(), 1);
    EXPECT_TRUE(l.list.AddressEnabled());
    EXPECT_EQ(l.list.AddressText(), "");
  }
}

// Each field edit rebuilds the selected entry through the same format as MakeLinkEntry, so blank
// memo lines vanish. Field edits never raise the modified listener.
TEST(LinksList, EditingTheFieldsRewritesTheEntryWithoutModified) {
  Links l({" [x]"});
  l.list.Select(0);
  l.list.Show();
  EXPECT_TRUE(l.list.SetAddressText("/a.html"));
  EXPECT_EQ(l.list.Entry(0), "/a.html [x]");
  EXPECT_TRUE(l.list.SetMemoLines({"x", "y", "   "}));
  EXPECT_EQ(l.list.Entry(0), "/a.html [x,y]");
  EXPECT_TRUE(l.list.SetAddressText(" /spaced "));  // the address goes in as typed
  EXPECT_EQ(l.list.Entry(0), " /spaced  [x,y]");
  EXPECT_EQ(l.modified, 0);

  // A round trip through the memo is not exact: " two" comes back trimmed, so the entry becomes
  // "one,two".
  Links b({"/b.html [one, two]"});
  b.list.Select(0);
  b.list.Show();
  EXPECT_EQ(b.list.MemoLines(), (std::vector<std::string>{"one", " two"}));
  EXPECT_TRUE(b.list.SetMemoLines(b.list.MemoLines()));
  EXPECT_EQ(b.list.Entry(0), "/b.html [one,two]");
}

// Trace: "1","2","3" with 0 selected; Down gives "2","1","3" with 1 selected; Down gives
// "2","3","1" with 2 selected; Down fails; Up gives "2","1","3" again. The selection follows the
// moved entry, and only the three moves that worked count as modifications.
TEST(LinksList, MovingAndDeleting) {
  Links l({"1", "2", "3"});
  l.list.Select(0);
  EXPECT_FALSE(l.list.MoveUp());  // the first entry does not move up
  EXPECT_TRUE(l.list.MoveDown());
  EXPECT_EQ(l.list.Entries(), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(l.list.Selected(), 1);
  EXPECT_TRUE(l.list.MoveDown());
  EXPECT_FALSE(l.list.MoveDown());  // nor the last one down
  EXPECT_FALSE(l.list.CanMoveDown());
  EXPECT_TRUE(l.list.MoveUp());
  EXPECT_EQ(l.list.Entries(), (std::vector<std::string>{"2", "1", "3"}));
  EXPECT_EQ(l.modified, 3);

  // Deleting the last entry of "2","1","3" leaves "2","1" with index 1 selected. Deleting at 0
  // leaves "1" still at 0, and deleting that leaves nothing selected. Three deletes plus three
  // moves make six, while the failed delete adds nothing.
  l.list.Select(2);
  EXPECT_TRUE(l.list.DeleteSelected());  // the last: the new last one is selected
  EXPECT_EQ(l.list.Selected(), 1);
  EXPECT_EQ(l.list.AddressText(), "1");
  l.list.Select(0);
  EXPECT_TRUE(l.list.DeleteSelected());  // the same position
  EXPECT_EQ(l.list.Entries(), std::vector<std::string>{"1"});
  EXPECT_EQ(l.list.Selected(), 0);
  EXPECT_TRUE(l.list.DeleteSelected());  // the only one
  EXPECT_EQ(l.list.Selected(), -1);
  EXPECT_FALSE(l.list.AddressEnabled());
  EXPECT_TRUE(l.list.MemoLines().empty());
  EXPECT_FALSE(l.list.DeleteSelected());
  EXPECT_EQ(l.modified, 6);
}

// Unlike DeleteSelected, a backspace deletion leaves no selection, so the fields keep stale text
// that no longer maps to any entry.
TEST(LinksList, BackspaceDeletesAndLeavesNothingSelected) {
  Links l({"/a [a]", "/b [b]"});
  l.list.Select(1);
  l.list.Show();
  EXPECT_TRUE(l.list.DeleteByBackspace());
  EXPECT_EQ(l.list.Entries(), std::vector<std::string>{"/a [a]"});
  EXPECT_EQ(l.list.Selected(), -1);
  EXPECT_EQ(l.list.AddressText(), "/b");      // the fields still show the deleted entry
  EXPECT_FALSE(l.list.SetAddressText("/c"));  // but write nowhere
  EXPECT_EQ(l.list.Entries(), std::vector<std::string>{"/a [a]"});
  EXPECT_EQ(l.modified, 1);  // the list changed all the same
}

// DeleteAll puts its question through the message array's presenter. Before a button is scripted,
// the answer is not Yes, so the list is kept and no modification is counted.
TEST(LinksList, DeleteAllAsksFirst) {
  TScriptedMsgPresenter presenter;
  TMsgArray messages;
  LoadProgramMessages(messages);
  messages.SetPresenter(&presenter);
  Links l({"/a [a]"});
  EXPECT_FALSE(l.list.DeleteAll(messages));
  presenter.PressButton("YES");
  EXPECT_TRUE(l.list.DeleteAll(messages));
  EXPECT_TRUE(l.list.Empty());
  EXPECT_FALSE(l.list.AddressEnabled());
  EXPECT_EQ(l.modified, 1);
  EXPECT_FALSE(l.list.CanDeleteAll());
}

}  // namespace
}  // namespace vb
