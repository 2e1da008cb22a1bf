#pragma once

#include <memory>

namespace lumora {
class PropellentLoader;
}

namespace lumora::designer {
class HandlerCodeEditor;
}

namespace lumora::app {

// What the build reaches beyond the program: the Propellent library it loads, and the editor
// that "View or Edit Code" and an error line open (null: a plain one). The application owns
// them; tests put fakes in their place, and the build reads them at each use.
struct BuildToolSeams {
    std::shared_ptr<PropellentLoader> propellent;
    designer::HandlerCodeEditor* codeEditor = nullptr;
};

}  // namespace lumora::app
