#include "designer/edit_session.h"

#include <utility>

namespace lumora {

namespace {
constexpr Refresh kEverything = Refresh::Render | Refresh::RefillGrid | Refresh::Commands;
}  // namespace

Refresh EditSession::Reset() {
    history_.Clear(doc_);
    return kEverything;
}

Refresh EditSession::Apply(std::u16string label, const std::function<Refresh()>& change,
                           bool mergeable) {
    history_.Begin(doc_);
    const Refresh refresh = change();
    history_.End(doc_, std::move(label), mergeable);
    return refresh | Refresh::Commands;
}

Refresh EditSession::End(std::u16string label, bool mergeable) {
    history_.End(doc_, std::move(label), mergeable);
    return Refresh::Commands;
}

Refresh EditSession::Undo() {
    return history_.Undo(doc_) ? kEverything : Refresh::None;
}

Refresh EditSession::Redo() {
    return history_.Redo(doc_) ? kEverything : Refresh::None;
}

}  // namespace lumora
