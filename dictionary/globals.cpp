#include "dictionary/globals.h"

namespace zev {
namespace {

RecordBuffer<GlobalValuesRecord>& storage() {
    static RecordBuffer<GlobalValuesRecord> globals;
    return globals;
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

}  // namespace zev
