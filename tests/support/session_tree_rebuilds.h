#pragma once

#include <type_traits>

#include "designer/edit_session.h"
#include "model/document.h"

namespace lumora::testing {

// Runs changes as the designer does, each as one action of an edit session, and counts the
// Object View rebuilds the session asks for after them.
class SessionTreeRebuilds {
  public:
    explicit SessionTreeRebuilds(CLumoraDoc& doc) : session_(doc) {}

    template <typename Change>
    auto Run(Change change) {
        session_.Begin();
        if constexpr (std::is_void_v<decltype(change())>) {
            change();
            Count();
        } else {
            auto result = change();
            Count();
            return result;
        }
    }

    int rebuilds = 0;

  private:
    void Count() {
        if (Includes(session_.End(u"Edit"), Refresh::RebuildTree)) {
            ++rebuilds;
        }
    }

    EditSession session_;
};

}  // namespace lumora::testing
