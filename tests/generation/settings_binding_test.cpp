// The tab's settings through the application settings binder: saved under the
// tab's keys and read back, clamped, with the checked lists applied.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/registry_store.h"
#include "config/wreg.h"
#include "generation/clone_options.h"
#include "support/temp_folder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// The fixture points the registry at two files in a fresh temporary folder, one for the user and
// one for the machine, so each test starts from empty stores.
class SettingsBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locations_.userFile = (dir_ / "user.reg").string();
    locations_.machineFile = (dir_ / "machine.reg").string();
  }

  // Saving and loading both call this, so they use the same key path, files and binding lines; any
  // error the binder reports fails the test.
  void Configure(TWreg& wreg) const {
    wreg.SetRegistryPath("\\Software\\Tesselin\\Velbrook");
    wreg.SetRegistryLocations(locations_);
    wreg.SetComponents(GenerationBindingLines());
    wreg.SetErrorHandler([](const std::string& message) { ADD_FAILURE() << message; });
  }

  // temp_ is declared before dir_, so the folder exists by the time dir_ reads its path.
  vb::testing::TempDir temp_;
  fs::path dir_ = temp_.Path();
  TRegistryLocations locations_;
};

TEST_F(SettingsBindingTest, RoundTripThroughTheRegistry) {
  TGenerationSettings saved;
  saved.ArticleCount = 25;
  saved.GenerationType = 2;
  saved.Compare = false;
  saved.OutputType = ToStored(TOutputType::Files);
  // The leading and trailing spaces and the '%' test the stored escaping: the check below expects
  // "+/tmp/out 100%%+", and the load must give back the original text.
  saved.TargetDir = " /tmp/out 100% ";
  saved.ArticlePrefix = "Part %d: ";
  saved.OutputOptions.SetChecked(ToStored(TOutputOption::OnePerRow), true);
  saved.OutputOptions.SetChecked(ToStored(TOutputOption::HtmlEncode), true);
  saved.LinkOptions.SetChecked(ToStored(TLinkOption::RotateLinks), true);
  {
    // The block ends the form's and binder's lifetime before the same files are opened directly.
    TGenerationSettingsComponent form(saved);
    TWreg wreg;
    Configure(wreg);
    ASSERT_TRUE(wreg.SaveProperties(&form));
  }

  TRegistry registry(locations_);
  // The tab's values sit under the machine root, in the configured path plus "\\Generate".
  ASSERT_TRUE(registry.SelectRoot(kHKeyLocalMachine));
  ASSERT_TRUE(registry.OpenKey("\\Software\\Tesselin\\Velbrook\\Generate", false))
      << registry.LastError();
  EXPECT_EQ(registry.ReadInteger("Articles"), 25);
  EXPECT_EQ(registry.ReadInteger("Type"), 2);
  EXPECT_EQ(registry.ReadString("Compare"), "False");
  // The checked options are stored as bracketed indices, one pair per checked item: OnePerRow and
  // HtmlEncode give "[0][3]".
  EXPECT_EQ(registry.ReadString("Output options"), "[0][3]");
  EXPECT_EQ(registry.ReadString("Links options"), "[3]");
  EXPECT_EQ(registry.ReadString("Target dir"), "+/tmp/out 100%%+");
  // A value out of range, as an older version or a hand edit may leave it.
  registry.WriteInteger("Max", 0);
  registry.WriteInteger("Compare max match", 300);
  registry.WriteInteger("Out type", 9);
  // Flushing writes the out-of-range values to the file before the binder loads it.
  ASSERT_TRUE(registry.Flush());

  TGenerationSettings loaded;
  {
    TGenerationSettingsComponent form(loaded);
    TWreg wreg;
    Configure(wreg);
    ASSERT_TRUE(wreg.LoadProperties(&form));
  }
  // Loading does not clamp; this call does. The checks expect Max 0 to become 1, a match of 300 to
  // become 100, and output type 9 to become SingleFile.
  AfterSettingsLoaded(loaded);
  EXPECT_EQ(loaded.ArticleCount, 25);
  EXPECT_EQ(loaded.GenerationType, 2);
  EXPECT_FALSE(loaded.Compare);
  EXPECT_EQ(loaded.TargetDir, " /tmp/out 100% ");
  EXPECT_EQ(loaded.ArticlePrefix, "Part %d: ");
  EXPECT_EQ(loaded.MaxIterations, 1);
  EXPECT_EQ(loaded.MaxMatch, 100);
  EXPECT_EQ(loaded.OutputType, ToStored(TOutputType::SingleFile));
  EXPECT_EQ(loaded.OutputOptions.CheckedStates(), saved.OutputOptions.CheckedStates());
  EXPECT_EQ(loaded.LinkOptions.CheckedStates(), saved.LinkOptions.CheckedStates());
  TCloneOptions o = FillCloneOptions(loaded);
  EXPECT_TRUE(o.OnePerRow);
  EXPECT_TRUE(o.HasLinkOption(TLinkOption::RotateLinks));
}

// Nothing was saved, so every key is missing. The load's result is not asserted, and each field
// keeps its default.
TEST_F(SettingsBindingTest, MissingValuesKeepTheDefaults) {
  TGenerationSettings loaded;
  // With no stored list, the hint decides the checked states, so item 1 ends up checked.
  loaded.LinkOptions.SetHint("[1]");
  TGenerationSettingsComponent form(loaded);
  TWreg wreg;
  Configure(wreg);
  wreg.LoadProperties(&form);
  AfterSettingsLoaded(loaded);
  EXPECT_EQ(loaded.ArticleCount, 10);
  EXPECT_EQ(loaded.ArticlePrefix, "<article>");
  EXPECT_TRUE(loaded.LinkOptions.Checked(1));
}

}  // namespace
}  // namespace vb
