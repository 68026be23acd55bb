/*
 * Computes the next work number for a company by scanning its works through a second handle on the
 * track-record file. The handle is positioned by the company-and-number key at the company with a
 * blank number. The scan reads forward until the RUT changes or the file ends, keeping the highest
 * number seen, and returns that plus one. OpenWorks closes the handle on every return, but only if
 * its open succeeded.
 */
#include "registry/work_number.h"

#include <algorithm>

#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/thread_tables.h"
#include "framework/usage_tracker.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

constexpr std::uint16_t kRetrievalError = 1;
constexpr double kFirstCount = 1;

// The works' second handle, open for as long as it lives.
class OpenWorks {
public:
    explicit OpenWorks(FileManager& works) : works_(works), level_(works.Open()) {}
    // Closes only a handle whose Open succeeded.
    ~OpenWorks() {
        if (level_ == Level::Done) {
            works_.Close();
        }
    }
    OpenWorks(const OpenWorks&) = delete;
    OpenWorks& operator=(const OpenWorks&) = delete;

    Level level() const { return level_; }

private:
    FileManager& works_;
    const Level level_;
};

}  // namespace

std::optional<std::string> nextWorkNumber(std::string_view rut) {
    const UsageScope scope;
    ThreadTables& tables = ThreadTables::current();
    FileManager& works = tables.file("AliasAntecedentesTecnicos");
    const OpenWorks open(works);
    if (open.level() != Level::Done || works.EnsureOpen(UseKind::Read) != Level::Done) {
        return std::nullopt;  // told by the open
    }
    auto& work = tables.record<AliasAntecedentesTecnicosRecord>("AliasAntecedentesTecnicos");
    clearRecord(works.Buffer());
    text::store(work.RUT.bytes, rut);  // and a blank number: the company's first work on
    const std::size_t byNumber = *works.Definition().keyIndex("ATT:CLAVEEMPRESANUMERO");
    if (works.Driver().setToKeyValue(works.KeyAt(byNumber).driverKey) != kErrorNone) {
        works.Raise(kRetrievalError);
        return std::nullopt;
    }
    // Starting at 1 means a company with no works, or only works numbered 0 or unreadable, gets 2.
    double highest = kFirstCount;
    while (works.Next() == Level::Done) {
        // The key orders works by company, so the first record of another company ends the scan;
        // the RUT is compared without regard to case.
        if (text::compareNoCase(work.RUT.raw(), rut) != 0) {
            return numberText(highest + 1);
        }
        // Example: numbers "3", "7" and "x" leave 7 ("x" reads as 0), and the result is "8".
        highest = std::max(highest, Value::text(work.NUMEROOBRA.str()).asNumber());
    }
    if (!works.AtEnd()) {
        return std::nullopt;  // told by Next
    }
    return numberText(highest + 1);
}

}  // namespace zev
