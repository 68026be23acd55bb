#include "framework/whole_list_scope.h"

#include <utility>

#include "framework/browse_manager.h"

namespace zev {

WholeListScope::WholeListScope(BrowseManager& browse) : browse_(browse) {
    if (browse_.fileLoaded) {
        return;
    }
    browse_.fileLoaded = true;
    switched_ = true;
    // The part that reads the rows needs them now, whether the list is on the screen or not.
    const bool invisible = std::exchange(browse_.activeInvisible, true);
    browse_.ReloadPage();
    browse_.activeInvisible = invisible;
}

WholeListScope::~WholeListScope() {
    if (switched_) {
        browse_.fileLoaded = false;
    }
}

}  // namespace zev
