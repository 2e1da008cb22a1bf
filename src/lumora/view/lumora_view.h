#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "designer/bitmap_paint.h"
#include "designer/command_state.h"
#include "designer/ctrl_keys.h"
#include "designer/drag_edit.h"
#include "designer/edit_session.h"
#include "designer/view_input.h"
#include "screen/glyph_sheet.h"
#include "screen/screen_compositor.h"
#include "screen/tile_screen.h"
#include "view/home_dialogs.h"
#include "view/view_printing.h"

class QMenu;
class QPrinter;

namespace lumora {
class CLumoraDoc;
struct RomFont;
}  // namespace lumora

namespace lumora::designer {

class HandlerCodeEditor;

// One command the view handles, for the frame's command table: what it does, and its update
// rule (enabled, checked).
struct ViewCommand {
    int id = 0;
    std::function<void()> run;
    std::function<bool()> enabled;
    std::function<bool()> checked;  // empty: not a check command
};

// The designer's central area: the current form exactly as the Propeller draws it (or the
// current bitmap magnified for pixel editing), mouse and keyboard turned into core calls, and
// the Home and print commands. It owns the emulated screen memory; the document and its edit
// session are the application's.
class CLumoraView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    // The session is the application's, beside the document: every edit the view makes goes
    // through it.
    CLumoraView(CLumoraDoc& doc, EditSession& session, QWidget* parent = nullptr);
    ~CLumoraView() override;

    // For every new or opened document: no drag under way, the screen rendered afresh, the
    // view scrolled to its start.
    void ForgetDocument();

    // Hands what a core call asks of every pane to refreshRequested, then does the view's own
    // part of the response (focus, the code editor).
    void Perform(const ViewResponse& response);
    void Perform(Refresh refresh);
    // The view's share of a refresh performed for every pane: render or repaint.
    void Show(Refresh refresh);

    // The commands 180..186, 57634, 57635, 57637, 57642..57644, 190, 191, 192, 32782, 32786,
    // 32791, 32793 and 57606..57609.
    const std::vector<ViewCommand>& Commands() const { return commands_; }
    // Runs a command by id as the frame would (only when its rule enables it).
    bool RunCommand(int id);
    const ViewCommand* FindCommand(int id) const;

    void SetHandlerCodeEditor(HandlerCodeEditor* editor);  // null: the Spin code editor
    // The editor the view opens; other dialogs that edit Spin use the same one.
    HandlerCodeEditor& CodeEditor() const { return *editor_; }
    void SetHomeDialogs(HomeDialogs dialogs) { dialogs_ = std::move(dialogs); }
    void SetRomFont(const RomFont& font);

    // Brackets one user action for Undo: the document as it is at BeginEdit is what Undo goes
    // back to; EndEdit records a step only when the document changed.
    void BeginEdit() { session_.Begin(); }
    void EndEdit(std::u16string label, bool mergeable = false);
    const UndoHistory& History() const { return session_.History(); }

    bool ZoomHalf() const { return state_.zoomHalf; }
    // Screen pixels per bitmap pixel in the bitmap editing view: the view's size decides.
    int BitmapZoom() const;
    // A selection outline helps the user; screenshots compared with the chip's pixels hide it.
    void SetSelectionOutlineVisible(bool visible);
    // The "Edit" popup of the last right release; null before.
    QMenu* EditMenu() const { return editMenu_; }
    PrintPreviewWindow* PrintPreview() const { return preview_; }
    QPrinter& Printer();

    // What the view shows at content scale: the composed 1024 x 768 screen (the image borrows
    // the compositor's pixels until the next composition), or the bitmap editing view.
    QImage ContentImage();
    const TileScreen& Screen() const { return screen_; }

  signals:
    // A change, undo or redo made here, or a new selection: what every pane must do now. Also
    // Commands alone when only what a command's state depends on changed.
    void refreshRequested(lumora::Refresh refresh);
    void pointerTextChanged(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    std::vector<ViewCommand> BuildCommands();
    ViewStatus Status() const;
    ContentPoint ContentAt(const QPoint& client) const;
    void UpdateScrollRanges();
    void RenderIfNeeded();
    void DrawSelectionOutline(QPainter& painter, QPoint origin);
    void ShowEditMenu(const QPoint& globalPos);
    void OpenCodeEditor(const std::u16string& handler);
    TilePosition TileAt(const QPoint& client) const;
    std::function<void()> Recorded(int id, std::function<void()> action);
    void MoveInHistory(bool redo);
    void DragTo(const QPoint& client);
    // A bitmap stroke is one step for Undo, begun when it leaves the pressed pixel.
    void PaintTo(const QPoint& client);
    void FinishStroke();
    void FinishDrag();
    void CancelDrag();
    void ShowPointerShape(const QPoint& client);
    void CopyCommand();
    void PasteCommand();
    void SelectAllCommand();

    void AddBitmapCommand();
    void SettingsCommand();
    void ColorsCommand();
    void HandlerCodeCommand();
    void PrintCommand(bool askForPrinter);
    void PrintPreviewCommand();
    void PrintSetupCommand();

    CLumoraDoc& doc_;
    TileScreen screen_;
    std::unique_ptr<GlyphSheet> sheet_;
    ScreenCompositor compositor_;
    PixelBuffer bitmapView_;
    ViewState state_;
    LeftCtrlTracker ctrl_;
    bool screenStale_ = true;
    bool outlineVisible_ = true;
    HomeDialogs dialogs_;
    std::unique_ptr<HandlerCodeEditor> ownEditor_;
    HandlerCodeEditor* editor_ = nullptr;
    QMenu* editMenu_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPointer<PrintPreviewWindow> preview_;
    std::vector<ViewCommand> commands_;
    EditSession& session_;
    DragEdit drag_;
    BitmapStroke stroke_;
    QPoint pressPoint_;
    bool dragCancelled_ = false;  // the release that follows an Escape is no click
    bool clipboardHasComponent_ = false;
};

}  // namespace lumora::designer
