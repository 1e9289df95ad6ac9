/*
 * Builds the synonyms dock, a word list drawn by SynonymWordDelegate beside a memo of the selected
 * word's synonyms, and ties it to the project's TSynonymList and the article editor. Memo typing,
 * the add and delete actions and the context menu go to the list, while the ListMemoView hooks
 * (SelectedRow, SelectRow, Refilled, ShowSelected) carry the list's state back into the widgets
 * and the editor's lexer. Caret moves in the editor look up the word under the caret and leave its
 * row in pendingRow_. The single-shot DelayedUpd timer then selects that row once the caret has
 * rested. The SetShowing guard around memo writes keeps the panel's own fills from being taken as
 * user edits.
 */
#include "ui/pages/synonyms_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <cctype>

#include "project/project.h"
#include "text/cp1251.h"
#include "text/strings.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/template_lexer.h"
#include "ui/pages/core_list_models.h"
#include "ui/platform/project_signals.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/translation_marks.h"
#include "ui/platform/ui_translator.h"
#include "ui/platform/user_dialogs.h"

namespace vb::ui {

// True only for a row inside the list whose item the list reports as a near match; the check goes
// through the item's StoreIndex, not the row number. An out-of-range row, such as -1 from an
// invalid index, is drawn plainly.
bool SynonymWordDelegate::IsNearMatch(int row) const {
  const TSynonymList& list = project_.Synonyms();
  if (row < 0 || static_cast<size_t>(row) >= list.Count()) return false;
  return list.IsNearMatch(list.Item(static_cast<size_t>(row)).StoreIndex);
}

void SynonymWordDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // Ordinary rows keep the view's default drawing.
  if (!IsNearMatch(index.row())) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem red = option;
  // The copy is filled first so it carries the row's text and decoration; only its text colours
  // are then changed, with light red on the highlight for a selected row.
  initStyleOption(&red, index);
  red.palette.setColor(QPalette::Text, Qt::red);
  red.palette.setColor(QPalette::HighlightedText, QColor(255, 200, 200));
  const QWidget* widget = option.widget;
  // Without a widget in the option, the application style draws the item.
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &red, painter, widget);
  // A mark at the right edge.
  const QRect r = option.rect;
  // Saving and restoring keeps this pen and brush from leaking into whatever the view paints next.
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::red);
  // A 6×6 dot, vertically centred, ending just inside the right edge: with r.right() 199 and a
  // centre y of 10, the dot spans x 191..196 and y 7..12.
  painter->drawEllipse(QRect(r.right() - 8, r.center().y() - 3, 6, 6));
  painter->restore();
}

SynonymsPanel::SynonymsPanel(TProject& project, ProjectSignals& projectSignals, TMsgArray& messages,
                             ArticleEditor& editor, ArticleAids& aids, Hooks hooks,
                             QMainWindow& docks)
    : ListMemoView(projectSignals, &ProjectSignals::synonymsChanged, &docks),
      project_(project),
      messages_(messages),
      docks_(docks),
      editor_(editor),
      aids_(aids),
      hooks_(std::move(hooks)) {
  // The list view is created in BuildArea, so the delegate can only be set after it.
  BuildArea();
  delegate_ = new SynonymWordDelegate(project, this);
  lbSynWords_->setItemDelegate(delegate_);
  delayedUpd_.setObjectName("DelayedUpd");
  delayedUpd_.setSingleShot(true);
  // Each caret move restarts the timer in CaretMoved, so the selection follows only after 300 ms
  // without movement.
  delayedUpd_.setInterval(300);
  connect(&delayedUpd_, &QTimer::timeout, this, &SynonymsPanel::DelayedSelect);
  // Lets eventFilter see mouse presses in the editor, so DelayedSelect can hold off while a button
  // is down.
  editor_.viewport()->installEventFilter(this);

  btnAddSyn_ = new QAction("Add synonym", this);
  btnAddSyn_->setObjectName("btnAddSyn");
  btnAddSyn_->setShortcut(QKeySequence("Ctrl+K"));
  mDel_ = new QAction("Delete", this);
  mDel_->setObjectName("mDel");
  // Shown in the menu; the list handles the key itself.
  mDel_->setShortcut(QKeySequence(QKeySequence::Delete));
  mDel_->setShortcutContext(Qt::WidgetShortcut);
  // The filter turns a plain Delete key on the list into Delete().
  lbSynWords_->installEventFilter(this);
  mDelAll_ = new QAction("Delete all", this);
  mDelAll_->setObjectName("mDelAll");
  connect(btnAddSyn_, &QAction::triggered, this, &SynonymsPanel::AddSynonym);
  connect(mDel_, &QAction::triggered, this, &SynonymsPanel::Delete);
  connect(mDelAll_, &QAction::triggered, this, &SynonymsPanel::DeleteAll);
  // Added to the window, Ctrl+K works anywhere in the main window, not only while the menu is
  // open.
  docks.window()->addAction(btnAddSyn_);
  // The word list follows the word at the caret once it rests.
  connect(&editor_, &QsciScintilla::cursorPositionChanged, this, &SynonymsPanel::CaretMoved);
}

void SynonymsPanel::FillOwnItems(QMenu& menu) {
  const TSynonymList& syn = project_.Synonyms();
  // The enabled states are read again each time the menu is filled, so they match the list at that
  // moment.
  mDel_->setEnabled(syn.CanDelete());
  mDelAll_->setEnabled(syn.CanDeleteAll());
  menu.setObjectName("popupSyn");
  menu.addAction(btnAddSyn_);
  menu.addSeparator();
  menu.addAction(mDel_);
  menu.addAction(mDelAll_);
}

namespace {

// A list under a short caption, in place of the list in the splitter.
void LabelSplitterPart(QSplitter& splitter, int index, const char* name, const char* caption) {
  QWidget* part = splitter.widget(index);
  auto* box = new QWidget;
  box->setObjectName(QString(name) + "Box");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* label = new QLabel(caption, box);
  label->setObjectName(name);
  label->setBuddy(part);
  // The part has to leave the splitter through replaceWidget before the layout takes it into the
  // box; reparenting it first would take it out of the splitter and shift the index.
  splitter.replaceWidget(index, box);
  layout->addWidget(label);
  layout->addWidget(part, 1);
}

}  // namespace

void SynonymsPanel::BuildArea() {
  dock_ = new QDockWidget("Synonyms", &docks_);
  dock_->setObjectName("tbSyn");
  dock_->setAllowedAreas(Qt::AllDockWidgetAreas);
  dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                     QDockWidget::DockWidgetClosable);
  splArt_ = new QSplitter(Qt::Horizontal);
  splArt_->setObjectName("splArt");
  lbSynWords_ = new QListView(splArt_);
  lbSynWords_->setObjectName("lbSynWords");
  MarkUntranslated(lbSynWords_);
  lbSynWords_->setProperty("helpContext", -1);
  lbSynWords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbSynWords_->setUniformItemSizes(true);
  model_ = new SynonymWordsModel(project_.Synonyms(), this);
  edtSynVars_ = new QPlainTextEdit(splArt_);
  edtSynVars_->setObjectName("edtSynVars");
  MarkUntranslated(edtSynVars_);
  edtSynVars_->setPlaceholderText("One synonym a line");
  splArt_->addWidget(lbSynWords_);
  splArt_->addWidget(edtSynVars_);
  // The memo takes any extra width or height; 193 and 383 pixels are only the starting split.
  splArt_->setStretchFactor(1, 1);
  splArt_->setSizes({193, 383});
  SetUp(lbSynWords_, model_, edtSynVars_);
  LabelSplitterPart(*splArt_, 0, "lblSynWords", "Words and phrases");
  LabelSplitterPart(*splArt_, 1, "lblSynVars", "Synonyms");
  dock_->setWidget(splArt_);
  docks_.addDockWidget(Qt::BottomDockWidgetArea, dock_);
  // The dock starts 120 pixels high under the editor.
  docks_.resizeDocks({dock_}, {120}, Qt::Vertical);
  connect(dock_, &QDockWidget::dockLocationChanged, this, &SynonymsPanel::DockMoved);
  // Docking a floating window again reorients the splitter for its new side; DockMoved ignores the
  // call while the dock still floats.
  connect(dock_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    if (!floating) DockMoved(docks_.dockWidgetArea(dock_));
  });

  connect(edtSynVars_, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText in ShowSelected also fires textChanged, and Showing() is true then, so only the
    // user's typing reaches the list.
    if (Showing()) return;
    EditingFields(true);
    // The memo's text is split into lines, and each line becomes one synonym of the selected word.
    project_.Synonyms().EditFromMemo(SplitLines(FromQt(edtSynVars_->toPlainText())));
    EditingFields(false);
  });
}

void SynonymsPanel::DockMoved(Qt::DockWidgetArea area) {
  if (dock_->isFloating()) return;
  // For example, docked on the left the splitter turns vertical and the word list stands above the
  // memo; docked at the bottom it lies beside the memo.
  const bool across = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
  splArt_->setOrientation(across ? Qt::Vertical : Qt::Horizontal);
}

int SynonymsPanel::SelectedRow() const { return project_.Synonyms().Selected(); }

void SynonymsPanel::SelectRow(int row) { project_.Synonyms().Select(row); }

void SynonymsPanel::Refilled() {
  // After every refill the lexer gets all the keyword texts, so the editor highlights each word
  // the list now holds.
  editor_.Lexer().SetSynonymWords(project_.Synonyms().KeywordTexts());
}

void SynonymsPanel::ShowSelected() {
  TSynonymList& synonyms = project_.Synonyms();
  synonyms.Show();
  SetShowing(true);
  QString text;
  for (size_t i = 0; i < synonyms.MemoLines().size(); ++i) {
    if (i) text += '\n';
    text += ToQt(synonyms.MemoLines()[i]);
  }
  // Rewriting only a changed text leaves the memo's caret and undo history alone when the
  // selection shows the same synonyms.
  if (edtSynVars_->toPlainText() != text) edtSynVars_->setPlainText(text);
  edtSynVars_->setEnabled(synonyms.MemoEnabled());
  SetShowing(false);
  const auto keyword = synonyms.SelectedKeyword();
  // With no selected word, the lexer gets an empty string.
  editor_.Lexer().SetSelectedSynonym(keyword ? *keyword : std::string());
  editor_.Lexer().Restyle();
}

void SynonymsPanel::AddSynonym() {
  TAddSynonymRequest request;
  // The request carries both the selection and the word at the caret; the list decides which of
  // them to add.
  request.SelectedText = FromQt(editor_.selectedText());
  const ArticleAids::Word w = aids_.WordAtCaret();
  if (!w.Empty()) {
    const std::string line = FromQt(editor_.text(w.line));
    // The word's bounds are byte offsets into the line's text.
    request.WordAtCaret =
        line.substr(static_cast<size_t>(w.from), static_cast<size_t>(w.to - w.from));
  }
  // Without a lowerCase hook, words are lower-cased.
  request.LowerCase = hooks_.lowerCase ? hooks_.lowerCase() : true;
  request.Prompt = FromQt(btnAddSyn_->text());
  // Without a dialog no AskWord is set, so the list cannot ask for a word.
  if (UserDialogs* ask = hooks_.ask) {
    request.AskWord = [ask](const std::string& prompt,
                            size_t maxLength) -> std::optional<std::string> {
      const std::optional<QString> word =
          ask->Text("SynonymWord", ToQt(prompt), static_cast<int>(maxLength));
      // A cancelled dialog reaches the list as nullopt.
      if (!word) return std::nullopt;
      return FromQt(*word);
    };
  }
  // A new word is told by the list's change; an existing one is only
  // selected, and the list shows that all the same.
  if (!project_.Synonyms().AddSynonym(request)) Refill();
}

void SynonymsPanel::Delete() { project_.Synonyms().DeleteSelected(); }

void SynonymsPanel::DeleteAll() { project_.Synonyms().DeleteAll(messages_); }

bool SynonymsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbSynWords_) {
    // The editor may be gone already while the list is destroyed.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only a plain Delete is taken and consumed; Shift+Delete and other combinations reach the
      // list unchanged.
      if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        Delete();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
  if (watched == editor_.viewport()) {
    // Presses and releases are only noted, never consumed, so the editor still gets them.
    if (event->type() == QEvent::MouseButtonPress)
      mouseHeld_ = true;
    else if (event->type() == QEvent::MouseButtonRelease)
      mouseHeld_ = false;
  }
  return QObject::eventFilter(watched, event);
}

namespace {

// Letters and digits of Windows-1251 text: ASCII ones, Cyrillic (0xC0 up,
// "Ё" and "ё"), and the apostrophe and hyphen inside a word.
bool WordByte(unsigned char c) {
  return std::isalnum(c) || c >= 0xC0 || c == 0xA8 || c == 0xB8 || c == '\'' || c == '-';
}

}  // namespace

std::string SynonymsPanel::WordAroundCaret(const std::string& line, int lineNo) const {
  // Scintilla positions are byte offsets in the document; counting characters from the line's
  // start gives an index into the Windows-1251 line, where one character is one byte.
  const long pos = editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const long start =
      editor_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<long>(lineNo));
  auto column = static_cast<size_t>(
      editor_.SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos));
  // A caret past the line's end gives no word.
  if (column > line.size()) return {};
  size_t from = column, to = column;
  while (from > 0 && WordByte(static_cast<unsigned char>(line[from - 1]))) --from;
  while (to < line.size() && WordByte(static_cast<unsigned char>(line[to]))) ++to;
  // Hyphens and apostrophes at the ends belong to no word.
  while (from < to && (line[from] == '-' || line[from] == '\'')) ++from;
  while (to > from && (line[to - 1] == '-' || line[to - 1] == '\'')) --to;
  // For example, in the line "-well-" with the caret at index 2, the scan widens to all six bytes,
  // and trimming the hyphens at both ends leaves "well".
  return line.substr(from, to - from);
}

void SynonymsPanel::CaretMoved() {
  const ArticleAids::Word w = aids_.WordAtCaret();
  if (w.Empty()) return;
  const std::string line = FromQt(editor_.text(w.line));
  // The word at the caret may be a whole run of text between punctuation marks, lower-cased here
  // to match the list's texts.
  const std::string word =
      AnsiLowerCase(line.substr(static_cast<size_t>(w.from), static_cast<size_t>(w.to - w.from)));
  const TSynonymList& syn = project_.Synonyms();
  auto lookUp = [&syn](const std::string& text) {
    // An exact match is taken first; failing that, the first item in list order that contains the
    // text, so "cat" can select "concatenate" when the list holds no "cat".
    int at = syn.IndexOfText(text);
    for (size_t i = 0; at < 0 && i < syn.Count(); ++i)
      if (syn.Item(i).Text.find(text) != std::string::npos)  // the texts are lower case already
        at = static_cast<int>(i);
    return at;
  };
  int found = lookUp(word);
  // In prose the run between punctuation marks is a whole clause: the
  // single word under the caret is looked up then.
  if (found < 0) {
    const std::string single = AnsiLowerCase(WordAroundCaret(line, w.line));
    if (!single.empty() && single != word) found = lookUp(single);
  }
  // A word that is not found, or is already selected, leaves pendingRow_ as it was and starts no
  // timer.
  if (found < 0 || found == syn.Selected()) return;
  pendingRow_ = found;
  // start() restarts a running timer, so steady typing keeps pushing the selection back.
  delayedUpd_.start();
}

void SynonymsPanel::DelayedSelect() {
  // Stopping matters when tests call this directly, so a pending timeout does not repeat the
  // selection.
  delayedUpd_.stop();
  // A held mouse button or Shift means the user is still selecting text in the editor.
  if (mouseHeld_ || (QApplication::keyboardModifiers() & Qt::ShiftModifier)) return;
  const int row = pendingRow_;
  // The list may have shrunk since CaretMoved stored the row.
  if (row < 0 || row >= Model().rowCount()) return;
  lbSynWords_->setCurrentIndex(model_->index(row));  // the list's own handler selects and shows it
  // Keeps the selected word visible in a long list.
  lbSynWords_->scrollTo(model_->index(row));
}

}  // namespace vb::ui
