/*
 * CLumoraView is the scrolling designer view. It paints either the current form, rendered into
 * screen memory and composed with the glyph sheet, or the current bitmap, composed, zoomed and
 * overlaid with its tile grid. Mouse and key events are routed to the drag_ and stroke_ trackers
 * and to core handlers such as LeftButtonReleased and KeyReleased, and every change is bracketed
 * by BeginEdit and EndEdit so the session records it as one labelled step. The commands are built
 * once. Their enabled state is asked of ViewCommandState with a Status snapshot, and refreshes
 * leave the view through refreshRequested. The screenStale_ flag marks when screen memory must be
 * rendered again before it is used.
 */
#include "view/lumora_view.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>

#include "designer/command_ids.h"
#include "designer/command_state.h"
#include "designer/component_clipboard.h"
#include "designer/home_commands.h"
#include "designer/undo_labels.h"
#include "model/document.h"
#include "model/records.h"
#include "model/user_messages.h"
#include "properties/property_set.h"
#include "screen/form_renderer.h"
#include "screen/rom_font.h"
#include "toolchain/spin_code_editor.h"
#include "view/bitmap_view_painting.h"
#include "view/handler_code_editor.h"
#include "view/view_clipboard.h"
#include "view/view_printing.h"

namespace lumora::designer {

namespace {

// Fill of the whole viewport behind the content, and of the blank image shown before the document
// is ready.
const QColor kBackground(50, 180, 130);

// The document normally carries the frame's message box; a view without one stays silent.
class SilentMessages : public UserMessages {
  public:
    // Drops every message.
    void ShowMessage(std::u16string_view) override {}
};

// The QImage shares the buffer's pixels instead of copying them, so it is valid only while that
// buffer lives and stays unchanged. Each row is width * 4 bytes of 32-bit pixels.
QImage Borrow(const PixelBuffer& buffer) {
    return QImage(reinterpret_cast<const uchar*>(buffer.pixels.data()), buffer.width, buffer.height,
                  static_cast<qsizetype>(buffer.width) * 4, QImage::Format_RGB32);
}

// Keys that map to Other are passed on to the scroll area by the key handlers.
ViewKey ToViewKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return ViewKey::Left;
        case Qt::Key_Up:
            return ViewKey::Up;
        case Qt::Key_Right:
            return ViewKey::Right;
        case Qt::Key_Down:
            return ViewKey::Down;
        case Qt::Key_Delete:
            return ViewKey::Delete;
        default:
            return ViewKey::Other;
    }
}

}  // namespace

// The default editor fetches the document's message sink through a lambda, so it asks the document
// each time it needs one. editor_ starts pointing at that owned editor.
CLumoraView::CLumoraView(CLumoraDoc& doc, EditSession& session, QWidget* parent)
    : QAbstractScrollArea(parent),
      doc_(doc),
      screen_(doc.appColors),
      sheet_(std::make_unique<GlyphSheet>(BuiltInFont())),
      ownEditor_(std::make_unique<toolchain::SpinCodeEditor>([this] { return doc_.Messages(); })),
      editor_(ownEditor_.get()),
      session_(session) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // Every paint covers the whole viewport from the composed buffer: no erase in between.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The scroll arrows move one tile at a time.
    horizontalScrollBar()->setSingleStep(kTileSize);
    verticalScrollBar()->setSingleStep(kTileSize);

    editMenu_ = new QMenu(QStringLiteral("Edit"), this);
    // Each menu action carries its command id in its data; ShowEditMenu reads the id back to set
    // the action's enabled state.
    const struct {
        int id;
        const char* caption;
    } editItems[] = {{cmd::kEditCut, "Cu&t\tCtrl+X"},
                     {cmd::kEditCopy, "&Copy\tCtrl+C"},
                     {cmd::kEditPaste, "&Paste\tCtrl+V"}};
    for (const auto& item : editItems) {
        QAction* action = editMenu_->addAction(QString::fromLatin1(item.caption));
        action->setData(item.id);
        // RunCommand checks the enabled state again, so a stale menu item cannot run a disabled
        // command.
        connect(action, &QAction::triggered, this, [this, id = item.id] { RunCommand(id); });
    }
    // Asked once per change of the clipboard rather than at every update of the commands.
    clipboardHasComponent_ = ClipboardOffersComponent();
    // After a clipboard change the commands are asked to refresh, because Paste depends on the
    // cached flag.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasComponent_ = ClipboardOffersComponent();
        emit refreshRequested(Refresh::Commands);
    });
    // commands_ must exist before the edit menu is shown or any command is run; both look ids up
    // in it.
    commands_ = BuildCommands();
    UpdateScrollRanges();
}

CLumoraView::~CLumoraView() = default;

void CLumoraView::SetHandlerCodeEditor(HandlerCodeEditor* editor) {
    // A null editor falls back to the owned one, so editor_ is never null.
    editor_ = editor != nullptr ? editor : ownEditor_.get();
}

void CLumoraView::SetRomFont(const RomFont& font) {
    // The compositor's cached output was drawn with the old glyphs, so it is invalidated before
    // the repaint.
    sheet_ = std::make_unique<GlyphSheet>(font);
    compositor_.Invalidate();
    viewport()->update();
}

void CLumoraView::SetSelectionOutlineVisible(bool visible) {
    outlineVisible_ = visible;
    viewport()->update();
}

QPrinter& CLumoraView::Printer() {
    // The printer is created on first use and set to landscape once; later print, setup and
    // preview calls share it and any choices made on it.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageOrientation(QPageLayout::Landscape);
    }
    return *printer_;
}

void CLumoraView::ForgetDocument() {
    // Clears drag state, marks the screen for rendering again, drops the composed cache and
    // scrolls back to the origin, ready for the next document.
    drag_.Abandon();
    dragCancelled_ = false;
    screenStale_ = true;
    compositor_.Invalidate();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

// Only emits the request; the view re-renders and repaints in Show.
void CLumoraView::Perform(Refresh refresh) {
    emit refreshRequested(refresh);
}

void CLumoraView::Show(Refresh refresh) {
    // Only a refresh that includes Render re-renders; any other refresh just updates the scroll
    // ranges and repaints.
    if (Includes(refresh, Refresh::Render)) {
        screenStale_ = true;
        RenderIfNeeded();
    }
    // The extent follows whatever is shown now, so that nothing shown is out of reach.
    UpdateScrollRanges();
    viewport()->update();
}

// The refresh is requested before focus moves or the editor opens.
void CLumoraView::Perform(const ViewResponse& response) {
    emit refreshRequested(response.refresh);
    if (response.focusView) {
        setFocus(Qt::OtherFocusReason);
    }
    if (response.openCodeEditor) {
        OpenCodeEditor(response.handlerToShow);
    }
}

void CLumoraView::OpenCodeEditor(const std::u16string& handler) {
    // The whole custom code is opened at the handler's method; cancelling leaves the document
    // unchanged.
    std::optional<std::u16string> edited = editor_->Edit(this, doc_.customCode, handler);
    if (edited) {
        HandlerEditAccepted(doc_, std::move(*edited));
    }
}

void CLumoraView::RenderIfNeeded() {
    // Bitmaps are not rendered into screen memory, and an unchanged screen is not rendered twice.
    if (!screenStale_ || doc_.currentForm == nullptr) {
        return;
    }
    // Falls back to a sink that drops messages when the document carries none, so rendering always
    // has one.
    SilentMessages silent;
    UserMessages* messages = doc_.Messages();
    RenderForm(doc_, screen_, messages != nullptr ? *messages : silent);
    screenStale_ = false;
}

ContentPoint CLumoraView::ContentAt(const QPoint& client) const {
    // ToContent adds the scroll offsets to the client point.
    const ContentPoint point = ToContent(client.x(), client.y(), horizontalScrollBar()->value(),
                                         verticalScrollBar()->value());
    // The click rules see the bitmap at its least zoom, whatever the view shows.
    return doc_.currentForm == nullptr ? AtStandardZoom(point, BitmapZoom()) : point;
}

int CLumoraView::BitmapZoom() const {
    return BitmapViewZoom(doc_, viewport()->size());
}

void CLumoraView::UpdateScrollRanges() {
    // A range of at least zero means content smaller than the viewport does not scroll; content
    // 800 wide in a 600-wide viewport scrolls from 0 to 200.
    const ViewExtent extent = ZoomedContentExtent(doc_, BitmapZoom());
    const QSize page = viewport()->size();
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    horizontalScrollBar()->setRange(0, std::max(0, extent.width - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, extent.height - page.height()));
}

QImage CLumoraView::ContentImage() {
    if (!doc_.ready) {
        // Before the document is ready the view shows a screen-sized blank in the background
        // colour.
        QImage blank(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
        blank.fill(kBackground);
        return blank;
    }
    if (doc_.currentForm != nullptr) {
        RenderIfNeeded();
        // The returned image borrows the compositor's buffer, which holds the screen composed at
        // full or half size.
        return Borrow(compositor_.Compose(screen_, *sheet_, state_.zoomHalf));
    }
    // The screen memory may point into a bitmap deleted here: render again before its next use.
    screenStale_ = true;
    const ViewExtent extent = ContentExtent(doc_);
    if (doc_.currentBitmap == nullptr || extent.width == 0 || extent.height == 0) {
        // An empty image makes paintEvent show only the background.
        bitmapView_ = PixelBuffer{};
        return {};
    }
    // Kept in a member so that the borrowed image's pixels stay alive while the view paints them.
    bitmapView_ = ComposeBitmapView(*doc_.currentBitmap, doc_.appColors, screen_.palette,
                                    extent.width, extent.height);
    return Borrow(bitmapView_);
}

void CLumoraView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    // The full fill is needed because WA_OpaquePaintEvent skips the erase and the content may be
    // smaller than the viewport.
    painter.fillRect(viewport()->rect(), kBackground);
    const QImage content = ContentImage();
    if (content.isNull()) {
        return;
    }
    // The content is drawn shifted by the scroll position.
    const QPoint origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    if (doc_.currentForm == nullptr && doc_.currentBitmap != nullptr) {
        // The bitmap path draws the zoomed image and its grid; the selection outline is drawn only
        // over forms.
        painter.drawImage(origin, ZoomedBitmapImage(content, BitmapZoom()));
        DrawTileGrid(painter, origin, *doc_.currentBitmap, BitmapZoom());
        return;
    }
    painter.drawImage(origin, content);
    // The outline is drawn only for a ready document showing a form, and only when it has been
    // made visible.
    if (outlineVisible_ && doc_.ready && doc_.currentForm != nullptr) {
        DrawSelectionOutline(painter, origin);
    }
}

void CLumoraView::DrawSelectionOutline(QPainter& painter, QPoint origin) {
    const CLmForm& form = *doc_.currentForm;
    // Outlines the current component, or the whole form when no component is selected.
    const TileRect rect = doc_.currentComponent != nullptr
                              ? ScreenRect(form, *doc_.currentComponent)
                              : ScreenRect(form);
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // A tile is drawn half as large in the half-size view.
    const qint64 size = state_.zoomHalf ? kTileSize / 2 : kTileSize;
    // Bounded: positions from a file may lie anywhere.
    auto clamp = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, -4096, 4096)); };
    // With a tile size of 16, column 2 and width 3 give x from 32 to 79. Clamping each edge to
    // ±4096 keeps the values in int range.
    const QRect box(QPoint(clamp(rect.column * size), clamp(rect.row * size)),
                    QPoint(clamp((rect.column + rect.width) * size) - 1,
                           clamp((rect.row + rect.height) * size) - 1));
    painter.save();
    painter.translate(origin);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines one pixel beyond a rectangle's right and bottom edges.
    const QRect outline = box.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(outline);
    // Dashes drawn over the solid black line leave black in the gaps, so the outline stays visible
    // on light and dark pixels.
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(outline);
    painter.restore();
}

void CLumoraView::resizeEvent(QResizeEvent* event) {
    // The base class updates the viewport size first, and the scroll ranges use that new page
    // size.
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

TilePosition CLumoraView::TileAt(const QPoint& client) const {
    // The tile depends on the half-size setting as well as on the scroll position.
    return ScreenTileAt(ContentAt(client), state_.zoomHalf);
}

void CLumoraView::mousePressEvent(QMouseEvent* event) {
    // Selection happens on release; a press takes the keyboard focus and may begin a drag.
    setFocus(Qt::MouseFocusReason);
    // A further left press while one is still held is ignored. Both trackers get the press; the
    // first move decides whether it becomes a drag or a stroke.
    if (event->button() == Qt::LeftButton && !drag_.Pressed()) {
        pressPoint_ = event->position().toPoint();
        dragCancelled_ = false;
        drag_.Press(doc_, TileAt(pressPoint_));
        stroke_.Press(doc_, ContentAt(pressPoint_));
    }
    event->accept();
}

void CLumoraView::mouseReleaseEvent(QMouseEvent* event) {
    // The point is taken before the branches because both buttons use it.
    const ContentPoint point = ContentAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A started stroke wins over a started drag. A release that follows an Escape cancel is
        // swallowed, and only a plain press becomes a click.
        if (stroke_.Started()) {
            FinishStroke();
        } else if (drag_.Started()) {
            FinishDrag();
        } else if (std::exchange(dragCancelled_, false)) {
            state_.pendingDoubleClick = false;
        } else {
            // The press never became a drag or stroke: both trackers are ended before the click
            // runs as one edit labelled by ClickStepLabel.
            drag_.Finish(doc_);
            stroke_.Finish();
            BeginEdit();
            Perform(LeftButtonReleased(doc_, state_, point));
            EndEdit(ClickStepLabel(doc_));
        }
    } else if (event->button() == Qt::RightButton) {
        // The menu is shown after the response is performed, so its enabled states are read from
        // the selection the right click left behind.
        ViewResponse response = RightButtonReleased(doc_, state_, point);
        const bool menu = response.showEditMenu;
        Perform(response);
        if (menu) {
            ShowEditMenu(event->globalPosition().toPoint());
        }
    }
    event->accept();
}

void CLumoraView::ShowEditMenu(const QPoint& globalPos) {
    // Enabled states are read again at each showing rather than stored.
    for (QAction* action : editMenu_->actions()) {
        const ViewCommand* command = FindCommand(action->data().toInt());
        action->setEnabled(command != nullptr && command->enabled());
    }
    editMenu_->popup(globalPos);
}

void CLumoraView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only records the double click in state_; this handler changes nothing else.
        LeftButtonDoubleClicked(state_);
    }
    event->accept();
}

void CLumoraView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint client = event->position().toPoint();
    // Over a bitmap the status text is counted at the least zoom, so it names the same point at
    // any zoom.
    const QPoint shown = StatusPoint(doc_, client, BitmapZoom());
    emit pointerTextChanged(
        QString::fromStdU16String(PointerStatusText(doc_, shown.x(), shown.y())));
    // A move with the left button no longer down means the release happened elsewhere, so the
    // pending stroke or drag is ended here.
    if (stroke_.Pressed() && event->buttons().testFlag(Qt::LeftButton)) {
        PaintTo(client);
    } else if (stroke_.Pressed()) {
        FinishStroke();  // the release went elsewhere
    } else if (drag_.Pressed() && event->buttons().testFlag(Qt::LeftButton)) {
        DragTo(client);
    } else if (drag_.Started()) {
        FinishDrag();  // the release went elsewhere
    } else if (drag_.Pressed()) {
        // A press that never started a drag is simply dropped.
        drag_.Finish(doc_);
    }
    ShowPointerShape(client);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CLumoraView::DragTo(const QPoint& client) {
    // A click that trembles by a pixel or two stays a click.
    if (!drag_.Started() &&
        (client - pressPoint_).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    const bool starting = !drag_.Started();
    // The edit opens before MoveTo changes the document, so the first change is part of the step.
    if (starting) {
        BeginEdit();
    }
    const bool changed = drag_.MoveTo(doc_, TileAt(client));
    // MoveTo did not start a drag, so the empty edit is closed with no label.
    if (starting && !drag_.Started()) {
        EndEdit({});  // still on the press tile: nothing changed
        return;
    }
    if (changed) {
        // The screen is re-rendered and the property grid refilled only when the move changed
        // something.
        Perform(Refresh::Render | Refresh::RefillGrid);
    }
}

void CLumoraView::PaintTo(const QPoint& client) {
    const bool starting = !stroke_.Started();
    if (starting) {
        BeginEdit();
    }
    // Painting repaints only the viewport, since the bitmap view is composed afresh at each paint.
    const Refresh refresh = stroke_.MoveTo(doc_, ContentAt(client));
    if (starting && !stroke_.Started()) {
        EndEdit({});  // still on the pressed pixel: nothing changed
        return;
    }
    if (refresh != Refresh::None) {
        viewport()->update();
    }
}

void CLumoraView::FinishStroke() {
    const bool started = stroke_.Started();
    // Only a stroke that changed pixels closes an edit; a press that never moved opened none.
    stroke_.Finish();
    if (started) {
        EndEdit(ClickStepLabel(doc_));
    }
}

void CLumoraView::FinishDrag() {
    if (!drag_.Started()) {
        return;
    }
    // The label is read while the drag is still started.
    const std::u16string label = drag_.Label();
    drag_.Finish(doc_);
    // A finished drag cancels any pending double click.
    state_.pendingDoubleClick = false;
    EndEdit(label);
    Perform(Refresh::Render | Refresh::RefillGrid);
}

void CLumoraView::CancelDrag() {
    const bool started = drag_.Started();
    // The flag makes the coming mouse release be swallowed instead of acting as a click.
    drag_.Cancel(doc_);
    dragCancelled_ = true;
    if (started) {
        EndEdit({});
        Perform(Refresh::Render | Refresh::RefillGrid);
    }
}

void CLumoraView::ShowPointerShape(const QPoint& client) {
    // During a press the cursor shows the kind of drag under way; otherwise it shows what a drag
    // from the tile under the pointer would do.
    const DragKind kind = drag_.Pressed() ? drag_.Kind() : DragTargetAt(doc_, TileAt(client)).kind;
    switch (kind) {
        case DragKind::Move:
            viewport()->setCursor(Qt::SizeAllCursor);
            break;
        case DragKind::Resize:
            viewport()->setCursor(Qt::SizeFDiagCursor);
            break;
        case DragKind::None:
            viewport()->unsetCursor();
            break;
    }
}

void CLumoraView::keyPressEvent(QKeyEvent* event) {
    // Escape cancels only while a mouse press is held; otherwise it goes to the scroll area.
    if (event->key() == Qt::Key_Escape && drag_.Pressed()) {
        CancelDrag();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Control) {
        // ctrl_ tracks, from the native key codes, which Ctrl key is down; LeftCtrlDown reads that
        // on release.
        ctrl_.Pressed(ClassifyCtrlKey(event->nativeVirtualKey(), event->nativeScanCode()));
    }
    // Arrows and Delete act on release; they must not scroll the view on the way down.
    if (ToViewKey(event->key()) != ViewKey::Other || event->key() == Qt::Key_Control) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CLumoraView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Control) {
        ctrl_.Released(ClassifyCtrlKey(event->nativeVirtualKey(), event->nativeScanCode()));
        event->accept();
        return;
    }
    const ViewKey key = ToViewKey(event->key());
    // A held key repeats its press; the one release the key gets is the edit.
    if (key == ViewKey::Other || event->isAutoRepeat()) {
        QAbstractScrollArea::keyReleaseEvent(event);
        return;
    }
    if (drag_.Pressed()) {
        event->accept();  // the mouse has the item
        return;
    }
    // The modifier state is passed so that ctrl_ can check it against what it tracked.
    const bool leftCtrl = ctrl_.LeftCtrlDown(event->modifiers().testFlag(Qt::ControlModifier));
    // The item name is taken before KeyReleased, so a Delete step can still name what it removed.
    const std::u16string item(SelectedItemName(doc_));
    BeginEdit();
    Perform(KeyReleased(doc_, key, leftCtrl));
    if (key == ViewKey::Delete) {
        EndEdit(StepLabel(u"Delete", item));
    } else {
        // Nudges end as mergeable edits; Delete does not.
        EndEdit(NudgeStepLabel(item, leftCtrl), true);
    }
    event->accept();
}

void CLumoraView::focusOutEvent(QFocusEvent* event) {
    // Losing focus ends a drag in progress as finished, not as cancelled.
    FinishDrag();
    ctrl_.LeftCtrlDown(false);  // a Ctrl released elsewhere must not stay down here
    QAbstractScrollArea::focusOutEvent(event);
}

// --- Commands -------------------------------------------------------------------------------

std::function<void()> CLumoraView::Recorded(int id, std::function<void()> action) {
    // Each recorded command first ends any drag so it does not overlap the command's edit. It then
    // takes the selected item's name and runs the action inside one edit, labelled by
    // CommandStepLabel after the action ran.
    return [this, id, action = std::move(action)] {
        FinishDrag();
        const std::u16string item(SelectedItemName(doc_));
        BeginEdit();
        action();
        EndEdit(CommandStepLabel(id, item, doc_));
    };
}

std::vector<ViewCommand> CLumoraView::BuildCommands() {
    std::vector<std::pair<int, std::function<void()>>> runs;
    // Every id from kAddButton through kAddNumberEdit becomes an add-component command, so those
    // ids must be consecutive.
    for (int id = cmd::kAddButton; id <= cmd::kAddNumberEdit; ++id) {
        runs.emplace_back(id, Recorded(id, [this, id] { Perform(AddComponentCommand(doc_, id)); }));
    }
    runs.emplace_back(cmd::kEditCut, Recorded(cmd::kEditCut, [this] {
                          CopyCommand();
                          Perform(CutCommand(doc_));
                      }));
    // Copy, Select All, Undo, Redo, half size and printing run unrecorded; Undo and Redo move
    // through the history themselves.
    runs.emplace_back(cmd::kEditCopy, [this] { CopyCommand(); });
    runs.emplace_back(cmd::kEditPaste, Recorded(cmd::kEditPaste, [this] { PasteCommand(); }));
    runs.emplace_back(cmd::kEditSelectAll, [this] { SelectAllCommand(); });
    runs.emplace_back(cmd::kEditUndo, [this] { MoveInHistory(false); });
    runs.emplace_back(cmd::kEditRedo, [this] { MoveInHistory(true); });
    runs.emplace_back(cmd::kAddForm,
                      Recorded(cmd::kAddForm, [this] { Perform(AddFormCommand(doc_)); }));
    runs.emplace_back(cmd::kAddBitmap, Recorded(cmd::kAddBitmap, [this] { AddBitmapCommand(); }));
    runs.emplace_back(
        cmd::kImportImage, Recorded(cmd::kImportImage, [this] {
            std::optional<ImageImport> chosen = dialogs_.importImage(this, doc_);
            if (chosen) {
                Perform(
                    AddImportedBitmap(doc_, chosen->bitmap, chosen->name).value_or(Refresh::None));
            }
        }));
    runs.emplace_back(cmd::kSettings, Recorded(cmd::kSettings, [this] { SettingsCommand(); }));
    runs.emplace_back(cmd::kColors, Recorded(cmd::kColors, [this] { ColorsCommand(); }));
    runs.emplace_back(cmd::kViewFormsHalf, [this] { Perform(ToggleHalfSize(state_)); });
    runs.emplace_back(cmd::kHandlerCode,
                      Recorded(cmd::kHandlerCode, [this] { HandlerCodeCommand(); }));
    runs.emplace_back(cmd::kObjects,
                      Recorded(cmd::kObjects, [this] { dialogs_.objects(this, doc_); }));
    runs.emplace_back(cmd::kFilePrintSetup, [this] { PrintSetupCommand(); });
    runs.emplace_back(cmd::kFilePrint, [this] { PrintCommand(true); });
    runs.emplace_back(cmd::kFilePrintDirect, [this] { PrintCommand(false); });
    runs.emplace_back(cmd::kFilePrintPreview, [this] { PrintPreviewCommand(); });

    // The rules are the core's; the view only tells them what it knows beyond the document.
    std::vector<ViewCommand> commands;
    for (auto& [id, run] : runs) {
        // Enabled state is computed at each call from the document and a fresh Status, so it is
        // never cached. The fourth field, checked, is left empty.
        ViewCommand command{id,
                            std::move(run),
                            [this, id] { return ViewCommandState(id, doc_, Status())->enabled; },
                            {}};
        // Only half-size view and print preview have a checked state.
        if (id == cmd::kViewFormsHalf || id == cmd::kFilePrintPreview) {
            command.checked = [this, id] { return ViewCommandState(id, doc_, Status())->checked; };
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

ViewStatus CLumoraView::Status() const {
    ViewStatus status;
    status.zoomHalf = state_.zoomHalf;
    status.canUndo = session_.History().CanUndo();
    status.canRedo = session_.History().CanRedo();
    status.dragStarted = drag_.Started();
    status.clipboardHasComponent = clipboardHasComponent_;
    status.printPreviewOpen = !preview_.isNull();
    // A dialog that is not filled in reports false here, which keeps its command disabled.
    status.addBitmapDialog = static_cast<bool>(dialogs_.addBitmap);
    status.importImageDialog = static_cast<bool>(dialogs_.importImage);
    status.settingsDialog = static_cast<bool>(dialogs_.settings);
    status.colorsDialog = static_cast<bool>(dialogs_.colors);
    status.objectsDialog = static_cast<bool>(dialogs_.objects);
    return status;
}

// Linear search over the commands; an unknown id gives null.
const ViewCommand* CLumoraView::FindCommand(int id) const {
    for (const ViewCommand& command : commands_) {
        if (command.id == id) {
            return &command;
        }
    }
    return nullptr;
}

bool CLumoraView::RunCommand(int id) {
    const ViewCommand* command = FindCommand(id);
    // Unknown or disabled commands do nothing and report false.
    if (command == nullptr || !command->enabled()) {
        return false;
    }
    command->run();
    return true;
}

void CLumoraView::EndEdit(std::u16string label, bool mergeable) {
    // The session's End returns the refresh the finished edit needs, which is passed on.
    emit refreshRequested(session_.End(std::move(label), mergeable));
}

void CLumoraView::MoveInHistory(bool redo) {
    // Any drag's edit is closed before the history moves.
    FinishDrag();
    const Refresh refresh = redo ? session_.Redo() : session_.Undo();
    // Nothing to undo or redo: no refresh and no re-render.
    if (refresh == Refresh::None) {
        return;
    }
    // Colours, bitmaps and the form shown may all have changed.
    screenStale_ = true;
    compositor_.Invalidate();
    Perform(refresh);
}

void CLumoraView::CopyCommand() {
    // With nothing to copy the clipboard is left as it was.
    if (std::optional<ComponentClip> clip = CopySelection(doc_)) {
        PutOnClipboard(*clip);
    }
}

void CLumoraView::PasteCommand() {
    const std::optional<std::string> record = ComponentRecordOnClipboard();
    if (!record) {
        return;  // text or nothing: not ours to paste
    }
    const PasteOutcome outcome = PasteComponent(doc_, *record);
    ViewResponse response;
    response.refresh = outcome.refresh;
    // The view takes focus only when something was pasted.
    response.focusView = outcome.pasted;
    Perform(response);
}

void CLumoraView::SelectAllCommand() {
    // One form shows at a time and nothing is selected beyond it: the form is everything.
    doc_.currentComponent = nullptr;
    Perform(Refresh::RefillGrid);
}

void CLumoraView::AddBitmapCommand() {
    std::optional<AddBitmapCheck> check = dialogs_.addBitmap(this, doc_);
    if (check) {
        Perform(AddBitmapAfterOk(doc_, *check));
    }
}

void CLumoraView::SettingsCommand() {
    if (dialogs_.settings(this, doc_)) {
        Perform(AfterSettingsOrColors(doc_));
    }
}

void CLumoraView::ColorsCommand() {
    if (dialogs_.colors(this, doc_)) {
        // Colours change the composed pixels, so the compositor's cache is dropped; Settings does
        // not need this.
        compositor_.Invalidate();
        Perform(AfterSettingsOrColors(doc_));
    }
}

void CLumoraView::HandlerCodeCommand() {
    // With no handler name the editor opens at the top of the text.
    std::optional<std::u16string> edited = editor_->Edit(this, doc_.customCode, {});
    if (edited) {
        Perform(HandlerCodeAccepted(doc_, std::move(*edited)));
    }
}

void CLumoraView::PrintCommand(bool askForPrinter) {
    // While a preview is open, printing goes through it.
    if (preview_) {
        preview_->Print();
        return;
    }
    QPrinter& printer = Printer();
    if (askForPrinter) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    } else if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFileName().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Lumora"),
                             QStringLiteral("No printer is available."));
        return;
    }
    // copy() gives the printer its own pixels, since the content image only borrows the view's
    // buffers.
    PrintContent(printer, ContentImage().copy());
}

void CLumoraView::PrintPreviewCommand() {
    if (preview_) {
        // A second preview command closes the open window.
        preview_->close();
        return;
    }
    preview_ = new PrintPreviewWindow(Printer(), ContentImage().copy(), this);
    // Destroying the window makes the commands refresh, so the preview's checked state and Print
    // follow.
    connect(preview_, &QObject::destroyed, this,
            [this] { emit refreshRequested(Refresh::Commands); });
    preview_->show();
}

void CLumoraView::PrintSetupCommand() {
    QPageSetupDialog dialog(&Printer(), this);
    // The dialog's choices stay on the shared printer; its result is not needed.
    dialog.exec();
}

}  // namespace lumora::designer
