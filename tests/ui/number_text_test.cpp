// Numbers in the window: digit grouping, no trailing zeros and one way of
// writing percentages, in the locale's format.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>

#include "ui/dialogs/compare_results_window.h"
#include "ui/platform/number_text.h"

namespace vb::ui {
namespace {

// Sets the default QLocale for the object's lifetime and puts the previous default back when it is
// destroyed, so each case and each later test sees the locale it expects.
struct DefaultLocale {
  explicit DefaultLocale(QLocale::Language language, QLocale::Territory territory) {
    QLocale::setDefault(QLocale(language, territory));
  }
  ~DefaultLocale() { QLocale::setDefault(before); }
  // Default-constructed before the constructor body runs, so it holds the default in force before
  // setDefault replaces it.
  QLocale before;
};

TEST(NumberText, GroupsDigitsDropsTrailingZerosAndWritesPercentsAlike) {
  // Russian groups digits with a no-break space; the table writes it as '~' so the rows stay
  // readable, and the count check swaps it back in.
  const QString nbsp(QChar(0x00A0));
  const struct {
    QLocale::Language language;
    QLocale::Territory territory;
    const char* count;    // 722204136308736
    const char* decimal;  // 12.5 with five places
    const char* whole;    // 20 with five places
    const char* percent;  // 37.26 % with one place
  } cases[] = {
      {QLocale::English, QLocale::UnitedStates, "722,204,136,308,736", "12.5", "20", "37.3%"},
      {QLocale::Russian, QLocale::Russia, "722~204~136~308~736", "12,5", "20", "37,3%"},
  };
  for (const auto& c : cases) {
    DefaultLocale locale(c.language, c.territory);
    SCOPED_TRACE(QLocale().name().toStdString());
    EXPECT_EQ(CountText(722204136308736), QString(c.count).replace('~', nbsp));
    EXPECT_EQ(DecimalText(12.5, 5), c.decimal);
    EXPECT_EQ(DecimalText(20, 5), c.whole);
    // All five places are significant here, so none may be dropped; the expected text comes from
    // QLocale itself rather than from the table.
    EXPECT_EQ(DecimalText(0.00001, 5), QLocale().toString(0.00001, 'f', 5));
    EXPECT_EQ(PercentText(37.26, 1), c.percent);
    // With no places given, a whole percent has no decimal separator in either locale.
    EXPECT_EQ(PercentText(40), "40%");
  }
}

TEST(NumberText, TheSaveConditionShowsItsValueWithoutTrailingZeros) {
  DefaultLocale locale(QLocale::English, QLocale::UnitedStates);
  SaveConditionValues stored;
  SaveConditionDialog dialog(stored, nullptr);
  // Found by object name, so renaming "spValue" breaks this lookup.
  auto* box = dialog.findChild<QDoubleSpinBox*>("spValue");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "20");
  dialog.SetCondition({0, 0, 12.5});
  EXPECT_EQ(box->text(), "12.5");
  // What the user types is read back.
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  edit->insert("33.75");
  // Makes the box parse its editor text at once, instead of waiting for Enter or a focus change.
  box->interpretText();
  EXPECT_DOUBLE_EQ(box->value(), 33.75);
}

}  // namespace
}  // namespace vb::ui
