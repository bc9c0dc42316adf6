// SPDX-License-Identifier: GPL-3.0-or-later
// Pat itself writes the messages taken in, and lists what export put in its outbox.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "bridge/bridge_station.h"
#include "console/kit.h"
#include "e2e/tmux_pane.h"
#include "support/run.h"
#include "traffic/refile.h"

// Takes three messages round the whole loop with the real pat-winlink program: composed by Pat,
// imported, refiled to a destination, exported to Pat's outbox and listed by Pat's own http
// service. The helpers keep Pat's files below the test station's directory and run it through a
// shell command that carries its environment. Each step reads what the one before left on disk, so
// the order cannot be changed, and the server starts only once the outbox is filled. Where
// pat-winlink is not installed, the test is skipped.
extern char** environ;

namespace {

// Pat with a home of its own below dir: its configuration, mailbox and logs stay there.
struct PatHome {
    explicit PatHome(const std::string& dir) : home(dir) {
        // Made at once because Compose writes its body file here before Pat has run for the first
        // time.
        std::filesystem::create_directories(home);
    }
    // Gives the front part of a shell command, ending in a space so that the program name can
    // follow directly. The XDG variables are set as well as HOME, since values inherited from the
    // user's session would otherwise lead Pat out of this home.
    std::string Env() const {
        return "env HOME=" + ShellQuoted(home) +
               " XDG_CONFIG_HOME=" + ShellQuoted(home + "/config") +
               " XDG_DATA_HOME=" + ShellQuoted(home + "/data") +
               " XDG_STATE_HOME=" + ShellQuoted(home + "/state") + " ";
    }
    // Follows from the XDG_DATA_HOME set in Env; the two have to change together.
    std::string Mailbox() const { return home + "/data/pat/mailbox"; }
    std::string home;
};

// Has Pat write a message from AAX9ZZ to AAX1AA. The body reaches Pat through a file on its
// standard input, so its line ends and any quotes never pass through the shell's parsing. False
// means that the file could not be opened or that Pat did not exit with 0.
bool Compose(const PatHome& pat, const std::string& subject, const std::string& body) {
    std::string file = pat.home + "/body.txt";
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f) return false;
        std::fwrite(body.data(), 1, body.size(), f);
        std::fclose(f);
    }
    // Starts as a failure, so a status that is never filled in cannot pass for success.
    int status = -1;
    RunProgram({"sh", "-c",
                pat.Env() + "pat-winlink --mycall AAX9ZZ compose -s " + ShellQuoted(subject) +
                    " AAX1AA < " + ShellQuoted(file)},
               &status);
    return status == 0;
}

// The address is zeroed, so the bind asks for port 0 and the kernel picks an unused one;
// getsockname then reads back which. The socket is closed before returning to let Pat bind that
// port itself.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The body of a GET from 127.0.0.1, or empty when nobody answers.
std::string HttpGet(int port, const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        // HTTP/1.0 without keep-alive has the server close the connection after its reply, and
        // that close is what ends the read loop below.
        std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) reply.append(buffer, n);
        }
    }
    ::close(fd);
    // The body starts after the first empty line, 4 bytes past the match. With no connection or an
    // unfinished header there is no match, and the result is empty.
    size_t body = reply.find("\r\n\r\n");
    return body == std::string::npos ? "" : reply.substr(body + 4);
}

// Pat's http service for as long as this lives.
class PatServer {
  public:
    PatServer(const PatHome& pat, const std::string& call) : port_(FreePort()) {
        // With exec the shell is replaced by env and then by pat-winlink under the same process
        // number, so the signal in the destructor reaches Pat and not a shell in front of it.
        std::string command = "exec " + pat.Env() + "pat-winlink --mycall " + call +
                              " http -a 127.0.0.1:" + std::to_string(port_) + " >/dev/null 2>&1";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        // posix_spawnp returns the error number itself, so anything but 0 means that no child was
        // started.
        if (posix_spawnp(&pid_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = -1;
    }
    ~PatServer() {
        // The guard matters: kill with -1 would signal every process the user may signal. Waiting
        // afterwards makes sure that Pat has ended before the station, declared earlier in the
        // test and so destroyed later, goes away.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The listing of a mailbox folder, once the service answers.
    std::string Folder(const std::string& folder) {
        // The service needs time to start, so an empty answer means try again: 200 tries with 50
        // ms between them, about 10 seconds of waiting. If the spawn failed, the loop is not
        // entered.
        for (int i = 0; i < 200 && pid_ > 0; ++i) {
            std::string body = HttpGet(port_, "/api/mailbox/" + folder);
            if (!body.empty()) return body;
            ::usleep(50000);
        }
        return "";
    }

  private:
    int port_;
    pid_t pid_ = -1;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: aa is
    // found twice in aaa.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(PatMessages, ThreeComposedInPatAreImportedRefiledOnceAndExportedBackToPat) {
    if (!HaveProgram("pat-winlink")) GTEST_SKIP() << "pat-winlink is not installed (package pat)";
    TestStation st;
    MakeBridgeStation(st);
    st.WriteFile("MSGLOG.DTA", "");
    PatHome pat(st.dir + "/pat");
    for (int i = 1; i <= 3; ++i) {
        std::string body;
        for (const std::string& line : SentMessage("012" + std::to_string(i), "AAX9YY"))
            body += line + "\r\n";
        ASSERT_TRUE(Compose(pat, "TRAFFIC " + std::to_string(i), body));
    }
    // As a received message lies: in the inbox.
    std::string out = pat.Mailbox() + "/AAX9ZZ/out", in = pat.Mailbox() + "/AAX9ZZ/in";
    // The inbox has to exist before the renames, which do not create directories.
    std::filesystem::create_directories(in);
    for (const auto& entry : std::filesystem::directory_iterator(out))
        std::filesystem::rename(entry.path(), in + "/" + entry.path().filename().string());

    TfcbridgeRun run = Bridge(st, {"import", "-d", "DALLAS", in});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.out, " R TO AAX9YY *** DALLAS\n"), 3u) << run.out;
    EXPECT_TRUE(run.out.ends_with("\nIMPORT.001\n")) << run.out;
    EXPECT_EQ(run.err, "");

    st.keys.Type("IMPORT.001\r211600\r");
    RefileFile(st.ctx);
    EXPECT_TRUE(st.keys.ScriptDone());
    // Three log entries of 73 bytes, 219 in all.
    EXPECT_EQ(st.ReadFile("MSGLOG.DTA").size(), 3 * 73u);
    std::string dallas = st.ReadFile("TRAFFIC/&DALLAS");
    // The refile sends the messages on as the station's own: 0121 to 0123 from AAX9ZZ become 0001
    // to 0003 from AAX1AA.
    for (const char* number : {"0001", "0002", "0003"})
        EXPECT_NE(dallas.find(std::string("DE AAX1AA NR ") + number + " \r\n"), std::string::npos)
            << dallas;

    TfcbridgeRun again = Bridge(st, {"import", "-d", "DALLAS", in});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Count(again.out, "imported already into IMPORT.001"), 3u) << again.out;
    // The refile took IMPORT.001 away, and the second import must not bring it back: what was
    // imported is known from the list, not from the edited file.
    EXPECT_FALSE(st.Exists("TRAFFIC/IMPORT.001"));
    EXPECT_FALSE(st.Exists("TRAFFIC/IMPORT.002"));

    std::vector<std::string> exportArgs = {"export",    "--winlink", "--mailbox", pat.Mailbox(),
                                           "--address", "AAX9YY",    "&DALLAS"};
    TfcbridgeRun exported = Bridge(st, exportArgs);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Count(exported.out, ": to AAX9YY, "), 3u) << exported.out;
    // Exporting the same file again must recognise the three messages in the outbox instead of
    // adding copies.
    TfcbridgeRun twice = Bridge(st, exportArgs);
    EXPECT_EQ(Count(twice.out, "in Pat's outbox already"), 3u) << twice.out;

    // Runs under AAX1AA, the call the exported messages come from, whereas they were composed and
    // received under AAX9ZZ.
    PatServer server(pat, "AAX1AA");
    std::string listed = server.Folder("out");
    EXPECT_EQ(Count(listed, "\"MID\":"), 3u) << listed;
    for (const char* number : {"0001", "0002", "0003"})
        EXPECT_NE(listed.find(std::string("\"Subject\":\"DE AAX1AA NR ") + number + "\""),
                  std::string::npos)
            << listed;
    EXPECT_EQ(Count(listed, "\"To\":[{\"Proto\":\"\",\"Addr\":\"AAX9YY\"}]"), 3u) << listed;
}
