#pragma once
// The kinds of supplier the company registers as, as the company form that runs a child form
// left them in the company type flags (G:PROVEEDOROBRA ... G:OTROS): which fields the child form
// marks as mandatory and which of its checks run on OK.

namespace zev {

struct SupplierTypeFlags {
    bool obra = false;          // Proveedor de Obra (G:PROVEEDOROBRA)
    bool servicio = false;      // Proveedor de Servicio (G:PROVEEDORSERVICIO)
    bool equipamiento = false;  // Equipamiento (G:EQUIPAMIENTO)
    bool director = false;      // Director de Obra (G:CONSULTOR)
    bool responsable = false;   // Responsable Técnico (G:RESPONSABLETECNICO)
    bool bim = false;           // BIM (G:OTROS)
};

// The flags as the calling thread's bindings name them, read under the lock of the shared
// globals, so a company form of another thread that shares them never gives a half-written set.
// On a procedure thread whose tables are set up (dictionary/thread_tables.h).
SupplierTypeFlags supplierTypeFlags();

}  // namespace zev
