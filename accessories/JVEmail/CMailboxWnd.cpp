/*
 * Shows two grids in one frame, recipients when writing and messages when reading, and opens the
 * letter windows from them. Buttons and grid messages lead to OnCommand and OnGridActivate, while
 * SetMode decides what is visible and enabled. The grids are built on pointers to m_recipientTiles
 * and m_mailItems, so a list that is rebuilt gets a new grid, and LayOut must follow. Letter
 * windows report back through RefreshAfterSend and WM_DELETEMAIL, and until then m_readingIndex
 * has to keep naming the message being read.
 */
#include "CMailboxWnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <memory>

#include "CEMail.h"
#include "CImage.h"
#include "CImageButton.h"
#include "CMailGridWnd.h"
#include "CMailIconForGrid.h"
#include "CMailReadWnd.h"
#include "CMailWriteWnd.h"
#include "EmailMessages.h"
#include "GridMessages.h"
#include "MailButton.h"
#include "MailRecipients.h"
#include "MailStore.h"
#include "RecipientIcons.h"

namespace {

constexpr unsigned kBackgroundPicture = 2500;
constexpr unsigned kReadingPanelPicture = 2561;
constexpr unsigned kWritingPanelPicture = 2560;
constexpr QPoint kPanelCorner(194, 64);
// Both grids take this place, given in unscaled units. At scale 2 it starts at (340, 264) and
// measures 374 by 460.
constexpr QRect kGridRect(170, 132, 187, 230);
const QColor kGridBackground(59, 81, 132);

// MakeButtons creates the buttons from these rows and LayOut places them from the same rows. The
// id of a row is what OnCommand receives on a click.
const MailButtonSpec kButtons[] = {
    {CMailboxWnd::kReadMailId, "Read Mail", 2530, 2531, 2531, {46, 214}},
    {CMailboxWnd::kSendMailId, "Send Mail", 2220, 2221, 2221, {46, 162}},
    {CMailboxWnd::kUpId, "up Arrow", 2510, 2511, 2512, {364, 137}},
    {CMailboxWnd::kDownId, "Down Arrow", 2520, 2521, 2522, {364, 333}},
    {CMailboxWnd::kStopId, "Stop Button of EMail", 1200, 1201, 0, MailButtonSpec::kBottomLeft},
    {CMailboxWnd::kOkId, "OK", 2050, 2051, 2052, {252, 372}},
};

}  // namespace

CMailboxWnd::CMailboxWnd(CEMail* accessory, QString child, int scale)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_accessory(accessory),
      m_child(std::move(child)),
      m_scale(std::max(1, scale)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("EMail Main Window"));
  m_children = jv::mail::BuildKidFolderList();
  m_recipientNames = jv::mail::GetMailRecipients(m_children, jv::mail::kEMailId);
  jv::mail::BuildRecipientIcons(m_recipientNames, &m_recipientTiles, m_scale,
                                accessory->GetLogFont());
  if (!m_child.isEmpty()) ReloadMail();

  const int multiple =
      jv::mail::ReadAccessorySetting(m_child, jv::mail::kEMailSection, "MultipleSend", -1);
  // A missing setting reads as -1 and counts as off, like 0; other values allow several
  // recipients.
  m_multipleSend = multiple != -1 && multiple != 0;
  const jv::ResourceModule library = accessory->GetDLLHandle();
  m_background = MailPicture(kBackgroundPicture, library);
  m_readingPanel = MailPicture(kReadingPanelPicture, library);
  m_writingPanel = MailPicture(kWritingPanelPicture, library);
  // The reading panel gives the size for both modes, so the writing panel is drawn stretched or
  // shrunk to the same rectangle.
  m_panelRect = QRect(kPanelCorner * m_scale, m_readingPanel.size() * m_scale);
  // MakeRecipientGrid chooses its style from m_multipleSend, so the setting is read before this.
  // LayOut comes last because it uses the buttons, both grids and the background size.
  m_recipientGrid = MakeRecipientGrid();
  m_mailGrid = MakeMailGrid();
  MakeButtons();
  LayOut();
}

CMailboxWnd::~CMailboxWnd() {
  delete m_open.data();
  // The grids hold pointers to the two lists, so they are deleted before the items.
  delete m_recipientGrid;
  delete m_mailGrid;
  jv::mail::DeleteItems(&m_mailItems);
  jv::mail::DeleteItems(&m_recipientTiles);
}

// Gives null for an id without a button, and for every id until MakeButtons has run. The callers
// that skip the null check pass ids listed in kButtons.
CImageButton* CMailboxWnd::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

// Frees the old items, so pointers to them are invalid afterwards. Once a mail grid exists, the
// caller has to replace it, as RefreshAfterSend does.
void CMailboxWnd::ReloadMail() {
  jv::mail::DeleteItems(&m_mailItems);
  for (CMailIconForGrid* item :
       jv::mail::LoadMailItems(m_child, m_scale, m_accessory->GetLogFont())) {
    m_mailItems.append(item);
  }
}

CMailGridWnd* CMailboxWnd::MakeRecipientGrid() {
  const unsigned style = m_multipleSend ? 0u : unsigned(GS_SELECTONCLICK);
  auto grid = new CMailGridWnd(&m_recipientTiles, 2, 2, m_scale, m_accessory->GetLogFont(), style);
  if (m_multipleSend) grid->SetStyle(grid->GetStyle() | GS_MULTISELECT | GS_CLICKTOGGLES);
  grid->CreateGridWindow(QBrush(kGridBackground), this);
  return grid;
}

CMailGridWnd* CMailboxWnd::MakeMailGrid() {
  auto grid = new CMailGridWnd(&m_mailItems, 2, 2, m_scale, m_accessory->GetLogFont(), 0);
  grid->CreateGridWindow(QBrush(kGridBackground), this);
  return grid;
}

void CMailboxWnd::MakeButtons() {
  const jv::ResourceModule library = m_accessory->GetDLLHandle();
  for (const MailButtonSpec& spec : kButtons) {
    CImageButton* button = MakeMailButton(this, spec, library, m_scale);
    connect(button, &QAbstractButton::clicked, this, [this, id = spec.id] { OnCommand(id); });
    m_buttons[spec.id] = button;
  }
  Button(kOkId)->setVisible(m_multipleSend);
  Button(kOkId)->setEnabled(false);
}

void CMailboxWnd::LayOut() {
  const QSize size = m_background.size() * m_scale;
  resize(size);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->geometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }
  for (const MailButtonSpec& spec : kButtons) PlaceMailButton(Button(spec.id), spec, m_scale);
  const QRect gridRect(kGridRect.topLeft() * m_scale, kGridRect.size() * m_scale);
  for (CMailGridWnd* grid : {m_recipientGrid, m_mailGrid}) {
    grid->setGeometry(gridRect);
  }
  // Applying the current mode again gives newly made grids their visibility, input and paging, and
  // leaves the child in the mode he or she was in.
  SetMode(m_mode);
}

void CMailboxWnd::EnablePaging() {
  CMailGridWnd* grid = m_mode == kWritingMode ? m_recipientGrid : m_mailGrid;
  // The count is refreshed before the page questions, so that the arrows follow the grid's present
  // size and items.
  grid->UpdateVisibleCount();
  Button(kUpId)->setEnabled(grid->HasEarlierPage());
  Button(kDownId)->setEnabled(grid->HasLaterPage());
}

void CMailboxWnd::SetMode(int mode) {
  m_mode = mode;
  const bool writing = mode == kWritingMode;
  Button(kReadMailId)->setEnabled(writing);
  Button(kSendMailId)->setEnabled(!writing);
  m_recipientGrid->setVisible(writing);
  m_recipientGrid->EnableInput(writing);
  m_mailGrid->setVisible(!writing);
  m_mailGrid->EnableInput(!writing);
  EnablePaging();
  // Coming back to the writing mode, OK is enabled again only if the recipient grid still has an
  // anchor item.
  Button(kOkId)->setEnabled(writing && m_recipientGrid->GetAnchor() >= 0);
  Button(kOkId)->setVisible(writing && m_multipleSend);
  update(m_panelRect);
}

void CMailboxWnd::OnCommand(int id) {
  switch (id) {
    case kUpId:
    case kDownId: {
      CMailGridWnd* grid = m_mode == kWritingMode ? m_recipientGrid : m_mailGrid;
      if (id == kUpId) {
        grid->ScrollPrevious();
      } else {
        grid->ScrollNext();
      }
      EnablePaging();
      break;
    }
    case kSendMailId:
      SetMode(kWritingMode);
      break;
    case kReadMailId:
      SetMode(kReadingMode);
      break;
    case kStopId:
      close();
      break;
    case kOkId: {
      QStringList chosen;
      // Tiles and names share their indexes. Going through the names gives list order, not click
      // order: picking 2 and then 0 yields names 0 and 2. The selection is read here before it is
      // cleared below.
      for (int i = 0; i < m_recipientNames.size(); ++i) {
        if (m_recipientGrid->IsItemSelected(i)) chosen.append(m_recipientNames[i]);
      }
      if (!chosen.isEmpty()) OpenWriting(chosen);
      Button(kOkId)->setEnabled(false);
      m_recipientGrid->ClearSelection(false);
      break;
    }
    default:
      break;
  }
}

void CMailboxWnd::OnGridActivate(QWidget* grid, int index) {
  if (grid == m_recipientGrid && index >= 0 && index < m_recipientNames.size()) {
    OpenWriting({m_recipientNames[index]});
    Button(kOkId)->setEnabled(false);
    m_recipientGrid->ClearSelection(false);
  } else if (grid == m_mailGrid && index >= 0 && index < m_mailItems.size()) {
    OpenReading(index);
  }
}

void CMailboxWnd::OpenWriting(const QStringList& recipients) {
  // The mailbox is passed twice, once as the window to refresh after sending and once as the
  // owner. The false marks a new letter rather than a reply.
  auto window = new CMailWriteWnd(recipients, m_child, m_scale, m_accessory->GetLogFont(),
                                  m_accessory->GetDLLHandle(), false, this, this);
  m_open = window;
  setEnabled(false);
  window->show();
}

void CMailboxWnd::OpenReading(int index) {
  // The delete message carries no index, so DeleteMail relies on this one.
  m_readingIndex = index;
  auto window = new CMailReadWnd(m_child, m_scale, m_accessory->GetLogFont(),
                                 static_cast<CMailIconForGrid*>(m_mailItems[index]),
                                 m_accessory->GetDLLHandle(), this);
  m_open = window;
  setEnabled(false);
  window->show();
}

void CMailboxWnd::DeleteMail() {
  if (m_mailItems.isEmpty()) return;
  if (m_readingIndex >= 0 && m_readingIndex < m_mailItems.size()) {
    // Taking the item out of the list does not free it. The pointer keeps it alive for RecordOf
    // and frees it at the end of the block.
    std::unique_ptr<CMailIconForGrid> read(
        static_cast<CMailIconForGrid*>(m_mailItems.takeAt(m_readingIndex)));
    // The store and its count first: the recipient list below reads the count.
    jv::mail::RemoveMail(m_child, jv::mail::RecordOf(*read));
    m_mailGrid->UpdateVisibleCount();
    // Only a deleted last item that began the visible page needs a step back. With 5 messages and
    // item 4 first on the page, removing it leaves 4, so the index equals the size and the grid
    // would show an empty page. Index 0 has no earlier page.
    if (m_readingIndex != 0 && m_readingIndex == m_mailItems.size() &&
        m_readingIndex <= m_mailGrid->FirstVisibleItem()) {
      m_mailGrid->ScrollPrevious();
    }
    m_mailGrid->update();
    EnablePaging();
  }
  // Deleting can bring a full child back among the recipients. Both flags are false because the
  // message list is already up to date.
  RefreshAfterSend(false, false);
}

void CMailboxWnd::RefreshAfterSend(bool sentToSelf, bool reply) {
  bool replaced = false;
  if (sentToSelf) {
    ReloadMail();
    // Messages are listed newest first, so the new letter takes index 0 and the one being read
    // moves, for example, from 1 to 2. Without this, a later deletion would remove the wrong
    // message.
    if (reply) ++m_readingIndex;
    delete m_mailGrid;
    m_mailGrid = MakeMailGrid();
    replaced = true;
  }
  const QStringList names = jv::mail::GetMailRecipients(m_children, jv::mail::kEMailId);
  // An unchanged list keeps its grid, with its page and selection. Otherwise the grid is deleted
  // before the tiles it points to.
  if (names != m_recipientNames) {
    delete m_recipientGrid;
    jv::mail::DeleteItems(&m_recipientTiles);
    m_recipientNames = names;
    jv::mail::BuildRecipientIcons(m_recipientNames, &m_recipientTiles, m_scale,
                                  m_accessory->GetLogFont());
    m_recipientGrid = MakeRecipientGrid();
    replaced = true;
  }
  if (replaced) LayOut();
}

// The type is compared before each cast, and true ends the handling of the event. A double click
// on a grid acts as the OK button, and a selection change enables OK when its wParam is not zero.
bool CMailboxWnd::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == jv::MessageEvent::privateType(WM_GRIDACTIVATE)) {
    auto grid = static_cast<GridMessageEvent*>(event);
    if (grid->grid()) OnGridActivate(grid->grid(), int(grid->wParam()));
    return true;
  }
  if (type == jv::MessageEvent::privateType(WM_GRIDSELCHANGE)) {
    Button(kOkId)->setEnabled(static_cast<GridMessageEvent*>(event)->wParam() != 0);
    return true;
  }
  if (type == jv::MessageEvent::privateType(WM_GRIDDBLCLK)) {
    OnCommand(kOkId);
    return true;
  }
  if (type == jv::MessageEvent::privateType(WM_DELETEMAIL)) {
    DeleteMail();
    return true;
  }
  return QWidget::event(event);
}

void CMailboxWnd::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  painter.drawImage(rect(), m_background);
  const QImage& panel = m_mode == kWritingMode ? m_writingPanel : m_readingPanel;
  // The panel covers part of the background, so it is drawn second, and only if the area to
  // repaint touches it.
  if (area.intersects(m_panelRect) && !panel.isNull()) painter.drawImage(m_panelRect, panel);
}

void CMailboxWnd::keyPressEvent(QKeyEvent* event) {
  CImageButton* ok = Button(kOkId);
  // OK is visible only in the writing mode with several recipients allowed; keys then go to the
  // recipient grid, whichever way the window received them.
  if (ok && ok->isVisible()) {
    QCoreApplication::sendEvent(m_recipientGrid, event);
    return;
  }
  QWidget::keyPressEvent(event);
}

void CMailboxWnd::closeEvent(QCloseEvent* event) {
  // A window can receive more than one close event, but the accessory is told only once.
  if (!m_closed) {
    m_closed = true;
    m_recipientGrid->ClearSelection(false);
    m_accessory->MailboxClosed();
  }
  event->accept();
}
