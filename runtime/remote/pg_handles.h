#pragma once
// libpq's handles owned by RAII: a result is cleared and a connection finished on every path.

#include <libpq-fe.h>

#include <memory>

namespace zev::remote {

struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

struct ConnectionFinisher {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
using ConnectionHandle = std::unique_ptr<PGconn, ConnectionFinisher>;

}  // namespace zev::remote
