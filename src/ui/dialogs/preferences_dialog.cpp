/*
 * Builds the editor preferences dialog from a starting TEditorPreferences, and turns the widgets
 * back into one through Result. Boolean options are kept as pairs of check box and member pointer,
 * so Result copies each back through the same pointer. The colour scheme is edited on a private
 * copy. Choosing an item shows its style, and editing the colour boxes or attribute checks writes
 * it back. Every change redraws the font sample and a read-only sample editor from the current
 * Result. ColorBox is a combo box of named colours with a custom colour entry at the end.
 */
#include "ui/dialogs/preferences_dialog.h"

#include <Qsci/qsciscintilla.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/editor/editor_setup.h"
#include "ui/editor/template_lexer.h"
#include "ui/platform/colors.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {

namespace {

// A 16x12 icon filled with the colour and outlined in black, shown beside each ColorBox entry.
QIcon Swatch(const QColor& color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(color);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

// Fixed text for the read-only sample editor, so the template lexer can preview the scheme's
// styles.
const char* const kSampleLines =
    "<<<Buddy, no links within>>>\n"
    "Hello, buddy!\n"
    "(((Buddy, non changing text here)))\n"
    "{Variant1|Variant2|Variant3}\n"
    "[Variant1|Variant2|Variant3]\n"
    "[%Variant1|Variant2|Variant3%]\n"
    "[#Variant1|Variant2|Variant3#]";

}  // namespace

// --- ColorBox -----------------------------------------------------------------

ColorBox::ColorBox(TColorValue defaultValue, QWidget* parent) : QComboBox(parent) {
  // Entry 0 holds the box's default, and Value falls back to it. Because findData returns the
  // first match, SetValue with the default value selects Default rather than a named entry of the
  // same value; for example, clWindow on the editor background box.
  Add("Default", defaultValue);
  const std::pair<const char*, TColorValue> named[] = {
      {"Black", 0x000000},        {"Maroon", 0x000080},      {"Green", 0x008000},
      {"Olive", 0x008080},        {"Navy", 0x800000},        {"Purple", 0x800080},
      {"Teal", 0x808000},         {"Gray", 0x808080},        {"Silver", 0xC0C0C0},
      {"Red", 0x0000FF},          {"Lime", 0x00FF00},        {"Yellow", 0x00FFFF},
      {"Blue", 0xFF0000},         {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},
      {"White", 0xFFFFFF},        {"Window", clWindow},      {"Window text", clWindowText},
      {"Button face", clBtnFace}, {"Highlight", clHighlight}};
  for (const auto& [name, value] : named) Add(name, value);
  // The chooser entry carries no data, which Add and Value use to tell it apart from colours.
  addItem("Custom...");
  connect(this, &QComboBox::activated, this, [this](int index) {
    // The last entry asks for a colour through the dialog's UserDialogs once SetAsk has supplied
    // one, and otherwise through a local one on this window. A cancelled or invalid choice returns
    // to the previous entry without emitting valueChanged.
    if (index == count() - 1) {
      UserDialogs own(window());
      const std::optional<QColor> asked =
          (ask_ ? *ask_ : own).Color("CustomColor", ToQColor(Value()));
      const QColor chosen = asked.value_or(QColor());
      if (!chosen.isValid()) {
        setCurrentIndex(previous_);
        return;
      }
      SetValue(FromQColor(chosen));
    }
    // previous_ records the selection, so a later cancelled custom choice can return to it.
    previous_ = currentIndex();
    Q_EMIT valueChanged();
  });
}

// Returns the inserted index. With Default, 20 named colours and the chooser, count is 22, so a
// new entry goes to 21 and the chooser moves to 22.
int ColorBox::Add(const QString& name, TColorValue value) {
  // The chooser entry is the last one and the only one without a colour; its
  // text may be translated.
  const int at = count() > 0 && !itemData(count() - 1).isValid() ? count() - 1 : count();
  insertItem(at, Swatch(ToQColor(value)), name, QVariant::fromValue<qlonglong>(value));
  return at;
}

TColorValue ColorBox::Value() const {
  const QVariant value = currentData();
  // The chooser entry, or no selection, has no data, so item 0's value is returned.
  return static_cast<TColorValue>(value.isValid() ? value.toLongLong() : itemData(0).toLongLong());
}

void ColorBox::SetValue(TColorValue value) {
  int at = findData(QVariant::fromValue<qlonglong>(value));
  // A value not in the list is added as a custom entry named after its low 24 bits in six hex
  // digits; for example, 0x123 gives "Custom #000123". Later SetValue calls with the same value
  // find that entry.
  if (at < 0) at = Add(QString("Custom #%1").arg(value & 0xFFFFFF, 6, 16, QChar('0')), value);
  setCurrentIndex(at);
  previous_ = at;
}

// --- PreferencesDialog --------------------------------------------------------

PreferencesDialog::PreferencesDialog(const TEditorPreferences& prefs, UserDialogs& ask,
                                     QWidget* parent)
    : QDialog(parent), prefs_(prefs), scheme_(prefs.ColorScheme) {
  setObjectName("dlgProperties");
  setWindowTitle("Editor properties");
  setProperty("helpContext", 50);
  auto* layout = new QVBoxLayout(this);
  pcProp_ = new QTabWidget(this);
  pcProp_->setObjectName("pcProp");
  pcProp_->addTab(BuildEditorPage(), "Editor");
  pcProp_->addTab(BuildDisplayPage(), "Display");
  pcProp_->addTab(BuildColorPage(), "Color scheme");
  pcProp_->addTab(BuildFilesPage(), "Files");
  pcProp_->addTab(BuildAdditionalPage(), "Additional");
  layout->addWidget(pcProp_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setObjectName("CancelBtn");
  // With Cancel as the default button, Enter rejects the dialog unless another button takes it.
  cancel->setDefault(true);
  cancel->setFocus();
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(540, 480);
  // This runs after every page exists, because selecting the first scheme item can fire
  // ShowSchemeItem, which reads the editor colour box and the attribute list, and UpdateSample
  // reads every widget through Result.
  lbAttri_->setCurrentRow(0);
  UpdateSample();
  // This is done once all pages exist, so findChildren reaches every colour box, including those
  // inside group boxes.
  for (ColorBox* box : findChildren<ColorBox*>()) box->SetAsk(&ask);
  // Called last, once every caption has been set.
  TranslateNewWindow(this);
}

// Makes a named check box on the page in the given state; each caller decides whether checks_
// tracks it.
QCheckBox* PreferencesDialog::Check(QWidget* page, const char* name, const char* caption, bool on) {
  auto* box = new QCheckBox(caption, page);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

QWidget* PreferencesDialog::BuildEditorPage() {
  auto* page = new QWidget;
  page->setObjectName("tsGeneral");
  auto* grid = new QGridLayout(page);
  struct Row {
    const char* name;
    const char* caption;
    bool TEditorPreferences::*field;
  };
  const Row rows[] = {
      {"chkAutoIdent", "&Auto indent mode", &TEditorPreferences::AutoIndent},
      {"chkSmartTab", "S&mart tab", &TEditorPreferences::SmartTab},
      {"chkShowLineNum", "Show &line numbers", &TEditorPreferences::ShowLineNumbers},
      {"chkBackspaceUnident", "Backspace &unindents", &TEditorPreferences::BackspaceUnindents},
      {"chkUseTabChar", "Use tab cha&racter", &TEditorPreferences::UseTabChar},
      {"chkGroupUndo", "&Group undo", &TEditorPreferences::GroupUndo},
      {"chkCursorEOF", "Cursor beyond &EOF", &TEditorPreferences::CursorBeyondEof},
      {"chkCursorEOL", "&Cursor beyond EOL", &TEditorPreferences::CursorBeyondEol},
      {"chkTrimSpaces", "&Trim trailing spaces", &TEditorPreferences::TrimTrailingSpaces},
      {"chkUndoAfterSave", "Undo after sa&ve", &TEditorPreferences::UndoAfterSave},
      {"chkRightMove", "Right m&ouse moves cursor", &TEditorPreferences::RightMouseMovesCursor},
      {"chkFindTextAtCur", "Find te&xt at cursor", &TEditorPreferences::FindTextAtCursor},
      {"chkUseHighlight", "Use s&yntax highlight", &TEditorPreferences::UseHighlighting},
      {"chkDisableDrag", "D&isable dragging", &TEditorPreferences::DisableDragging},
      {"chkShowScrollHint", "S&how scroll hint", &TEditorPreferences::ShowScrollHint},
  };
  // The 15 options fill column 0, rows 0-7, and column 1, rows 0-6 (i % 8, i / 8). The tab stops
  // and undo limit form then takes row 8 across both columns.
  int i = 0;
  for (const Row& row : rows) {
    QCheckBox* box = Check(page, row.name, row.caption, prefs_.*row.field);
    // Result writes each box's state back through the same member pointer.
    checks_.emplace_back(box, row.field);
    grid->addWidget(box, i % 8, i / 8);
    ++i;
  }
  // Kept and stored, not shown (the line end is fixed; bracket marks are
  // switched through the settings store).
  QCheckBox* brackets = Check(page, "chkSearchBr", "Highlight brackets", prefs_.HighlightBrackets);
  brackets->hide();
  checks_.emplace_back(brackets, &TEditorPreferences::HighlightBrackets);
  // Hidden like the bracket box, but still read by Result. A stored EolSymbol outside 0..2 is
  // shown, and returned, as 0.
  cbEOLSymbol_ = new QComboBox(page);
  cbEOLSymbol_->setObjectName("cbEOLSymbol");
  cbEOLSymbol_->addItems({"DOS style (CRLF)", "Unix style (LF)", "Mac style (CR)"});
  cbEOLSymbol_->setCurrentIndex(prefs_.EolSymbol >= 0 && prefs_.EolSymbol <= 2 ? prefs_.EolSymbol
                                                                               : 0);
  cbEOLSymbol_->hide();

  auto* form = new QFormLayout;
  edtTabStops_ = new QSpinBox(page);
  edtTabStops_->setObjectName("edtTabStops");
  // QSpinBox clamps out-of-range values, so a stored TabStops of 0 is shown and returned as 1; the
  // undo limit, gutter width and margin spin boxes clamp the same way.
  edtTabStops_->setRange(1, 10);
  edtTabStops_->setValue(prefs_.TabStops);
  edtUndoLimit_ = new QSpinBox(page);
  edtUndoLimit_->setObjectName("edtUndoLimit");
  edtUndoLimit_->setRange(1, 10000);
  edtUndoLimit_->setValue(prefs_.UndoLimit);
  form->addRow("Tab stops:", edtTabStops_);
  form->addRow("Undo limit:", edtUndoLimit_);
  grid->addLayout(form, 8, 0, 1, 2);
  grid->setRowStretch(9, 1);
  return page;
}

QWidget* PreferencesDialog::BuildDisplayPage() {
  auto* page = new QWidget;
  page->setObjectName("tsDisplay");
  auto* layout = new QVBoxLayout(page);
  auto* font = new QGroupBox("Editor font", page);
  auto* fontForm = new QFormLayout(font);
  cbEditorFont_ = new QFontComboBox(font);
  cbEditorFont_->setObjectName("cbEditorFont");
  cbEditorFont_->setFontFilters(QFontComboBox::MonospacedFonts);
  MarkUntranslated(cbEditorFont_);  // font names are never translated
  cbEditorFont_->setCurrentFont(QFont(ToQt(prefs_.FontName)));
  cbEditorFont_->setEditText(ToQt(prefs_.FontName));
  edtFontSize_ = new QComboBox(font);
  edtFontSize_->setObjectName("edtFontSize");
  edtFontSize_->setEditable(true);
  edtFontSize_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& size : FontSizeItems()) edtFontSize_->addItem(ToQt(size));
  // The index is set first and the stored text after it, so a typed size that is not in the list
  // still shows as stored.
  edtFontSize_->setCurrentIndex(prefs_.FontSizeIndex);
  edtFontSize_->setEditText(ToQt(prefs_.FontSizeText));
  // The filter sits on the editable line, so eventFilter sees its key presses.
  edtFontSize_->lineEdit()->installEventFilter(this);
  cbEditorColor_ = new ColorBox(clWindow, font);
  cbEditorColor_->setObjectName("cbEditorColor");
  cbEditorColor_->SetValue(prefs_.EditorColor);
  fontForm->addRow("&Font:", cbEditorFont_);
  fontForm->addRow("Size:", edtFontSize_);
  fontForm->addRow("&Background:", cbEditorColor_);
  lblSample_ = new QLabel("AaBbCcDd", font);
  lblSample_->setObjectName("lblSample");
  lblSample_->setAlignment(Qt::AlignCenter);
  lblSample_->setAutoFillBackground(true);
  lblSample_->setMinimumHeight(40);
  fontForm->addRow(lblSample_);
  layout->addWidget(font);

  auto* row = new QHBoxLayout;
  auto* gutter = new QGroupBox("Gutter", page);
  auto* gutterForm = new QFormLayout(gutter);
  chbGutter_ = Check(gutter, "chbGutter", "Visible", prefs_.GutterVisible);
  edtGutterWidth_ = new QSpinBox(gutter);
  edtGutterWidth_->setObjectName("edtGutterWidth");
  edtGutterWidth_->setRange(1, 256);
  edtGutterWidth_->setValue(prefs_.GutterWidth);
  cbGutterColor_ = new ColorBox(clBtnFace, gutter);
  cbGutterColor_->setObjectName("cbGutterColor");
  cbGutterColor_->SetValue(prefs_.GutterColor);
  gutterForm->addRow(chbGutter_);
  gutterForm->addRow("Width/Color:", edtGutterWidth_);
  gutterForm->addRow("", cbGutterColor_);
  auto* margin = new QGroupBox("Right margin", page);
  auto* marginForm = new QFormLayout(margin);
  chbMargin_ = Check(margin, "chbMargin", "Visible", prefs_.MarginVisible);
  edtMarginPos_ = new QSpinBox(margin);
  edtMarginPos_->setObjectName("edtMarginPos");
  edtMarginPos_->setRange(0, 256);
  edtMarginPos_->setValue(prefs_.MarginPosition);
  cbMarginColor_ = new ColorBox(clBtnFace, margin);
  cbMarginColor_->setObjectName("cbMarginColor");
  cbMarginColor_->SetValue(prefs_.MarginColor);
  marginForm->addRow(chbMargin_);
  marginForm->addRow("Position/Color:", edtMarginPos_);
  marginForm->addRow("", cbMarginColor_);
  row->addWidget(gutter);
  row->addWidget(margin);
  layout->addLayout(row);
  layout->addStretch(1);

  connect(cbEditorFont_, &QFontComboBox::currentFontChanged, this,
          &PreferencesDialog::UpdateSample);
  connect(edtFontSize_, &QComboBox::currentTextChanged, this, &PreferencesDialog::UpdateSample);
  // ShowSchemeItem reads the current item with the editor colour, so the shown scheme item is
  // refreshed along with the sample.
  connect(cbEditorColor_, &ColorBox::valueChanged, this, [this] {
    UpdateSample();
    ShowSchemeItem();
  });
  return page;
}

QWidget* PreferencesDialog::BuildColorPage() {
  auto* page = new QWidget;
  page->setObjectName("tsColor");
  auto* grid = new QGridLayout(page);
  lbAttri_ = new QListWidget(page);
  lbAttri_->setObjectName("lbAttri");
  for (const std::string& name : SchemeItemNames()) lbAttri_->addItem(ToQt(name));
  lbAttri_->setMaximumWidth(150);
  chkAttr_ = new QListWidget(page);
  chkAttr_->setObjectName("chkAttr");
  // Item order gives the attribute bits: Bold 1, Italic 2, Underline 4 and Use editor background
  // color 8, since ShowSchemeItem and SchemeItemEdited map item i to bit 1 << i.
  for (const char* name : {"Bold", "Italic", "Underline", "Use editor background color"}) {
    auto* item = new QListWidgetItem(name, chkAttr_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  chkAttr_->setMaximumHeight(90);
  cbFGColor_ = new ColorBox(clWindowText, page);
  cbFGColor_->setObjectName("cbFGColor");
  cbBGColor_ = new ColorBox(clWindow, page);
  cbBGColor_->setObjectName("cbBGColor");
  auto* form = new QFormLayout;
  form->addRow("Foreground:", cbFGColor_);
  form->addRow("Background:", cbBGColor_);
  auto* apply = new QPushButton("Apply to scheme", page);
  apply->setObjectName("btnApplyBack");
  apply->setToolTip("Apply this background to all color scheme items");
  SynEditSamp_ = new QsciScintilla(page);
  SynEditSamp_->setObjectName("SynEditSamp");
  MarkUntranslated(SynEditSamp_);  // never translated
  SynEditSamp_->setUtf8(true);
  synHL_ = new TemplateLexer(SynEditSamp_);
  synHL_->setObjectName("synHL");
  SynEditSamp_->setLexer(synHL_);
  SynEditSamp_->setText(kSampleLines);
  SynEditSamp_->setReadOnly(true);
  // Margins 0 and 1 are given zero width, so the sample shows text only.
  SynEditSamp_->setMarginWidth(0, 0);
  SynEditSamp_->setMarginWidth(1, 0);
  // Gives the sample words the lexer treats as synonyms, one of them selected, so those scheme
  // items are previewed too.
  synHL_->SetSynonymWords({"hello", "buddy"});
  synHL_->SetSelectedSynonym("buddy");
  grid->addWidget(lbAttri_, 0, 0, 3, 1);
  grid->addLayout(form, 0, 1);
  grid->addWidget(chkAttr_, 1, 1);
  grid->addWidget(apply, 2, 1, Qt::AlignTop | Qt::AlignLeft);
  grid->addWidget(SynEditSamp_, 3, 0, 1, 2);
  grid->setRowStretch(3, 1);

  // Foreground and attribute edits write the item as shown; a background edit also clears the Use
  // editor background color check.
  connect(lbAttri_, &QListWidget::currentRowChanged, this, &PreferencesDialog::ShowSchemeItem);
  connect(cbFGColor_, &ColorBox::valueChanged, this, [this] { SchemeItemEdited(false); });
  connect(cbBGColor_, &ColorBox::valueChanged, this, [this] { SchemeItemEdited(true); });
  connect(chkAttr_, &QListWidget::itemChanged, this, [this] { SchemeItemEdited(false); });
  // Items with "Use editor background color" follow the editor colour
  // already; the button gives the editor colour to every other item's
  // background as well.
  connect(apply, &QPushButton::clicked, this, [this] {
    // Skips Selection and every item from SelectedSynonym on, in TSchemeItem order. Each other
    // item keeps its foreground, takes the editor colour as its background and gets attribute bit
    // 8, the Use editor background color check.
    for (int i = 0; i < kSchemeItemCount; ++i) {
      if (i == static_cast<int>(TSchemeItem::Selection) ||
          i >= static_cast<int>(TSchemeItem::SelectedSynonym))
        continue;
      const TSchemeStyle s = ReadSchemeItem(scheme_, i, cbEditorColor_->Value());
      WriteSchemeItem(scheme_, i, s.Foreground, cbEditorColor_->Value(), s.Attributes | 8);
    }
    ShowSchemeItem();
    UpdateSample();
  });
  return page;
}

QWidget* PreferencesDialog::BuildFilesPage() {
  auto* page = new QWidget;
  page->setObjectName("tsFiles");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Default projects folder (if empty then last path is used)", page));
  edtDefFolder_ = new QLineEdit(ToQt(prefs_.DefaultFolder), page);
  edtDefFolder_->setObjectName("edtDefFolder");
  layout->addWidget(edtDefFolder_);
  layout->addStretch(1);
  return page;
}

QWidget* PreferencesDialog::BuildAdditionalPage() {
  auto* page = new QWidget;
  page->setObjectName("TabSheet1");
  auto* layout = new QVBoxLayout(page);
  QCheckBox* lower = Check(page, "chkConvLC", "Convert synonyms to lowercase when adding to list",
                           prefs_.ConvertToLowercase);
  QCheckBox* notAll =
      Check(page, "chkNotAllSyn", "Do not use original word as synonym in generation",
            prefs_.NotOriginalAsSynonym);
  checks_.emplace_back(lower, &TEditorPreferences::ConvertToLowercase);
  checks_.emplace_back(notAll, &TEditorPreferences::NotOriginalAsSynonym);
  layout->addWidget(lower);
  layout->addWidget(notAll);
  layout->addStretch(1);
  return page;
}

void PreferencesDialog::ShowSchemeItem() {
  const int index = lbAttri_->currentRow();
  // currentRow is -1 when no scheme item is selected.
  if (index < 0) return;
  const TSchemeStyle s = ReadSchemeItem(scheme_, index, cbEditorColor_->Value());
  // guard_ stops the itemChanged signals raised by setCheckState from reaching SchemeItemEdited
  // and writing back a half-shown item.
  guard_ = true;
  cbFGColor_->SetValue(s.Foreground);
  cbBGColor_->SetValue(s.Background);
  for (int bit = 0; bit < 4; ++bit)
    chkAttr_->item(bit)->setCheckState(s.Attributes & (1 << bit) ? Qt::Checked : Qt::Unchecked);
  guard_ = false;
}

void PreferencesDialog::SchemeItemEdited(bool backgroundChanged) {
  const int index = lbAttri_->currentRow();
  if (guard_ || index < 0) return;
  if (backgroundChanged) {
    guard_ = true;
    // A background picked by hand clears Use editor background color, so the picked colour is
    // kept; guard_ keeps this uncheck from re-entering SchemeItemEdited.
    chkAttr_->item(3)->setCheckState(Qt::Unchecked);
    guard_ = false;
  }
  // For example, Bold and Underline checked give bits 1 | 4 = 5.
  int bits = 0;
  for (int bit = 0; bit < 4; ++bit)
    if (chkAttr_->item(bit)->checkState() == Qt::Checked) bits |= 1 << bit;
  WriteSchemeItem(scheme_, index, cbFGColor_->Value(), cbBGColor_->Value(), bits);
  UpdateSample();
}

void PreferencesDialog::UpdateSample() {
  // Uses the dialog's current values rather than the stored ones, so the sample previews unsaved
  // changes.
  const TEditorPreferences now = Result();
  QFont font = cbEditorFont_->currentFont();
  // An empty size box leaves the font's own point size.
  if (!edtFontSize_->currentText().isEmpty()) font.setPointSize(now.FontSize());
  lblSample_->setFont(font);
  QPalette palette = lblSample_->palette();
  palette.setColor(QPalette::Window, ToQColor(now.EditorColor));
  lblSample_->setPalette(palette);
  ApplySchemeToEditor(*SynEditSamp_, *synHL_, now);
  SynEditSamp_->setFont(EditorFont(now));
}

bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only the digits reach the size box (every other character key, Backspace
  // included, is dropped); navigation keys still work.
  if (watched == edtFontSize_->lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (key->key() == Qt::Key_Backspace) return true;
    if (!text.isEmpty() && text[0].isPrint() && !(text[0] >= '0' && text[0] <= '9')) return true;
  }
  return QDialog::eventFilter(watched, event);
}

TEditorPreferences PreferencesDialog::Result() const {
  // Starts from the preferences passed in, so fields without a widget keep their values.
  TEditorPreferences out = prefs_;
  for (const auto& [box, field] : checks_) out.*field = box->isChecked();
  out.TabStops = edtTabStops_->value();
  out.UndoLimit = edtUndoLimit_->value();
  out.EolSymbol = cbEOLSymbol_->currentIndex();
  out.GutterVisible = chbGutter_->isChecked();
  out.GutterColor = cbGutterColor_->Value();
  out.GutterWidth = edtGutterWidth_->value();
  out.MarginVisible = chbMargin_->isChecked();
  out.MarginPosition = edtMarginPos_->value();
  out.MarginColor = cbMarginColor_->Value();
  // The combo's text, which may be the stored name set at construction rather than a listed font.
  out.FontName = FromQt(cbEditorFont_->currentText());
  out.EditorColor = cbEditorColor_->Value();
  // The list index as chosen, and the box's text beside it, so that a typed
  // size survives too.
  const QString sizeText = edtFontSize_->currentText();
  // findText gives -1 for a typed size missing from the list; for example, with 13 typed and not
  // listed, FontSizeIndex is -1 while FontSizeText still carries 13.
  const int listed = edtFontSize_->findText(sizeText, Qt::MatchExactly);
  out.FontSizeIndex = listed;
  out.FontSizeText = FromQt(sizeText);
  out.DefaultFolder = FromQt(edtDefFolder_->text());
  // The scheme copy, carrying every item edit and Apply to scheme change.
  out.ColorScheme = scheme_;
  return out;
}

}  // namespace vb::ui
