// Companies through the remote driver against one COPY of the same rows, in the same run, on
// loopback: IPDEmpresas records added one by one (the server commits each), then each fetched
// by its key and put again; next to libpq's COPY of the same rows (PQputCopyData) into a table
// with the same columns and indexes. Both connections are TLS connections to the same server.
// The counters give the exchanges with the server per record (the driver's round-trip count);
// the ratios to the COPY are printed at the end.
//
// The server is the one in the folder ZEV_AGENCY_DIR names when it is set, else one this program
// starts with scripts/agency-server.sh under the temporary folder and stops at the end.
// The count of records is 10,000; "--records=N" changes it.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/tables/remote.h"
#include "runtime/core/record.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/text.h"
#include "runtime/remote/remote_tables.h"

namespace {

using zev::IPDEmpresasRecord;

long long recordsPerIteration = 10'000;
std::string owner;
int port = 0;

constexpr const char* kDriverSchema = "banco_driver";
constexpr const char* kCopySchema = "banco_copy";

// ---- the server -------------------------------------------------------------------------------

// A throw-away agency server in a folder of its own, stopped and removed when the value goes.
class BenchServer {
public:
    BenchServer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zev-remote-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        // As root the server runs as the postgres user, which must reach its folder.
        chmod(folder_.c_str(), 0755);
        started_ = script("start") == 0;
    }
    ~BenchServer() {
        if (started_) {
            script("stop");
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool started() const { return started_; }
    std::filesystem::path serverFolder() const { return folder_ / "agencia"; }

private:
    int script(const char* command) const {
        const std::string line = std::string("bash '") + ZEV_AGENCY_SCRIPT + "' " + command + " '" +
                                 serverFolder().string() + "' >/dev/null";
        return std::system(line.c_str());
    }

    std::filesystem::path folder_;
    bool started_ = false;
};

int portIn(const std::filesystem::path& folder) {
    std::ifstream in(folder / "port");
    int read = 0;
    in >> read;
    return read;
}

// ---- the rows ----------------------------------------------------------------------------------

constexpr const char* kLocalities[] = {"Montevideo", "Canelones", "Maldonado", "Salto",
                                       "Paysandú",   "Rivera",    "Colonia",   "Durazno"};

// Row n of the run: unique RUTs of 12 digits in a scattered order, names repeating now and then.
void fill(IPDEmpresasRecord& record, long long n) {
    char text[64];
    const long long scattered = n * 7'919 % 1'000'003;
    std::snprintf(text, sizeof text, "%012lld",
                  100'000'000'000LL + n * 999'983LL % 900'000'000'000LL);
    record.RUT = text;
    std::snprintf(text, sizeof text, "Razón Social %07lld S.A.", scattered);
    record.RAZONSOCIAL = text;
    std::snprintf(text, sizeof text, "Comercial %07lld", scattered / 3);
    record.NOMBRECOMERCIAL = text;
    std::snprintf(text, sizeof text, "Giro %02lld: obras, servicios y suministros", n % 53);
    record.GIRO = text;
    record.LOCALIDAD = kLocalities[n % 8];
    record.PROVEEDOROBRA = static_cast<std::uint8_t>(n % 2);
    record.CODIGOPOSTAL = static_cast<std::int32_t>(11'000 + n % 900);
    record.VIGENCIACERTBPS = static_cast<std::int32_t>(80'000 + n % 3'650);
    record.VIGENCIACERTDGI = static_cast<std::int32_t>(80'100 + n % 3'650);
    record.FECHAEMISIONRNAP = static_cast<std::int32_t>(79'000 + n % 3'650);
    record.MONTOVECALIBRE = static_cast<double>(n) * 12.5;
    record.VALIDADO = 1;
}

// The record as a line of COPY's text format: each field as the driver stores it (text
// without trailing blanks, numbers in decimal), then the memo.
void appendCopyLine(const zev::RecordRef& record, std::string& out) {
    const zev::RecordLayout& layout = record.layout();
    auto appendText = [&out](std::string_view utf8) {
        for (const char c : utf8) {
            switch (c) {
                case '\\':
                    out += "\\\\";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    out += c;
            }
        }
    };
    for (std::size_t i = 0; i < layout.fields().size(); ++i) {
        const zev::FieldDescriptor& field = layout.fields()[i];
        if (i > 0) {
            out += '\t';
        }
        if (field.type == zev::FieldType::Text) {
            appendText(zev::text::toUtf8(zev::text::clip(record.raw(i))));
            continue;
        }
        char number[32];
        const double value = zev::numberOf(record.bytes(), field);
        const auto end =
            field.type == zev::FieldType::Real
                ? std::to_chars(number, number + sizeof number, value).ptr
                : std::to_chars(number, number + sizeof number, static_cast<long long>(value)).ptr;
        out.append(number, end);
    }
    for (std::size_t i = 0; i < layout.memos().size(); ++i) {
        out += '\t';
        appendText(record.memo(i));
    }
    out += '\n';
}

std::string copyStatement() {
    std::string columns;
    const zev::RecordLayout& layout = IPDEmpresasRecord::layout();
    auto add = [&columns](std::string_view name) {
        columns += columns.empty() ? "" : ", ";
        for (const char c : name) {
            columns += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    };
    for (const zev::FieldDescriptor& field : layout.fields()) {
        add(field.name);
    }
    for (const zev::MemoDescriptor& memo : layout.memos()) {
        add(memo.name);
    }
    return std::string("COPY ") + kCopySchema + ".empresas (" + columns + ") FROM STDIN";
}

// ---- through the remote driver -----------------------------------------------------------------

struct RemoteEmpresas {
    explicit RemoteEmpresas(const char* schema) {
        zev::RemoteSettings settings;
        settings.schema = schema;
        driver = zev::makeRemoteTable(zev::ipdEmpresasTable(), buffer.ref(), owner, settings);
    }
    // Drops and makes the table again, empty, and opens it.
    bool emptyAndOpen() {
        driver->close();
        return driver->create() == 0 && driver->open(zev::kOpenShared) == 0;
    }

    zev::RecordBuffer<IPDEmpresasRecord> buffer;
    std::unique_ptr<zev::TableDriver> driver;
};

void setRoundTrips(benchmark::State& state, std::uint64_t trips) {
    state.counters["round_trips/record"] = benchmark::Counter(
        static_cast<double>(trips) / static_cast<double>(state.iterations() * recordsPerIteration));
}

void BM_RemoteDriverAdd(benchmark::State& state) {
    RemoteEmpresas table(kDriverSchema);
    std::uint64_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!table.emptyAndOpen()) {
            state.SkipWithError(zev::lastRuntimeError().fileErrorText.c_str());
            break;
        }
        const std::uint64_t before = zev::remoteRoundTrips();
        state.ResumeTiming();

        for (long long n = 0; n < recordsPerIteration; ++n) {
            table.buffer.clear();
            fill(*table.buffer, n);
            if (table.driver->add() != 0) {
                state.SkipWithError("a record was not added");
                break;
            }
        }

        state.PauseTiming();
        trips += zev::remoteRoundTrips() - before;
        if (table.driver->records() != recordsPerIteration) {
            state.SkipWithError("the table does not hold every record");
        }
        state.ResumeTiming();
    }
    setRoundTrips(state, trips);
    state.SetItemsProcessed(state.iterations() * recordsPerIteration);
}

// Each record fetched by its key (the primary one), changed and put again.
void BM_RemoteDriverFetchAndPut(benchmark::State& state) {
    RemoteEmpresas table(kDriverSchema);
    if (!table.emptyAndOpen()) {
        state.SkipWithError(zev::lastRuntimeError().fileErrorText.c_str());
        return;
    }
    for (long long n = 0; n < recordsPerIteration; ++n) {
        table.buffer.clear();
        fill(*table.buffer, n);
        if (table.driver->add() != 0) {
            state.SkipWithError("a record was not added");
            return;
        }
    }
    const int key = static_cast<int>(zev::ipdEmpresasTable().primaryKey().value_or(0));
    std::uint64_t trips = 0;
    long long round = 0;
    for (auto _ : state) {
        const std::uint64_t before = zev::remoteRoundTrips();
        ++round;
        for (long long n = 0; n < recordsPerIteration; ++n) {
            table.buffer.clear();
            fill(*table.buffer, n);
            if (table.driver->fetch(key) != 0) {
                state.SkipWithError("a record was not found");
                break;
            }
            table.buffer->MONTOVECALIBRE = static_cast<double>(n + round);
            if (table.driver->put() != 0) {
                state.SkipWithError("a record was not put");
                break;
            }
        }
        trips += zev::remoteRoundTrips() - before;
    }
    setRoundTrips(state, trips);
    state.SetItemsProcessed(state.iterations() * recordsPerIteration);
}

// ---- plain libpq: one COPY --------------------------------------------------------------------

struct ConnectionFinisher {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

void BM_PlainCopy(benchmark::State& state) {
    RemoteEmpresas table(kCopySchema);  // makes the same table, columns and indexes
    const std::string info = "host=127.0.0.1 port=" + std::to_string(port) +
                             " user=dqqlp password=582 dbname=ipzev sslmode=prefer "
                             "gssencmode=disable client_encoding=UTF8";
    std::unique_ptr<PGconn, ConnectionFinisher> connection(PQconnectdb(info.c_str()));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(connection.get()));
        return;
    }
    const std::string copy = copyStatement();
    std::string lines;
    std::uint64_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!table.emptyAndOpen()) {
            state.SkipWithError(zev::lastRuntimeError().fileErrorText.c_str());
            break;
        }
        state.ResumeTiming();

        // The same rows, formatted and sent in pieces of about 64 KiB.
        Result started(PQexec(connection.get(), copy.c_str()));
        bool sent = PQresultStatus(started.get()) == PGRES_COPY_IN;
        for (long long n = 0; n < recordsPerIteration && sent; ++n) {
            table.buffer.clear();
            fill(*table.buffer, n);
            appendCopyLine(table.buffer.ref(), lines);
            if (lines.size() >= 65'536 || n + 1 == recordsPerIteration) {
                sent = PQputCopyData(connection.get(), lines.data(),
                                     static_cast<int>(lines.size())) == 1;
                lines.clear();
            }
        }
        sent = sent && PQputCopyEnd(connection.get(), nullptr) == 1;
        Result ended(PQgetResult(connection.get()));
        sent = sent && PQresultStatus(ended.get()) == PGRES_COMMAND_OK;
        while (Result(PQgetResult(connection.get())) != nullptr) {
        }
        trips += 2;  // the COPY statement, then its end and result
        if (!sent) {
            state.SkipWithError(PQerrorMessage(connection.get()));
            break;
        }

        state.PauseTiming();
        if (table.driver->records() != recordsPerIteration) {
            state.SkipWithError("the table does not hold every record");
        }
        state.ResumeTiming();
    }
    setRoundTrips(state, trips);
    state.SetItemsProcessed(state.iterations() * recordsPerIteration);
}

BENCHMARK(BM_RemoteDriverAdd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoteDriverFetchAndPut)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the runs and, at the end, each path's time against the COPY's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                milliseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        const auto copy = milliseconds_.find("BM_PlainCopy/iterations:3");
        const auto add = milliseconds_.find("BM_RemoteDriverAdd/iterations:3");
        const auto put = milliseconds_.find("BM_RemoteDriverFetchAndPut/iterations:3");
        if (copy == milliseconds_.end() || add == milliseconds_.end() ||
            put == milliseconds_.end()) {
            return;
        }
        std::printf(
            "\n%lld records: COPY %.1f ms; driver add %.1f ms (%.1fx the COPY), "
            "fetch and put %.1f ms (%.1fx), add then put %.1fx the COPY\n",
            recordsPerIteration, copy->second, add->second, add->second / copy->second, put->second,
            put->second / copy->second, (add->second + put->second) / copy->second);
    }

private:
    std::map<std::string, double> milliseconds_;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view kRecords = "--records=";
        const std::string_view argument = argv[i];
        if (argument.substr(0, kRecords.size()) == kRecords) {
            recordsPerIteration = std::atoll(argv[i] + kRecords.size());
        }
    }
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<BenchServer> server;
    const char* existing = std::getenv("ZEV_AGENCY_DIR");
    if (existing != nullptr && *existing != '\0') {
        port = portIn(existing);
    } else {
        server = std::make_unique<BenchServer>();
        port = server->started() ? portIn(server->serverFolder()) : 0;
    }
    if (port == 0) {
        std::fprintf(stderr, "remote-bench: no agency server could be started\n");
        return 1;
    }
    owner = "RMadmin\\ipzev.dll@127.0.0.1:" + std::to_string(port) + ":dqqlp:582";

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
