/*
 * Holds the record buffers behind the global classes. The shared values live in one process-wide
 * static, guarded by a static mutex. The company type flags and the complexity result are
 * thread_local buffers, so each thread creates its own on first use.
 */
#include "dictionary/globals.h"

namespace zev {
namespace {

RecordBuffer<GlobalValuesRecord>& storage() {
    static RecordBuffer<GlobalValuesRecord> globals;
    return globals;
}

RecordBuffer<CompanyTypeFlagsRecord>& companyTypes() {
    // thread_local: two threads calling ofThisThread get different records.
    thread_local RecordBuffer<CompanyTypeFlagsRecord> flags;
    return flags;
}

RecordBuffer<ComplexityResultRecord>& complexityResult() {
    thread_local RecordBuffer<ComplexityResultRecord> result;
    return result;
}

}  // namespace

GlobalValuesRecord& GlobalValues::values() {
    return *storage();
}

RecordRef GlobalValues::ref() {
    return storage().ref();
}

std::mutex& GlobalValues::lock() {
    static std::mutex mutex;
    return mutex;
}

CompanyTypeFlagsRecord& CompanyTypeFlags::ofThisThread() {
    return *companyTypes();
}

RecordRef CompanyTypeFlags::ref() {
    return companyTypes().ref();
}

ComplexityResultRecord& ComplexityResult::ofThisThread() {
    return *complexityResult();
}

RecordRef ComplexityResult::ref() {
    return complexityResult().ref();
}

}  // namespace zev
