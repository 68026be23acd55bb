#include "framework/whole_list_scope.h"

#include "framework/browse_manager.h"

namespace zev {

WholeListScope::WholeListScope(BrowseManager& browse) : browse_(browse) {
    if (browse_.fileLoaded) {
        return;
    }
    browse_.fileLoaded = true;
    switched_ = true;
    browse_.ReloadPage();
}

WholeListScope::~WholeListScope() {
    if (switched_) {
        browse_.fileLoaded = false;
    }
}

}  // namespace zev
