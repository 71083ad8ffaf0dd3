#include "runtime/message_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>

#include "support/temp_dir.h"
#include "tailwick/ipc/ipc_client.h"

namespace tailwick::app {
namespace {

namespace fs = std::filesystem;

// Runs the loop until `done` or a generous deadline.
template <typename Done>
bool runUntil(EventManager& events, Done done,
              std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    events.handleNextEvents(Clock::now() + std::chrono::milliseconds(50));
  }
  return true;
}

UniqueFd connectTo(const fs::path& path) {
  Result<UniqueFd> fd = ipc::connectSocket(path.string());
  EXPECT_TRUE(fd.ok()) << fd.description();
  return fd.ok() ? std::move(*fd) : UniqueFd();
}

void sendBytes(const fs::path& path, std::string_view bytes) {
  UniqueFd fd = connectTo(path);
  ASSERT_EQ(::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
}

struct Fixture {
  testing::TempDir root;
  fs::path socket = root.path() / "Tailwick" / "tailwick.sock";
  EventManager events;
  std::vector<IPCMessage> received;
  std::unique_ptr<MessageServer> server;

  Fixture() {
    auto listening = MessageServer::listen(
        events, socket, [this](const IPCMessage& message) { received.push_back(message); });
    EXPECT_TRUE(listening.ok()) << listening.description();
    if (listening.ok()) server = std::move(*listening);
  }
};

TEST(MessageServer, ListensPrivatelyAndHandsOnWhatTheCliSends) {
  Fixture pet;
  ASSERT_TRUE(pet.server);
  struct stat folder {
  }, socket{};
  ASSERT_EQ(::stat(pet.socket.parent_path().c_str(), &folder), 0);
  ASSERT_EQ(::stat(pet.socket.c_str(), &socket), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(socket.st_mode & 0777, 0600u);

  const IPCMessage done =
      IPCMessage::agentState(AgentStateValue::done, "Woof! Done!", 6, "claude-code");
  ASSERT_EQ(ipc::sendMessage(done, pet.socket.string()).outcome, ipc::SendOutcome::sent);
  ASSERT_TRUE(runUntil(pet.events, [&] { return !pet.received.empty(); }));
  EXPECT_EQ(pet.received.front(), done);
  EXPECT_EQ(pet.server->openConnections(), 0u);
}

TEST(MessageServer, RemovesItsSocketWhenItStops) {
  Fixture pet;
  ASSERT_TRUE(fs::exists(pet.socket));
  pet.server.reset();
  EXPECT_FALSE(fs::exists(fs::symlink_status(pet.socket)));
}

TEST(MessageServer, ReplacesASocketLeftByADeadPetButNeverALiveOne) {
  testing::TempDir root;
  const fs::path path = root.path() / "tailwick.sock";
  {
    // A pet that died without cleaning up: the socket file stays, nobody listens.
    UniqueFd dead(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(dead.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ASSERT_TRUE(fs::exists(fs::symlink_status(path)));

  EventManager events;
  auto first = MessageServer::listen(events, path, [](const IPCMessage&) {});
  ASSERT_TRUE(first.ok()) << first.description();
  auto second = MessageServer::listen(events, path, [](const IPCMessage&) {});
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.description(), "a pet is already listening on " + path.string());
  EXPECT_TRUE(fs::exists(fs::symlink_status(path)));  // the refusal left the live socket alone
}

TEST(MessageServer, RefusesToReplaceAFileThatIsNoSocket) {
  testing::TempDir root;
  const fs::path path = root.write("tailwick.sock", "notes");
  EventManager events;
  auto server = MessageServer::listen(events, path, [](const IPCMessage&) {});
  ASSERT_FALSE(server.ok());
  EXPECT_EQ(testing::readFile(path), "notes");
}

TEST(MessageServer, DropsWhatDoesNotDecodeAndKeepsGoing) {
  Fixture pet;
  const std::string tooLong =
      "{\"type\":\"pin\",\"message\":\"" + std::string(MessageServer::kMaxLineBytes, 'x') + "\"}\n";
  for (std::string_view garbage :
       {std::string_view("hello\n"), std::string_view("{\"type\":\"agent_st"),
        std::string_view("{\"type\":\"pin\"}{\n"), std::string_view("\n"),
        std::string_view(tooLong)}) {
    sendBytes(pet.socket, garbage);
  }
  const IPCMessage pin = IPCMessage::pinMessage("after the garbage");
  ASSERT_EQ(ipc::sendMessage(pin, pet.socket.string()).outcome, ipc::SendOutcome::sent);
  ASSERT_TRUE(runUntil(pet.events, [&] { return !pet.received.empty(); }));
  EXPECT_EQ(pet.received, std::vector<IPCMessage>{pin});
}

TEST(MessageServer, TakesTheFirstLineOfAConnection) {
  Fixture pet;
  sendBytes(pet.socket, "{\"type\":\"action\",\"action\":\"fetch\"}\n{\"type\":\"pin\"}\n");
  ASSERT_TRUE(runUntil(pet.events, [&] { return !pet.received.empty(); }));
  runUntil(
      pet.events, [] { return false; }, std::chrono::seconds(0));
  EXPECT_EQ(pet.received, std::vector<IPCMessage>{IPCMessage::action(IPCActionValue::fetch)});
}

TEST(MessageServer, SilentCallersAreDroppedAfterTheTimeLimitAndLoseNothingBehindThem) {
  Fixture pet;
  // More silent connections than are read at once: the rest wait in the kernel's queue.
  std::vector<UniqueFd> silent;
  for (std::size_t index = 0; index < MessageServer::kMaxConnections + 20; ++index) {
    silent.push_back(connectTo(pet.socket));
  }
  const IPCMessage fetch = IPCMessage::action(IPCActionValue::fetch);
  ASSERT_EQ(ipc::sendMessage(fetch, pet.socket.string()).outcome, ipc::SendOutcome::sent);

  ASSERT_TRUE(runUntil(
      pet.events, [&] { return pet.server->openConnections() == MessageServer::kMaxConnections; }));
  EXPECT_TRUE(pet.received.empty());
  // Time passes for the server: the silent ones go, and the queued message is read.
  ASSERT_TRUE(runUntil(pet.events, [&] {
    pet.server->expireConnections(Clock::now() + 2 * MessageServer::kConnectionTimeLimit);
    return !pet.received.empty();
  }));
  EXPECT_EQ(pet.received, std::vector<IPCMessage>{fetch});
  EXPECT_LE(pet.server->openConnections(), MessageServer::kMaxConnections);
}

}  // namespace
}  // namespace tailwick::app
