// A bare window around the designer view: the Home commands as a toolbar, a list to pick the
// form or bitmap shown (standing in for the object tree), the pointer position in the status bar.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include <utility>

#include "app/document_controller.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "model/user_messages.h"
#include "view/lumora_view.h"

namespace {

using namespace lumora;

// Shows each document message as a modal warning box with no parent window, so the message stays
// in front until it is dismissed.
class BoxMessages : public UserMessages {
  public:
    void ShowMessage(std::u16string_view text) override {
        QMessageBox::warning(nullptr, QStringLiteral("Lumora"),
                             QString::fromStdU16String(std::u16string(text)));
    }
};

// Each id is looked up in the view's command table and becomes one toolbar action with the paired
// caption, in this order.
const std::pair<int, const char*> kCaptions[] = {
    {180, "Button"},    {181, "Text"},        {182, "Bitmap"},         {183, "Option Button"},
    {184, "Group Box"}, {185, "Check Box"},   {186, "Number Edit"},    {57635, "Cut"},
    {190, "Add Form"},  {32786, "Forms 50%"}, {32791, "Handler Code"}, {57609, "Print Preview"},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CLumoraDoc doc;
    BoxMessages messages;
    doc.AttachMessages(&messages);
    StartNewApplication(doc);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumora view"));
    EditSession editing(doc);
    // The window is the view's parent and owns it, so the view is deleted with the window.
    auto* view = new designer::CLumoraView(doc, editing, &window);
    app::DocumentController controller(doc, editing);
    // These connections let the view ask the controller for refreshes, and let the controller
    // repaint the view or make it drop a replaced document.
    QObject::connect(view, &designer::CLumoraView::refreshRequested, &controller,
                     &app::DocumentController::Perform);
    QObject::connect(&controller, &app::DocumentController::viewRefreshRequested, view,
                     &designer::CLumoraView::Show);
    QObject::connect(&controller, &app::DocumentController::documentReplaced, view,
                     &designer::CLumoraView::ForgetDocument);
    window.setCentralWidget(view);
    auto* bar = window.addToolBar(QStringLiteral("Home"));
    auto* shown = new QComboBox(bar);
    std::vector<std::pair<QAction*, const designer::ViewCommand*>> actions;
    for (const auto& [id, caption] : kCaptions) {
        QAction* action = bar->addAction(QString::fromLatin1(caption));
        const designer::ViewCommand* command = view->FindCommand(id);
        // An action is checkable only when its command has a checked test; updateStates later asks
        // that test for the state.
        action->setCheckable(static_cast<bool>(command->checked));
        // The id is captured by value, so each action runs its own command.
        QObject::connect(action, &QAction::triggered, view, [view, id] { view->RunCommand(id); });
        actions.emplace_back(action, command);
    }
    bar->addWidget(shown);
    // Rebuilds the list with forms first, then bitmaps, each in document order; the blocker keeps
    // the combo's own change signals quiet while it is cleared and refilled.
    auto refreshList = [&] {
        const QSignalBlocker block(shown);
        shown->clear();
        for (const auto& form : doc.forms) {
            shown->addItem(QString::fromStdU16String(form->name));
        }
        for (const auto& bitmap : doc.bitmaps) {
            shown->addItem(QString::fromStdU16String(bitmap->name));
        }
    };
    // Every action gets its enabled state, but only checkable ones get a checked state.
    auto updateStates = [&] {
        for (const auto& [action, command] : actions) {
            action->setEnabled(command->enabled());
            if (command->checked) {
                action->setChecked(command->checked());
            }
        }
    };
    // A form needs a full Render, while a bitmap, which leaves currentForm null, needs only a
    // Repaint; the grid refill then also rebuilds this list.
    QObject::connect(shown, &QComboBox::textActivated, view, [&](const QString& name) {
        doc.SelectByName(name.toStdU16String());
        controller.Perform((doc.currentForm != nullptr ? Refresh::Render : Refresh::Repaint) |
                           Refresh::RefillGrid);
    });
    QObject::connect(view, &designer::CLumoraView::pointerTextChanged, window.statusBar(),
                     [&window](const QString& text) { window.statusBar()->showMessage(text); });
    // The list is rebuilt on each grid refill, so added or renamed forms and bitmaps show up in
    // it.
    QObject::connect(&controller, &app::DocumentController::gridRefillRequested, view, refreshList);
    QObject::connect(&controller, &app::DocumentController::commandStatesRequested, view,
                     updateStates);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    // This comes after every connection, so the first refresh reaches the view, the list and the
    // command states.
    controller.ShowNewDocument();
    window.resize(1100, 880);
    window.show();
    // The document, controller and window live on this stack for the whole loop, so the lambdas
    // that capture them by reference stay valid.
    return app.exec();
}
