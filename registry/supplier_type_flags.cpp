/*
 * Reads the six supplier kind flags from the calling thread's bindings, all under the shared
 * globals' lock, into one set.
 */
#include "registry/supplier_type_flags.h"

#include <mutex>
#include <string_view>

#include "dictionary/globals.h"
#include "runtime/core/bindings.h"

namespace zev {
namespace {

bool ticked(std::string_view flag) {
    const auto bound = Bindings::ofThisThread().find(flag);
    // An unbound flag, or one holding zero, counts as unticked.
    return bound && bound->read().asNumber() != 0;
}

}  // namespace

SupplierTypeFlags supplierTypeFlags() {
    const std::lock_guard lock(GlobalValues::lock());
    return {ticked("G:PROVEEDOROBRA"), ticked("G:PROVEEDORSERVICIO"),  ticked("G:EQUIPAMIENTO"),
            ticked("G:CONSULTOR"),     ticked("G:RESPONSABLETECNICO"), ticked("G:OTROS")};
}

}  // namespace zev
