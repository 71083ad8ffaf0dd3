#include "tailwick/ipc/ipc_client.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <thread>

#include "support/socket_listener.h"
#include "support/temp_dir.h"

namespace tailwick::ipc {
namespace {

using testing::SocketListener;
using testing::TempDir;

TEST(SendMessage, WritesOneJSONLineAndCloses) {
  TempDir folder;
  const std::string path = (folder.path() / "tailwick.sock").string();
  SocketListener pet(path);

  const SendReport report =
      sendMessage(IPCMessage::agentState(AgentStateValue::done, std::nullopt, 6.0, "cli"), path);
  EXPECT_EQ(report.outcome, SendOutcome::sent);
  EXPECT_EQ(report.description, "");
  // The listener records a connection only once the client has closed it.
  EXPECT_EQ(pet.waitForConnections(1),
            std::vector<std::string>{
                "{\"source\":\"cli\",\"state\":\"done\",\"ttl\":6,\"type\":\"agent_state\"}\n"});
}

TEST(SendMessage, ReportsAnAbsentPet) {
  TempDir folder;
  const std::string path = (folder.path() / "tailwick.sock").string();
  const SendReport report = sendMessage(IPCMessage::action(IPCActionValue::fetch), path);
  EXPECT_EQ(report.outcome, SendOutcome::notConnected);
  EXPECT_EQ(report.description, "Tailwick is not running (could not connect to " + path + ")");
}

TEST(SendMessage, ReportsAnUnencodableMessageBeforeConnecting) {
  TempDir folder;
  const std::string path = (folder.path() / "tailwick.sock").string();
  SocketListener pet(path);
  const SendReport report =
      sendMessage(IPCMessage::agentState(AgentStateValue::working, std::nullopt, 1.0 / 0.0), path);
  EXPECT_EQ(report.outcome, SendOutcome::notEncoded);
  EXPECT_EQ(report.description, "failed to encode IPC payload");
  EXPECT_TRUE(pet.connections().empty());
}

TEST(ConnectSocket, RefusesPathsThatDoNotFitTheAddress) {
  // 107 bytes plus the NUL fill Linux's 108-byte path field exactly; one more does not fit.
  const std::string longest = "/" + std::string(106, 'a');
  const Result<UniqueFd> fits = connectSocket(longest);
  ASSERT_FALSE(fits.ok());
  EXPECT_EQ(fits.description(), "Tailwick is not running (could not connect to " + longest + ")");

  const Result<UniqueFd> tooLong = connectSocket(longest + "a");
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.description(), "socket path too long");
}

// A peer that accepts every connection and closes it without reading a byte.
class RudePeer {
 public:
  explicit RudePeer(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::bind(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd_.get(), 8), 0);
    thread_ = std::thread([this] {
      for (int i = 0; i < kConnections; ++i) UniqueFd(::accept(fd_.get(), nullptr, nullptr));
    });
  }
  ~RudePeer() { thread_.join(); }
  static constexpr int kConnections = 20;

 private:
  UniqueFd fd_;
  std::thread thread_;
};

TEST(SendMessage, SurvivesAPeerThatClosesWithoutReading) {
  // A write to a socket whose reader is gone raises SIGPIPE, which would kill the hook, unless
  // the send suppresses it. A message far larger than the socket buffer makes the write outlast
  // the peer; reaching the end of this test is the proof.
  ::signal(SIGPIPE, SIG_DFL);
  TempDir folder;
  const std::string path = (folder.path() / "tailwick.sock").string();
  RudePeer peer(path);
  for (int i = 0; i < RudePeer::kConnections; ++i) {
    EXPECT_EQ(sendMessage(IPCMessage::pinMessage(std::string(4'000'000, 'x')), path).outcome,
              SendOutcome::sent);
  }
}

TEST(DefaultSocketPath, LivesInTheTailwickDataFolder) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> previous =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";

  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(defaultSocketPath(), "/data/home/Tailwick/tailwick.sock");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/pup", 1);
  EXPECT_EQ(defaultSocketPath(), "/home/pup/.local/share/Tailwick/tailwick.sock");

  ::setenv("HOME", home.c_str(), 1);
  if (previous) {
    ::setenv("XDG_DATA_HOME", previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace tailwick::ipc
