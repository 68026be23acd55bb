// A TLS client and server that use only the KORVAP_SSL_* exports talk to each other over a
// loopback socket pair, through a relay that records every byte on the wire.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <thread>

#include "testsupport/test_folder.h"
#include "throwaway_certificate.h"
#include "tlswrap/sekwal.h"

namespace {

// Passed as the file type to both loaders, which read the certificate and key as PEM text.
constexpr int kFiletypePem = 1;  // OpenSSL's SSL_FILETYPE_PEM

// Both descriptors stay -1 when socketpair fails, which the tests detect with first >= 0; nothing
// here closes them, so each user closes its ends itself.
struct SocketPair {
    int first = -1;
    int second = -1;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            first = fds[0];
            second = fds[1];
        }
    }
};

// Copies bytes both ways between two sockets until both directions end, and keeps a copy of
// everything it carried.
std::string relay(int a, int b) {
    std::string wire;
    bool a_open = true;
    bool b_open = true;
    char buffer[4096];
    // Runs until both directions have reached end of stream, so the relay outlives the last byte
    // either peer sends.
    while (a_open || b_open) {
        const short wanted = POLLIN;
        // A direction already closed polls for no events; any POLLHUP it still reports is skipped
        // by the open check below.
        pollfd fds[2] = {{a, a_open ? wanted : short{0}, 0}, {b, b_open ? wanted : short{0}, 0}};
        if (poll(fds, 2, -1) < 0) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            const int from = i == 0 ? a : b;
            const int to = i == 0 ? b : a;
            bool& open = i == 0 ? a_open : b_open;
            if (!open || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            // A read of 0 means the sender closed and a negative one an error; either ends that
            // direction and half-closes the receiver's write side, so the receiver sees end of
            // stream while the other direction keeps flowing.
            const ssize_t n = read(from, buffer, sizeof buffer);
            if (n <= 0) {
                open = false;
                shutdown(to, SHUT_WR);
                continue;
            }
            // Bytes are recorded in the order carried, both directions interleaved, before being
            // forwarded.
            wire.append(buffer, static_cast<size_t>(n));
            // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
            // SIGPIPE.
            send(to, buffer, static_cast<size_t>(n), MSG_NOSIGNAL);
        }
    }
    // The relay owns both descriptors and closes them itself, so callers must not close them too.
    close(a);
    close(b);
    return wire;
}

// Reads exactly `count` bytes unless the connection fails or closes first.
std::string read_exactly(SSL* connection, size_t count) {
    std::string data;
    char buffer[8192];
    while (data.size() < count) {
        // Each read asks for at most the buffer size or what is still missing: for 50010 bytes the
        // first asks 8192 and the last 858.
        const int want = static_cast<int>(std::min(sizeof buffer, count - data.size()));
        const int n = KORVAP_SSL_read(connection, buffer, want);
        // On 0 or a negative result the shorter data read so far is returned, and the caller's
        // comparison with the expected text reports it.
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

bool write_all(SSL* connection, const std::string& data) {
    size_t done = 0;
    // Loops until every byte has been accepted, and gives up at the first call that returns 0 or
    // less.
    while (done < data.size()) {
        const int n =
            KORVAP_SSL_write(connection, data.data() + done, static_cast<int>(data.size() - done));
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Larger than one TLS record, so both sides read and write several records.
std::string request_text() {
    std::string text;
    // Lines are added until the text reaches 50000 bytes, so its length is that of the first whole
    // line crossing the mark.
    for (int i = 0; text.size() < 50000; ++i) {
        text += "SELECT nombre FROM empresas WHERE codigo = '" + std::to_string(i) + "';\n";
    }
    return text;
}

// Every int starts at -99, a value none of these calls returns here, so a failed assertion shows
// which step was never reached.
struct ServerOutcome {
    int set_fd = -99;
    int accept = -99;
    int greeting_written = -99;
    std::string request;
    bool replied = false;
    int shutdown = -99;
    int read_after_shutdown = -99;
};

class SekwalHandshake : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without this, writing to a socket whose peer has closed would kill the whole test
        // process with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_EQ(KORVAP_SSL_library_init(), 1);
        ASSERT_EQ(KORVAP_SSL_load_error_strings(), 1);
    }

    zev::testing::TestFolder folder;
};

TEST_F(SekwalHandshake, MethodsAreDistinctAndContextsCanBeMadeFromThem) {
    const SSL_METHOD* client = KORVAP_SSLv23_client_method();
    const SSL_METHOD* server = KORVAP_SSLv23_server_method();
    ASSERT_NE(client, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_NE(client, server);
    SSL_CTX* context = KORVAP_SSL_CTX_new(client);
    ASSERT_NE(context, nullptr);
    KORVAP_SSL_CTX_free(context);
}

TEST_F(SekwalHandshake, ClientAndServerCompleteAHandshakeAndExchangeDataBothWays) {
    const std::string cert = folder.file("server.crt");
    const std::string key = folder.file("server.key");
    // The files are written inside the test's own folder.
    zev::testing::make_self_signed_certificate(cert, key);

    SSL_CTX* server_context = KORVAP_SSL_CTX_new(KORVAP_SSLv23_server_method());
    ASSERT_NE(server_context, nullptr);
    ASSERT_EQ(KORVAP_SSL_CTX_use_certificate_file(server_context, cert.c_str(), kFiletypePem), 1);
    ASSERT_EQ(KORVAP_SSL_CTX_use_PrivateKey_file(server_context, key.c_str(), kFiletypePem), 1);
    ASSERT_EQ(KORVAP_SSL_CTX_check_private_key(server_context), 1);
    SSL_CTX* client_context = KORVAP_SSL_CTX_new(KORVAP_SSLv23_client_method());
    ASSERT_NE(client_context, nullptr);

    // client <-> relay <-> server
    SocketPair client_side;
    SocketPair server_side;
    ASSERT_GE(client_side.first, 0);
    ASSERT_GE(server_side.first, 0);

    const std::string request = request_text();
    std::string reply = request;
    std::reverse(reply.begin(), reply.end());

    std::string wire;
    // The relay thread takes over client_side.second and server_side.first and closes them when
    // done; wire is written only when relay returns, so it is read only after the join.
    std::thread relay_thread([&] { wire = relay(client_side.second, server_side.first); });

    ServerOutcome server;
    // The server writes into server from its own thread; the test reads those fields only after
    // server_thread.join.
    std::thread server_thread([&] {
        SSL* connection = KORVAP_SSL_new(server_context);
        server.set_fd = KORVAP_SSL_set_fd(connection, server_side.second);
        server.accept = KORVAP_SSL_accept(connection);
        if (server.accept == 1) {
            server.greeting_written = KORVAP_SSL_write(connection, "hola!", 5);
            server.request = read_exactly(connection, request.size());
            std::string answer = server.request;
            std::reverse(answer.begin(), answer.end());
            server.replied = write_all(connection, answer);
            // Returns 0 because the client's close_notify has not arrived yet; the read below
            // waits for it.
            server.shutdown = KORVAP_SSL_shutdown(connection);  // close_notify sent
            char byte;
            // A read of 0 here means the client's close_notify arrived, completing the close from
            // the server's side.
            server.read_after_shutdown = KORVAP_SSL_read(connection, &byte, 1);
        }
        KORVAP_SSL_free(connection);
        close(server_side.second);
    });

    SSL* connection = KORVAP_SSL_new(client_context);
    ASSERT_NE(connection, nullptr);
    const int set_fd = KORVAP_SSL_set_fd(connection, client_side.first);
    const int connected = KORVAP_SSL_connect(connection);
    int greeting_read = -99;
    char greeting[5] = {};
    bool sent = false;
    std::string received;
    int read_at_close = -99;
    int client_shutdown = -99;
    if (connected == 1) {
        // The buffer is exactly five bytes, so a read of 5 proves the greeting was not split or
        // merged with later data.
        greeting_read = KORVAP_SSL_read(connection, greeting, sizeof greeting);
        sent = write_all(connection, request);
        received = read_exactly(connection, reply.size());
        char byte;
        read_at_close = KORVAP_SSL_read(connection, &byte, 1);  // the server's close_notify
        // Returns 1 because the server's close_notify was already read at the previous step, so
        // this call only sends the client's own.
        client_shutdown = KORVAP_SSL_shutdown(connection);
    }
    KORVAP_SSL_free(connection);
    // Closing the client end lets the relay see end of stream in that direction; with the server
    // closing its end too, the relay loop ends and its join below returns.
    close(client_side.first);

    // Both threads must finish before any check, since server and wire are written by them.
    server_thread.join();
    relay_thread.join();
    KORVAP_SSL_CTX_free(client_context);
    KORVAP_SSL_CTX_free(server_context);

    EXPECT_EQ(set_fd, 1);
    EXPECT_EQ(server.set_fd, 1);
    // ASSERT stops here when the handshake failed, because every later value would still be its
    // -99 start.
    ASSERT_EQ(connected, 1);
    ASSERT_EQ(server.accept, 1);
    // A short message written in one call arrives whole in one read of exactly its size.
    EXPECT_EQ(server.greeting_written, 5);
    EXPECT_EQ(greeting_read, 5);
    EXPECT_EQ(std::string(greeting, sizeof greeting), "hola!");
    EXPECT_TRUE(sent);
    EXPECT_EQ(server.request, request);
    EXPECT_TRUE(server.replied);
    EXPECT_EQ(received, reply);
    // An orderly close both ways: each side saw the other's close_notify.
    EXPECT_EQ(server.shutdown, 0);
    EXPECT_EQ(read_at_close, 0);
    EXPECT_EQ(client_shutdown, 1);
    EXPECT_EQ(server.read_after_shutdown, 0);

    // What crossed the wire was a TLS stream, not the text.
    ASSERT_GT(wire.size(), request.size() + reply.size());
    EXPECT_EQ(static_cast<unsigned char>(wire[0]), 0x16u);  // a TLS handshake record
    // Neither the request nor its reversed reply appears in clear on the wire.
    EXPECT_EQ(wire.find("SELECT nombre FROM empresas"), std::string::npos);
    EXPECT_EQ(wire.find("seserpme MORF erbmon TCELES"), std::string::npos);
}

// Client and server talk over one socket pair with no relay in between.
TEST_F(SekwalHandshake, AServerWithoutACertificateFailsTheHandshakeOnBothSides) {
    SSL_CTX* server_context = KORVAP_SSL_CTX_new(KORVAP_SSLv23_server_method());
    SSL_CTX* client_context = KORVAP_SSL_CTX_new(KORVAP_SSLv23_client_method());
    ASSERT_NE(server_context, nullptr);
    ASSERT_NE(client_context, nullptr);
    // With no certificate or key loaded, the check returns 0.
    EXPECT_EQ(KORVAP_SSL_CTX_check_private_key(server_context), 0);

    SocketPair pair;
    ASSERT_GE(pair.first, 0);
    int accepted = -99;
    std::thread server_thread([&] {
        SSL* connection = KORVAP_SSL_new(server_context);
        KORVAP_SSL_set_fd(connection, pair.second);
        accepted = KORVAP_SSL_accept(connection);
        KORVAP_SSL_free(connection);
        // Closing the server end after a failed accept gives the client end of stream, so its
        // connect returns instead of waiting for more bytes.
        close(pair.second);
    });
    SSL* connection = KORVAP_SSL_new(client_context);
    KORVAP_SSL_set_fd(connection, pair.first);
    const int connected = KORVAP_SSL_connect(connection);
    KORVAP_SSL_free(connection);
    close(pair.first);
    server_thread.join();
    KORVAP_SSL_CTX_free(client_context);
    KORVAP_SSL_CTX_free(server_context);

    // OpenSSL reports a failed handshake as 0 or a negative value, never 1.
    EXPECT_LT(accepted, 1);
    EXPECT_LT(connected, 1);
}

}  // namespace
