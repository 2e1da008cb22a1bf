/*
 * Drives the shown designer with seeded random commands, keys, mouse gestures in the view and
 * clicks in the Object View, looking for input that breaks the window or leaves a document that
 * does not save and reopen to the same bytes. Each step draws its kind and details from one
 * generator, while a 5 ms timer closes any popup or modal dialog that opens, using a second
 * generator to accept or cancel. Every 50 steps the window must still be visible and the document
 * must survive a save and open round trip. Each action is logged by step so a failing seed can be
 * replayed from the printed tail.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "../toolchain/build_fakes.h"
#include "frame_fixture.h"
#include "model/document_serialize.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "shell/ribbon_bar.h"
#include "view/lumora_view.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

// Commands the monkey may press: all but those that print, leave or start other programs.
std::vector<int> MonkeyCommands() {
    std::vector<int> ids{kFileNew,       kFileOpen,        kFileSave,          kFileSaveAs,
                         kFileClose,     kEditClear,       kEditCopy,          kEditCut,
                         kEditPaste,     kEditSelectAll,   kEditUndo,          kEditRedo,
                         kViewStatusBar, kViewCaptionBar,  kViewProperties,    kViewObjectTree,
                         kViewOutput,    kViewFormsHalf,   kAddForm,           kAddBitmap,
                         kSettings,      kColors,          kHandlerCode,       kObjects,
                         kImportImage,   kBuildApp,        kRunMode,           kToolchainSettings,
                         kAppAbout,      kTreeGroupByType, kTreeSortAlphabetic};
    // Both ranges are inclusive, adding every control-adding command and every look.
    for (int id = kAddButton; id <= kAddNumberEdit; ++id) {
        ids.push_back(id);
    }
    for (int id = kLookFirst; id <= kLookLast; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Returns fallback when the variable is unset, not a number, zero or negative: "abc", "0" and "-3"
// all give fallback, "200" gives 200.
long EnvNumber(const char* name, long fallback) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const long number = value.toLong(&ok);
    return ok && number > 0 ? number : fallback;
}

// Random but valid user input on the real window, from a seed. Every dialog that opens is
// cancelled or accepted at random; the log says what was done, so a failure can be replayed.
class MonkeyTest : public FrameTest {
  protected:
    MonkeyTest() {
        // The build tools' loader is replaced by a fake driven by script, so the build and run
        // commands the monkey may press work from script.
        app->BuildTools().propellent = std::make_shared<FakeLoader>(script);
        connect();
    }
    ~MonkeyTest() override {
        // The timer is stopped first so no tick reaches a window being torn down; the application
        // is reset here, before this class's own members such as script are destroyed.
        closer_.stop();
        app.reset();
    }
    void connect() {
        // Ticks also fire inside the nested event loop of a modal dialog or popup, which is how
        // each one a step opens gets closed so the step can return.
        closer_.setInterval(5);
        QObject::connect(&closer_, &QTimer::timeout, [this] { CloseWhatOpened(); });
        closer_.start();
    }

    designer::CLumoraView& view() {
        return *qobject_cast<designer::CLumoraView*>(frame().CentralView());
    }
    // Uniform over 0 to count - 1; count must be at least 1.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng_); }
    void Log(const std::string& what) {
        log_.push_back("step " + std::to_string(step_) + ": " + what);
        // Printed as it happens, so the trace survives even a crash that prevents the replay
        // message.
        if (qEnvironmentVariableIsSet("LUMORA_MONKEY_TRACE")) {
            std::fprintf(stderr, "%s\n", log_.back().c_str());
        }
    }
    std::string Replay() const {
        std::ostringstream out;
        out << "seed " << seed_ << ", step " << step_ << "; last actions:\n";
        // Only the last 40 entries are shown: with 130 logged, entries 90 to 129.
        const std::size_t from = log_.size() > 40 ? log_.size() - 40 : 0;
        for (std::size_t i = from; i < log_.size(); ++i) {
            out << "  " << log_[i] << "\n";
        }
        return out.str();
    }

    void CloseWhatOpened() {
        // One widget per tick: a popup is closed first, and any dialog waits for the next tick.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Drawn from dialogRng_, not rng_, because how many ticks find a dialog depends on
            // timing; keeping these draws apart leaves rng_'s sequence, and so the steps, fixed by
            // the seed.
            const bool accept = dialogRng_() % 2 == 0;
            Log(std::string(accept ? "accept " : "cancel ") + dialog->metaObject()->className());
            accept ? dialog->accept() : dialog->reject();
        }
    }

    // A saved design cut short or with bytes changed: what a damaged file looks like.
    std::filesystem::path DamagedDesign() {
        std::string bytes = SerializeDocument(doc());
        // Half the time the bytes are cut to a random, strictly shorter length, so 1000 bytes may
        // become 412. Otherwise 1 to 8 random positions get random values, which may equal what
        // was there.
        if (Pick(2) == 0 && !bytes.empty()) {
            bytes.resize(static_cast<std::size_t>(Pick(static_cast<int>(bytes.size()))));
        } else {
            for (int i = Pick(8) + 1; i > 0 && !bytes.empty(); --i) {
                bytes[static_cast<std::size_t>(Pick(static_cast<int>(bytes.size())))] =
                    static_cast<char>(Pick(256));
            }
        }
        const std::filesystem::path path = dir / "damaged.lmd";
        // Each call overwrites the same file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    void Command(int id) {
        // Answers are set before every command, whether it asks or not: the save reply is one of
        // the first three SaveAnswer values and saves go to saved.lmd, while an open gets
        // saved.lmd one time in three and otherwise a fresh damaged copy of the current design.
        dialogs.saveAnswer = static_cast<SaveAnswer>(Pick(3));
        dialogs.savePath = dir / "saved.lmd";
        dialogs.openPath = Pick(3) == 0 ? dir / "saved.lmd" : DamagedDesign();
        QAction* action = command(id);
        Log("command " + std::to_string(id));
        // The ribbon element is clicked when shown and enabled; otherwise the action is triggered
        // if enabled, and else the step does nothing beyond its log line.
        if (QWidget* element = frame().Ribbon().ElementFor(id);
            element != nullptr && element->isVisible() && element->isEnabled()) {
            QTest::mouseClick(element, Qt::LeftButton);
        } else if (action != nullptr && action->isEnabled()) {
            action->trigger();
        }
    }

    void Key() {
        static const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                       Qt::Key_Delete, Qt::Key_F5,    Qt::Key_Z,  Qt::Key_Y,
                                       Qt::Key_C,      Qt::Key_X,     Qt::Key_V,  Qt::Key_A,
                                       Qt::Key_Escape, Qt::Key_Tab};
        static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier,
                                                          Qt::ShiftModifier,
                                                          Qt::ControlModifier | Qt::ShiftModifier};
        const Qt::Key key = keys[Pick(std::size(keys))];
        const Qt::KeyboardModifiers modifier = modifiers[Pick(std::size(modifiers))];
        Log("key " + std::to_string(key) + " modifiers " + std::to_string(modifier.toInt()));
        // Half the time keys go to whatever has focus, otherwise to the view; the target is
        // focused first so the key reaches it as typed input.
        QWidget* target = QApplication::focusWidget() != nullptr && Pick(2) == 0
                              ? QApplication::focusWidget()
                              : static_cast<QWidget*>(&view());
        target->setFocus();
        QTest::keyClick(target, key, modifier);
    }

    QPoint ViewPoint() {
        const QSize size = view().size();
        // At least 1, so Pick never gets a zero count from a view of zero width or height.
        return {Pick(std::max(1, size.width())), Pick(std::max(1, size.height()))};
    }

    void Mouse() {
        const QPoint from = ViewPoint();
        switch (Pick(3)) {
            case 0:
                Log("click " + std::to_string(from.x()) + "," + std::to_string(from.y()));
                QTest::mouseClick(&view(), Qt::LeftButton, {}, from);
                break;
            case 1: {
                const QPoint to = ViewPoint();
                Log("drag " + std::to_string(from.x()) + "," + std::to_string(from.y()) + " to " +
                    std::to_string(to.x()) + "," + std::to_string(to.y()));
                QTest::mousePress(&view(), Qt::LeftButton, {}, from);
                // A move through the midpoint gives the drag motion between press and release.
                QTest::mouseMove(&view(), (from + to) / 2);
                QTest::mouseMove(&view(), to);
                QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
                break;
            }
            default:
                Log("double-click " + std::to_string(from.x()) + "," + std::to_string(from.y()));
                QTest::mouseDClick(&view(), Qt::LeftButton, {}, from);
                break;
        }
    }

    void TreeClick() {
        QTreeWidget* tree = frame().ObjectTree().Tree();
        std::vector<QTreeWidgetItem*> items;
        // The iterator visits every item, collapsed children included, not only those on screen.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            items.push_back(*it);
        }
        // Nothing is picked or logged when the tree is empty or hidden.
        if (items.empty() || !tree->isVisible()) {
            return;
        }
        QTreeWidgetItem* item =
            items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
        Log("tree click " + item->text(0).toStdString());
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        // One click in three is a double-click.
        if (Pick(3) == 0) {
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        }
    }

    void Step(const std::vector<int>& commands) {
        // Ten equal draws: 0 to 2 command, 3 to 5 key, 6 to 8 mouse, 9 tree click, so tree clicks
        // come a third as often as each other kind.
        switch (Pick(10)) {
            case 0:
            case 1:
            case 2:
                Command(
                    commands[static_cast<std::size_t>(Pick(static_cast<int>(commands.size())))]);
                break;
            case 3:
            case 4:
            case 5:
                Key();
                break;
            case 6:
            case 7:
            case 8:
                Mouse();
                break;
            default:
                TreeClick();
                break;
        }
        // Lets the events an action queued run before the next step, so each step acts on the
        // result of the last.
        QCoreApplication::processEvents();
    }

    // The document as it stands must save and reopen to the same bytes. A file holds the title
    // the document had when written, so a first save and open give it the file's name.
    void CheckRoundTrip() {
        const std::filesystem::path file = dir / "burst.lmd";
        ASSERT_TRUE(doc().OnSaveDocument(file)) << Replay();
        ASSERT_TRUE(app->Session().OpenPath(file)) << Replay();
        // This second save is the reference: its bytes are compared with the document serialised
        // after reopening them.
        ASSERT_TRUE(doc().OnSaveDocument(file)) << Replay();
        const std::string saved = ReadWholeFile(file);
        ASSERT_TRUE(app->Session().OpenPath(file)) << Replay();
        const std::string reopened = SerializeDocument(doc());
        const auto differs =
            std::mismatch(saved.begin(), saved.end(), reopened.begin(), reopened.end());
        ASSERT_TRUE(saved == reopened)
            << "saved " << saved.size() << " bytes, reopened " << reopened.size()
            << ", first difference at " << (differs.first - saved.begin()) << "\n"
            << Replay();
        // Emitted by hand so whatever listens to the frame's documentReplaced reacts to the reopen
        // before the monkey continues.
        emit frame().documentReplaced();
    }

    void Run(unsigned seed, long steps) {
        seed_ = seed;
        rng_.seed(seed);
        // The dialog generator gets a seed derived from, but unequal to, the step seed, so its
        // stream differs from rng_'s.
        dialogRng_.seed(seed ^ 0x5eedu);
        const std::vector<int> commands = MonkeyCommands();
        constexpr long kBurst = 50;
        for (step_ = 0; step_ < steps; ++step_) {
            Step(commands);
            // An ASSERT inside a helper only leaves that helper, so the run checks for a fatal
            // failure after each step and stops with the replay log.
            if (::testing::Test::HasFatalFailure()) {
                FAIL() << Replay();
            }
            // After every 50th step, counting from 0 after steps 49, 99 and so on, so 500 steps
            // give 10 checks.
            if ((step_ + 1) % kBurst == 0) {
                if (!frame().isVisible()) {
                    FAIL() << "window gone\n" << Replay();
                }
                CheckRoundTrip();
                // CheckRoundTrip already attached the replay to its failure, so the run just ends.
                if (::testing::Test::HasFatalFailure()) {
                    return;
                }
            }
        }
        EXPECT_FALSE(::testing::Test::HasFailure()) << Replay();
    }

    FakePropellentScript script;
    QTimer closer_;
    std::mt19937 rng_;
    std::mt19937 dialogRng_;
    std::vector<std::string> log_;
    unsigned seed_ = 0;
    long step_ = 0;
};

// LUMORA_MONKEY_SEED and LUMORA_MONKEY_STEPS replay one run or make a long one by hand.
TEST_F(MonkeyTest, RandomInputKeepsTheDesignerWholeAndItsDocumentSaveable) {
    // 500 steps unless LUMORA_MONKEY_STEPS gives a positive number.
    const long steps = EnvNumber("LUMORA_MONKEY_STEPS", 500);
    if (qEnvironmentVariableIsSet("LUMORA_MONKEY_SEED")) {
        // A set seed replays one run; a value that is not a positive number falls back to seed 1.
        Run(static_cast<unsigned>(EnvNumber("LUMORA_MONKEY_SEED", 1)), steps);
        return;
    }
    // Otherwise three fixed seeds run in turn on the same window and document, stopping at the
    // first that fails.
    for (const unsigned seed : {1u, 2u, 3u}) {
        Run(seed, steps);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace lumora::testing
