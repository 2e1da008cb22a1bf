#pragma once

#include <functional>

class QWidget;

namespace lumora {
class CLumoraDoc;
class DocumentSession;
class OutputSink;
}  // namespace lumora

namespace lumora::designer {
class CLumoraView;
}

namespace lumora::toolchain {

// The Objects command's dialog, editing code in the view's code editor.
std::function<void(QWidget*, CLumoraDoc&)> ObjectsDialogOpener(designer::CLumoraView& view);

// Every new application takes the driver objects of the Propeller library folder the user set,
// when all are there, and the Output pane says which drivers it carries.
void AttachLibraryDrivers(DocumentSession& session, OutputSink& output);

}  // namespace lumora::toolchain
