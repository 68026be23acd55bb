/*
 * Keeps one request per thread, starting at None, for procedures run there.
 */
#include "framework/request.h"

namespace zev {
namespace {

thread_local Request current = Request::None;

}  // namespace

Request globalRequest() {
    return current;
}

void setGlobalRequest(Request request) {
    current = request;
}

}  // namespace zev
